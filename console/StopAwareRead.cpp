// SPDX-License-Identifier: Apache-2.0
#include "console/StopAwareRead.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace console {

ssize_t ReadUnlessStopped(int fd, void* buffer, std::size_t size,
                          const std::function<bool()>& stopped) {
    // Held back, the stop signals can only come while ppoll waits, never between the check of
    // `stopped` and the wait, where they would leave the wait to the next key.
    sigset_t stops;
    sigset_t before;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    ssize_t result = -1;
    for (;;) {
        if (stopped()) {
            errno = EINTR;
            break;
        }
        pollfd input{fd, POLLIN, 0};
        if (::ppoll(&input, 1, nullptr, &before) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        result = ::read(fd, buffer, size);
        break;
    }
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return result;
}

}  // namespace console
