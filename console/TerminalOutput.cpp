// SPDX-License-Identifier: Apache-2.0
#include "console/TerminalOutput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace console {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

void OnBrokenPipe(int) {}

}  // namespace

StandardOutput::StandardOutput(int fd) : fd_(fd), terminal_(::isatty(fd) != 0) {}

void StandardOutput::Write(std::string_view bytes) {
    if (Broken()) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBlock || (terminal_ && bytes.find('\n') != std::string_view::npos))
        Flush();
}

bool StandardOutput::Flush() {
    std::size_t done = 0;
    while (!Broken() && done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd wait{fd_, POLLOUT, 0};
            ::poll(&wait, 1, -1);
        } else {
            error_ = n < 0 ? errno : EIO;
            state_ = error_ == EPIPE ? State::ReaderGone : State::Failed;
        }
    }
    buffer_.clear();
    return !Broken();
}

void StandardOutput::CatchBrokenPipe() {
    struct sigaction action {};
    action.sa_handler = OnBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

void StandardOutput::EndByBrokenPipe() {
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);  // not reached
}

}  // namespace console
