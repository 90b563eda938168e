// SPDX-License-Identifier: Apache-2.0
// A value's number, remembered beside its text so that a value used as a number again is not
// read from its text again. It holds a copy of the text it belongs to and answers only while
// the value's text is still that one, so writers of a value never have to forget it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace state {

class NumberMemo {
public:
    // Remembers number as the value of text; a text too long to copy is not remembered.
    void Remember(std::string_view text, double number) {
        if (text.size() > sizeof text_) {
            size_ = kNothing;
            return;
        }
        size_ = static_cast<std::uint8_t>(text.size());
        CopyShort(text_, text.data(), text.size());
        number_ = number;
    }

    // The number remembered for text, when text is the one it was remembered for.
    bool Recall(std::string_view text, double& number) const {
        if (size_ != text.size() || !SameShort(text_, text.data(), size_)) return false;
        number = number_;
        return true;
    }

private:
    // Copies and comparisons of at most sizeof text_ characters in a few fixed-size moves
    // (overlapping when n is not a whole number of them) instead of library calls: a memo is
    // written and asked on every operation of the evaluator.
    static void CopyShort(char* to, const char* from, std::size_t n) {
        if (n >= 8) {
            std::memcpy(to, from, 8);
            if (n > 16) std::memcpy(to + 8, from + 8, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n >= 2) {
            std::memcpy(to, from, 2);
            std::memcpy(to + n - 2, from + n - 2, 2);
        } else if (n == 1) {
            to[0] = from[0];
        }
    }
    static bool SameShort(const char* a, const char* b, std::size_t n) {
        if (n >= 8) {
            return std::memcmp(a, b, 8) == 0 && (n <= 16 || std::memcmp(a + 8, b + 8, 8) == 0) &&
                   std::memcmp(a + n - 8, b + n - 8, 8) == 0;
        }
        if (n >= 4) return std::memcmp(a, b, 4) == 0 && std::memcmp(a + n - 4, b + n - 4, 4) == 0;
        if (n >= 2) return std::memcmp(a, b, 2) == 0 && std::memcmp(a + n - 2, b + n - 2, 2) == 0;
        return n == 0 || a[0] == b[0];
    }

    static constexpr std::uint8_t kNothing = 0xFF;
    double number_ = 0;
    std::uint8_t size_ = kNothing;
    char text_[23] = {};
};

}  // namespace state
