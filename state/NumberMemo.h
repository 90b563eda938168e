// A value's number, remembered beside its text so that a value used as a number again is not
// read from its text again. It holds a copy of the text it belongs to and answers only while
// the value's text is still that one, so writers of a value never have to forget it.
#pragma once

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
        std::memcpy(text_, text.data(), text.size());
        number_ = number;
    }

    // The number remembered for text, when text is the one it was remembered for.
    bool Recall(std::string_view text, double& number) const {
        if (size_ != text.size() || std::memcmp(text_, text.data(), size_) != 0) return false;
        number = number_;
        return true;
    }

private:
    static constexpr std::uint8_t kNothing = 0xFF;
    double number_ = 0;
    std::uint8_t size_ = kNothing;
    char text_[23] = {};
};

}  // namespace state
