// SPDX-License-Identifier: Apache-2.0
// Number conversions between value texts and doubles. "." is always the decimal point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace values {

// Reads the number at the start of a text: blanks, tabs and line feeds are ignored anywhere;
// an optional sign, digits with at most one ".", an optional exponent (E, e, D or d). A text
// that does not begin with a number reads as 0. Magnitudes beyond the double range saturate.
double TextToNumber(std::string_view text);

// The shortest decimal text with at most 15 significant digits: plain notation from 0.0001 up
// to 1E15, otherwise mantissa, "E", sign and at least two exponent digits.
std::string NumberToText(double x);

// As NumberToText with at most `digits` significant digits (RND uses 7).
std::string NumberToText(double x, int digits);

// The most characters NumberToText writes ("-1.23456789012345E-308" and the like).
inline constexpr std::size_t kNumberTextSize = 32;

// NumberToText into out, which holds kNumberTextSize characters, without a string; returns
// the text's length. readsBack, when given, receives what TextToNumber reads the text as
// (x itself when its digits are all there).
std::size_t WriteNumberText(double x, char* out, double* readsBack = nullptr);
std::size_t WriteNumberText(double x, int digits, char* out, double* readsBack = nullptr);

// Whether x is a whole number below 1E15, which NumberToText writes with every digit. Without
// a library call (std::trunc is one on the baseline instruction set).
inline bool IsWholeBelow1E15(double x) {
    return x < 1e15 && x > -1e15 && x == static_cast<double>(static_cast<std::int64_t>(x));
}

// The digits of x, a whole number below 1E15, into out (kNumberTextSize characters), as
// NumberToText writes them; returns their length.
std::size_t WriteWholeDigits(double x, char* out);

// What TextToNumber reads NumberToText(x) back as, without writing the text when its digits
// are all there (x itself then): x rounded to 15 significant digits, a zero as +0.
double NumberTextReadsBack(double x);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double x);

// Rounds half-to-even into a signed 32-bit (or 16-bit) integer; nothing when out of range.
std::optional<std::int32_t> RoundToInt32(double x);
std::optional<std::int16_t> RoundToInt16(double x);

// The whole text, blanks around it allowed, as a number; nothing when it is not one.
std::optional<double> WholeTextAsNumber(std::string_view text);

}  // namespace values
