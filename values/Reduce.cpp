// The reduction: operators applied highest priority first, left to right within a priority,
// each choosing its text or number form by the typing rule; then the result is shaped to its
// type and assigned.
#include <algorithm>
#include <cmath>
#include <optional>

#include "text/CodePage.h"
#include "text/Primitives.h"
#include "values/Numbers.h"
#include "values/ScanState.h"

namespace values {
namespace {

using text::operator""_cp;

std::string Bool(bool b) {
    return b ? "1" : "0";
}

// A draw of 0.5 or more picks the left operand.
bool PickLeft(state::Interpreter& in) {
    return in.System.Random() >= 0.5;
}

struct Outcome {
    std::string value;
    std::string_view error;  // non-empty: the evaluation ends with this message
};

// The typing rule: a text operand makes both texts, else a float makes both floats; an
// untyped left operand counts as an integer.
void UnifyTypes(Operand& a, Operand& b) {
    if (a.Type.empty()) a.Type = kInteger;
    if (a.Type == kString || b.Type == kString) {
        a.Type = b.Type = kString;
    } else if (a.Type == kFloat || b.Type == kFloat) {
        a.Type = b.Type = kFloat;
    }
}

// A comparison's result, which makes both operands integers.
Outcome Truth(Operand& a, Operand& b, bool v) {
    a.Type = b.Type = kInteger;
    return Outcome{Bool(v), {}};
}

bool LooksNumeric(std::string_view x) {
    const std::string_view type = InferType(x);
    return !type.empty() && type != kString;
}

Outcome Arithmetic(double r);

// The text forms of the operators.
Outcome ApplyToTexts(state::Interpreter& in, std::int16_t code, Operand& a, Operand& b) {
    const std::string& x = a.Value;
    const std::string& y = b.Value;
    switch (code) {
        case kAdd:
            return {x + y, {}};  // moved into place by the caller
        case kSub:
            return {y + x, {}};
        case kMul:
            return {x + " " + y, {}};
        case kDiv:
            return {y + " " + x, {}};
        case kPow:
            return {y + x + y, {}};
        case kGreater:
            return Truth(a, b, x.size() > y.size());
        case kLess:
            return Truth(a, b, TextToNumber(x) < TextToNumber(y));
        case kEqual:
            return Truth(a, b, x == y);
        case kLike:
            return Truth(a, b,
                         text::UpperCase(text::TrimBlanks(x)) ==
                             text::UpperCase(text::TrimBlanks(y)));
        case kDiffer:
            return Truth(a, b, x != y);
        case kAnd:
            if (LooksNumeric(x) && LooksNumeric(y))
                return Arithmetic(TextToNumber(x) + TextToNumber(y));
            return {x + y, {}};
        case kOr:
            return {PickLeft(in) ? x : y, {}};
    }
    return {};
}

// An arithmetic result, or the error that ends the evaluation.
Outcome Arithmetic(double r) {
    if (std::isnan(r)) return {{}, "! Недопустимая операция!"_cp};
    if (std::isinf(r)) return {{}, "! Переполнение!"_cp};
    return {NumberToText(r), {}};
}

// The number forms of the operators.
Outcome ApplyToNumbers(state::Interpreter& in, std::int16_t code, Operand& a, Operand& b) {
    const double x = TextToNumber(a.Value);
    const double y = TextToNumber(b.Value);
    switch (code) {
        case kAdd:
            return Arithmetic(x + y);
        case kSub:
            return Arithmetic(x - y);
        case kMul:
            return Arithmetic(x * y);
        case kDiv:
            if (y == 0) return {{}, "! Деление на ноль!"_cp};
            return Arithmetic(x / y);
        case kPow:
            if (x == 0 && y < 0) return {{}, "! Деление на ноль!"_cp};
            return Arithmetic(std::pow(x, y));
        case kGreater:
            return Truth(a, b, x > y);
        case kLess:
            return Truth(a, b, x < y);
        case kEqual:
            return Truth(a, b, x == y);
        case kLike:
            return Truth(a, b, RoundHalfEven(x) == RoundHalfEven(y));
        case kDiffer:
            return Truth(a, b, a.Value != b.Value);
        case kAnd:
            if (a.Type == kInteger) return Truth(a, b, x != 0 && y != 0);
            return Arithmetic(x + y);
        case kOr:
            if (a.Type == kInteger && x >= 0 && x <= 1 && y >= 0 && y <= 1)
                return Truth(a, b, x != 0 || y != 0);
            return {PickLeft(in) ? a.Value : b.Value, {}};
    }
    return {};
}

// Applies one operator; may change both operands' type codes (comparisons make them "1").
Outcome Apply(state::Interpreter& in, std::int16_t code, Operand& a, Operand& b) {
    UnifyTypes(a, b);
    return a.Type == kString ? ApplyToTexts(in, code, a, b) : ApplyToNumbers(in, code, a, b);
}

}  // namespace

void Scan::Reduce() {
    // The operators run from slot 1 up to the first empty code.
    int count = 0;
    while (count + 1 < static_cast<int>(operators.size()) &&
           operators[static_cast<std::size_t>(count) + 1].Code != kNone)
        ++count;
    Op(count);  // every operand slot up to the last operator exists
    // Priorities are applied from the highest down, left to right within one priority.
    while (count > 0) {
        std::int16_t level = operators[1].Priority;
        for (int k = 2; k <= count; ++k)
            level = std::max(level, operators[static_cast<std::size_t>(k)].Priority);
        int j = 0;
        while (j + 1 <= count) {
            const int k = j + 1;
            if (operators[static_cast<std::size_t>(k)].Priority != level) {
                ++j;
                continue;
            }
            Operand& left = operands[static_cast<std::size_t>(j)];
            Operand& right = operands[static_cast<std::size_t>(k)];
            const std::int16_t code = operators[static_cast<std::size_t>(k)].Code;
            if (code == kAdd && (left.Type == kString || right.Type == kString)) {
                // Text concatenation, the commonest text form, appends in place.
                left.Type = right.Type = kString;
                left.Value += right.Value;
            } else {
                Outcome out = Apply(in, code, left, right);
                if (!out.error.empty()) {
                    in.ResultText.assign(out.error);
                    return;  // nothing shaped, nothing assigned
                }
                left.Value = std::move(out.value);
            }
            operands.erase(operands.begin() + k);
            operators.erase(operators.begin() + k);
            --count;
        }
    }
    // Every operation leaves its result in the left operand, so the last one (and the
    // expression's value) ends up in operand 0. An empty result reads as 0.
    std::string resultType;
    if (!operands[0].Value.empty()) {
        in.ResultText = std::move(operands[0].Value);
        resultType = operands[0].Type;
    } else {
        in.ResultText = "0";
        resultType = kInteger;
    }
    CoerceInPlace(in.ResultText, resultType);
    if (in.AssignRow != 0) {
        auto& row = in.VarTable.Row(in.AssignRow);
        if (ForceAssign || row.Name.empty() || row.Name.front() != '.') {
            row.Value = in.ResultText;
            row.Type = operands[0].Type;
        }
    }
}

}  // namespace values
