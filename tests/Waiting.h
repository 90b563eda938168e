// SPDX-License-Identifier: Apache-2.0
// Waiting in a test for something another process does: the condition is asked again until it
// holds or the limit has passed.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// True once `done` holds; false when it still does not after `limit`.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace testing_support
