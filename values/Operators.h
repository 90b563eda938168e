// SPDX-License-Identifier: Apache-2.0
// What the twelve operators do, written once: for each its number form and its text form. The
// reduction chooses a form by the typing rule and carries out what it gives (values/Reduce.cpp);
// an expression of integers computes on its numbers alone with the same number forms
// (values/NumberForm.cpp). Internal to values/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/Interpreter.h"

namespace values {

// What one form of an operator gives; the caller writes it into the left operand.
struct FormResult {
    enum class Kind : std::uint8_t {
        Text,     // the text form has changed the left operand's text in place
        Number,   // value, written as the left operand's text (not a number or infinite: an error)
        Truth,    // value is 1 or 0, and both operands become integers
        Pick,     // a random pick of the left or the right operand
        Error,    // the evaluation ends with the error line (a division by zero is the one)
        Refused,  // a text would outgrow the limit (already reported): the evaluation ends
    };
    Kind kind = Kind::Text;
    double value = 0;
    // The line an Error ends the evaluation with. (No text field: a result this small is
    // returned in registers, and the number form returns one per operator.)
    std::string_view ErrorLine() const;
};

// The number form: x and y are the operands' numbers, integers tells that the typing rule made
// them integers. It reads nothing else, so that it may run on numbers that have no text yet.
using NumberForm = FormResult (*)(double x, double y, bool integers);
// The text form: x is the left operand's text, which receives a text result; y the right one's.
using TextForm = FormResult (*)(state::Interpreter& in, std::string& x, std::string_view y);

struct OperatorForms {
    NumberForm number;  // null: the text form serves numbers too
    TextForm text;
};

// The forms of an operator, code one of kAdd ... kOr (values/CharTable.h).
const OperatorForms& FormsOf(std::int16_t code);

}  // namespace values
