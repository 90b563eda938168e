// SPDX-License-Identifier: Apache-2.0
#include "text/CodePage.h"

namespace text {
namespace {

// Upper-case partner of each byte (itself when it has none), built from the pairs of the code
// page: Latin a-z, Russian а-я, ё, and the other Cyrillic letters.
struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    constexpr CaseTables() {
        // Every byte first maps to itself; pair() then overwrites only letters, so digits and
        // signs pass through unchanged.
        for (int c = 0; c < 256; ++c) upper[c] = lower[c] = static_cast<unsigned char>(c);
        auto pair = [this](int big, int small) {
            upper[small] = static_cast<unsigned char>(big);
            lower[big] = static_cast<unsigned char>(small);
        };
        for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
        for (int c = 0xC0; c <= 0xDF; ++c) pair(c, c + 32);
        // These pairs have no common distance (0x80 to 0x90 is 16, 0x81 to 0x83 is 2), so each is
        // listed, capital first as pair() expects.
        constexpr int kOtherCyrillic[][2] = {
            {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
            {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
            {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
        };
        for (const auto& p : kOtherCyrillic) pair(p[0], p[1]);
    }
};
constexpr CaseTables kCase;

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+0416 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (DecodeUtf8(s, i) < 0) return false;
    return true;
}

namespace {

// Plain ASCII reads the same in UTF-8 and in the code page: paths and most module texts are.
bool IsAscii(std::string_view text) {
    unsigned char any = 0;
    for (const char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace

std::string FromUtf8OrCp1251(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    return IsValidUtf8(bytes) ? Utf8ToCp1251(bytes) : std::string(bytes);
}

std::string Utf8ToCp1251(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const long cp = DecodeUtf8(utf8, i);
        const int b = cp < 0 ? -1 : ByteForCodePoint(static_cast<char32_t>(cp));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    if (IsAscii(cp1251)) return std::string(cp1251);
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char ch : cp1251) {
        const auto b = static_cast<unsigned char>(ch);
        AppendUtf8(out, b < 0x80 ? b : kHighHalf[b - 0x80]);
    }
    return out;
}

char ToUpper(char c) {
    // The unsigned cast keeps the index within 0 to 255 where char is signed: 0xE6 gives 0xC6.
    return static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]);
}
char ToLower(char c) {
    return static_cast<char>(kCase.lower[static_cast<unsigned char>(c)]);
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ToUpper(c);
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ToLower(c);
    return out;
}

}  // namespace text
