// SPDX-License-Identifier: Apache-2.0
#include "console/TerminalSession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "console/LineEditor.h"
#include "console/StopAwareRead.h"
#include "runner/Session.h"
#include "runner/Source.h"

#ifndef ORSEL_VERSION
#define ORSEL_VERSION "0.0"
#endif

namespace console {
namespace {

// One line of an 80-column terminal.
constexpr const char* kBanner =
    "Orsel " ORSEL_VERSION ": Ctrl+D ends, Ctrl+C stops a running line. Help: orsel-run --help\n";
constexpr const char* kPrompt = "> ";

}  // namespace

void RunTypedSession(state::Interpreter& in, TerminalFrontEnd& host) {
    // Editing shows what is typed on standard error; where that is no terminal, lines are read
    // as they come.
    std::unique_ptr<LineEditor> editor;
    if (::isatty(STDERR_FILENO))
        editor =
            std::make_unique<LineEditor>(&TerminalFrontEnd::Interrupted, LineEditor::HistoryFile());
    host.UseLineEditor(editor.get());
    std::fputs(kBanner, stderr);
    auto readLine = [&]() -> std::optional<std::string> {
        if (editor) return editor->ReadLine(kPrompt, true);
        std::fputs(kPrompt, stderr);
        std::string line;
        if (!std::getline(std::cin, line)) {
            // Read on after a Ctrl+C; the end of input stays the end.
            std::cin.clear();
            if (!std::feof(stdin)) std::clearerr(stdin);
            return std::nullopt;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    };
    int number = 0;
    for (;;) {
        const auto line = readLine();
        if (!line) {
            if (!TerminalFrontEnd::Interrupted()) {  // Ctrl+D: the shell's prompt on a line of its
                                                     // own
                std::fputs("\n", stderr);
                break;
            }
            // Ctrl+C while typing: the line is dropped and a fresh prompt shown.
            std::fputs("\n", stderr);
            if (!TerminalFrontEnd::ForgetInterrupt()) break;
            continue;
        }
        runner::RunTypedLine(in, runner::DecodeSource(in.Encoding, *line), {"-", ++number});
        if (host.OutputState() != StandardOutput::State::Writing) break;
        if (TerminalFrontEnd::Interrupted()) {
            runner::AbandonRun(in);
            if (!TerminalFrontEnd::ForgetInterrupt()) break;
        }
        host.FlushOutput();
    }
    host.UseLineEditor(nullptr);
}

std::optional<std::string> ReadStandardInput() {
    std::string bytes;
    char block[65536];
    for (;;) {
        const ssize_t n =
            ReadUnlessStopped(STDIN_FILENO, block, sizeof block, &TerminalFrontEnd::Interrupted);
        if (n > 0) {
            bytes.append(block, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return bytes;
        } else if (errno != EINTR || TerminalFrontEnd::Interrupted()) {
            return std::nullopt;
        }
    }
}

std::string WhyUnreadable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "it cannot be read";
}

}  // namespace console
