// SPDX-License-Identifier: Apache-2.0
// Type codes as the evaluator uses them: inferring a value's code and reshaping a value to one.
#pragma once

#include <string>
#include <string_view>

#include "state/VarTable.h"

namespace values {

using state::kFloat;
using state::kInteger;
using state::kString;

// Tests of a type code: a plain character comparison, no library call.
constexpr bool IsIntegerType(std::string_view type) {
    return type.size() == 1 && type[0] == '1';
}
constexpr bool IsFloatType(std::string_view type) {
    return type.size() == 1 && type[0] == '2';
}
constexpr bool IsStringType(std::string_view type) {
    return type.size() == 3 && type[0] == '3' && type[1] == '0' && type[2] == '0';
}

// Sets a type code, which mostly is the one it holds already: compared a character at a time
// and copied only when it differs, no library call for the usual codes.
inline void SetTypeCode(std::string& type, std::string_view code) {
    if (type.size() == code.size()) {
        std::size_t i = 0;
        while (i < code.size() && type[i] == code[i]) ++i;
        if (i == code.size()) return;
    }
    type.assign(code);
}

// The type code a value text shows: empty for an empty text, "300" when any character is not a
// digit or ".", otherwise "2" with a point and "1" without.
std::string_view InferType(std::string_view value);

// A whole number exactly as NumberToText writes it: an optional "-", no leading zero (and no
// "-0"), at most 15 digits. Shaping it to an integer changes nothing.
bool IsCanonicalInteger(std::string_view value);

// A fraction exactly as NumberToText writes it in plain notation: an optional "-", digits
// without a leading zero, a point, digits not ending in zero, at most 15 significant digits
// and at least 0.0001. Its text reads back as a number that writes the same text, so shaping
// it to a float changes nothing.
bool IsCanonicalDecimal(std::string_view value);

// Reshapes a value to a type code: "1" floors, "2" adds ".0" to whole numbers, others keep it.
std::string CoerceToType(std::string_view value, std::string_view type);

// CoerceToType on a text in place (texts and untyped values are left untouched).
void CoerceInPlace(std::string& value, std::string_view type);

// Whether a value made from data stays data: a text does, and so does anything that is not one
// plain number (an untyped "1..100" would name a range); a number is only digits.
bool StaysData(bool data, std::string_view value, std::string_view type);

}  // namespace values
