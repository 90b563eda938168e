// SPDX-License-Identifier: Apache-2.0
// The interpreter's character set: every text is a std::string of single bytes in the
// Cyrillic code page 1251, one byte a character, codes 0 to 255. Conversion to and from
// UTF-8 happens only at the edges (window, terminal, command line, file names).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Unicode code point of each byte 0x80..0xFF. 0x98 is undefined in the code page and maps to
// U+0098 so that all 256 codes survive a round trip through UTF-8.
inline constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  //
};

// The byte for a code point, or -1 when the code page cannot hold it.
constexpr int ByteForCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(cp - 0x0410 + 0xC0);
    for (std::size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 sequence at s[i] and advances i past it. A malformed sequence gives -1
// and advances i by one byte.
constexpr long DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    const int extra = (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return -1;
    }
    long cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    constexpr long kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += extra + 1;
    return cp;
}

// Appends the UTF-8 form of the code point cp (below 0x110000).
void AppendUtf8(std::string& out, char32_t cp);

// True when s is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// UTF-8 to code page 1251; characters the code page cannot hold (and malformed bytes) become
// "?".
std::string Utf8ToCp1251(std::string_view utf8);

// A text from the system or the user (file names, the command line, the locale's names, script
// bytes): well-formed UTF-8 is decoded, anything else is taken as code page 1251 as it is.
std::string FromUtf8OrCp1251(std::string_view bytes);

// Code page 1251 to UTF-8; lossless for all 256 codes.
std::string Cp1251ToUtf8(std::string_view cp1251);

// Case mapping of the code page: Latin, Russian (with Ё/ё) and the other Cyrillic letters.
char ToUpper(char c);
char ToLower(char c);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

namespace detail {
template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

// Length and Make are constexpr, not consteval: clang 14 rejects a consteval call in a static
// member's initializer. `value` is constexpr, so they still run at compile time only.
template <Utf8Literal S>
struct Cp1251Literal {
    static constexpr std::size_t Length() {
        std::string_view v(S.bytes, sizeof(S.bytes) - 1);
        std::size_t n = 0;
        for (std::size_t i = 0; i < v.size();) {
            DecodeUtf8(v, i);
            ++n;
        }
        return n;
    }
    static constexpr std::array<char, Length() + 1> Make() {
        std::array<char, Length() + 1> out{};
        std::string_view v(S.bytes, sizeof(S.bytes) - 1);
        std::size_t n = 0;
        for (std::size_t i = 0; i < v.size();) {
            const long cp = DecodeUtf8(v, i);
            const int b = cp < 0 ? -1 : ByteForCodePoint(static_cast<char32_t>(cp));
            if (b < 0) throw "character outside code page 1251";
            out[n++] = static_cast<char>(b);
        }
        return out;
    }
    static constexpr std::array<char, Length() + 1> value = Make();
};
}  // namespace detail

// "текст"_cp: a UTF-8 source literal converted to code page 1251 at compile time.
template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
    return {detail::Cp1251Literal<S>::value.data(), detail::Cp1251Literal<S>::value.size() - 1};
}

}  // namespace text
