// SPDX-License-Identifier: Apache-2.0
// Reading the terminal so that a stop signal (Ctrl+C, SIGTERM, SIGHUP) is never missed: one that
// came just before the read began ends it as surely as one that comes while it waits.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace console {

// read(2) of `fd`, which first waits for input unless `stopped` says a stop was asked for;
// then, and when a stop signal breaks the wait, -1 with errno EINTR. Other signals that break
// the wait do not end it.
ssize_t ReadUnlessStopped(int fd, void* buffer, std::size_t size,
                          const std::function<bool()>& stopped);

}  // namespace console
