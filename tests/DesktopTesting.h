// SPDX-License-Identifier: Apache-2.0
// What the desktop tests (X11, sway, KWin) share: waiting for a condition, the key presses a
// recorder window reports, sending keys through the interpreter, and the combinations every
// desktop hands to a window alike.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Harness.h"
#include "Waiting.h"
#include "text/CodePage.h"

namespace testing_support {

// The next line read from fd, waiting at most the limit for it; what was read past it stays in
// buffer for the next call.
inline std::optional<std::string> NextLine(int fd, std::string& buffer,
                                           std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const auto nl = buffer.find('\n'); nl != std::string::npos) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0)) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

struct Press {
    std::string combo;  // "ctrl+c", "shift+A", "Return"
    std::string text;   // the character typed, UTF-8
};

// The characters typed by presses without Ctrl and Alt.
inline std::string Typed(const std::vector<Press>& presses) {
    std::string out;
    for (const auto& p : presses)
        if (p.combo.find("ctrl+") == std::string::npos && p.combo.find("alt+") == std::string::npos)
            out += p.text;
    return out;
}

inline std::vector<std::string> Combos(const std::vector<Press>& presses) {
    std::vector<std::string> out;
    for (const auto& p : presses) out.push_back(p.combo);
    return out;
}

// Sends keys in the notation through the interpreter and collects what the recorder window
// got, up to a final F12.
template <class Recorder>
std::vector<Press> SendKeys(Orsel& o, Recorder& r, std::string_view keysUtf8) {
    EXPECT_TRUE(o.host.SendKeys(text::Utf8ToCp1251(keysUtf8), false)) << keysUtf8;
    EXPECT_TRUE(o.host.SendKeys("{F12}", false));
    return r.PressesUntil("F12");
}

struct ComboCase {
    std::string keys;
    std::vector<std::string> combos;
};

// Each case's keys arrive as its combinations: the modifiers held for the key, the key's own
// keysym (the capital where Shift makes one).
template <class Recorder>
void ExpectCombinations(Orsel& o, Recorder& r, const std::vector<ComboCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(Combos(SendKeys(o, r, c.keys)), c.combos) << c.keys;
}

// The combinations and named keys every desktop passes on alike, and the characters the
// notation escapes.
template <class Recorder>
void ExpectCommonCombinations(Orsel& o, Recorder& r) {
    ExpectCombinations(
        o, r,
        {
            {"^a", {"ctrl+a"}},
            {"%b", {"alt+b"}},
            {"+c", {"shift+C"}},
            {"^+d", {"ctrl+shift+D"}},
            {"+(xy)z", {"shift+X", "shift+Y", "z"}},
            {"a~b", {"a", "Return", "b"}},
            {"{LEFT 3}{RIGHT}", {"Left", "Left", "Left", "Right"}},
            {"{ENTER}{TAB}{ESC}{BS}{DEL}{INS}",
             {"Return", "Tab", "Escape", "BackSpace", "Delete", "Insert"}},
            {"{HOME}{END}{PGUP}{PGDN}{UP}{DOWN}", {"Home", "End", "Prior", "Next", "Up", "Down"}},
            {"{F1}{F5}^{F5}", {"F1", "F5", "ctrl+F5"}},
            {"^(ac)", {"ctrl+a", "ctrl+c"}},
        });
    EXPECT_EQ(Typed(SendKeys(o, r, "{+}{^}{%}{~}{(}{)}{{}{}}{x 3}")), "+^%~(){}xxx");
}

}  // namespace testing_support
