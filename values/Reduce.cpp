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
    // When set, `number` is what value reads as, to be remembered beside it.
    bool numberKnown = false;
    double number = 0;
};

// An operand's number: the one remembered beside its text, or read from the text.
double NumberOf(const Operand& op) {
    double x;
    return op.Number.Recall(op.Value, x) ? x : TextToNumber(op.Value);
}

// The typing rule: a text operand makes both texts, else a float makes both floats; an
// untyped left operand counts as an integer.
void UnifyTypes(Operand& a, Operand& b) {
    if (a.Type.empty()) a.Type = kInteger;
    if (IsStringType(a.Type) || IsStringType(b.Type)) {
        a.Type = b.Type = kString;
    } else if (IsFloatType(a.Type) || IsFloatType(b.Type)) {
        a.Type = b.Type = kFloat;
    }
}

// A comparison's result, which makes both operands integers.
Outcome Truth(Operand& a, Operand& b, bool v) {
    a.Type = b.Type = kInteger;
    return Outcome{Bool(v), {}, true, v ? 1.0 : 0.0};
}

bool LooksNumeric(std::string_view x) {
    const std::string_view type = InferType(x);
    return !type.empty() && type != kString;
}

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
                return {NumberToText(TextToNumber(x) + TextToNumber(y)), {}};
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
    // A whole number below 1E15 is written with every digit, so its text reads back as r
    // exactly (a zero as +0); other texts are rounded to 15 digits and are read when used.
    const bool exact = r == std::trunc(r) && std::fabs(r) < 1e15;
    return {NumberToText(r), {}, exact, r == 0 ? 0.0 : r};
}

// The number forms of the operators.
Outcome ApplyToNumbers(state::Interpreter& in, std::int16_t code, Operand& a, Operand& b) {
    const double x = NumberOf(a);
    const double y = NumberOf(b);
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
            if (IsIntegerType(a.Type)) return Truth(a, b, x != 0 && y != 0);
            return Arithmetic(x + y);
        case kOr:
            if (IsIntegerType(a.Type) && x >= 0 && x <= 1 && y >= 0 && y <= 1)
                return Truth(a, b, x != 0 || y != 0);
            return {PickLeft(in) ? a.Value : b.Value, {}};
    }
    return {};
}

// Applies one operator; may change both operands' type codes (comparisons make them "1").
Outcome Apply(state::Interpreter& in, std::int16_t code, Operand& a, Operand& b) {
    UnifyTypes(a, b);
    return IsStringType(a.Type) ? ApplyToTexts(in, code, a, b) : ApplyToNumbers(in, code, a, b);
}

}  // namespace

bool Scan::ApplyOperator(int j, int k) {
    Operand& left = operands[static_cast<std::size_t>(j)];
    Operand& right = operands[static_cast<std::size_t>(k)];
    const std::int16_t code = operators[static_cast<std::size_t>(k)].Code;
    if (code == kAdd && (IsStringType(left.Type) || IsStringType(right.Type))) {
        // Text concatenation, the commonest text form, appends in place.
        left.Type = right.Type = kString;
        left.Value += right.Value;
        return true;
    }
    Outcome out = Apply(in, code, left, right);
    if (!out.error.empty()) {
        in.ResultText.assign(out.error);
        return false;
    }
    left.Value = std::move(out.value);
    if (out.numberKnown) left.Number.Remember(left.Value, out.number);
    return true;
}

bool Scan::ApplyOperators(int count) {
    if (count == 1) return ApplyOperator(0, 1);
    // Priorities are applied from the highest down, left to right within one priority; each
    // result takes its left operand's slot, and the right operand's slot leaves the chain.
    std::vector<int>& next = in.ReduceLinks;
    next.resize(static_cast<std::size_t>(count) + 1);
    for (int j = 0; j <= count; ++j) next[static_cast<std::size_t>(j)] = j + 1;
    for (int left = count; left > 0;) {
        std::int16_t level = operators[static_cast<std::size_t>(next[0])].Priority;
        for (int k = next[0]; k <= count; k = next[static_cast<std::size_t>(k)])
            level = std::max(level, operators[static_cast<std::size_t>(k)].Priority);
        for (int j = 0; next[static_cast<std::size_t>(j)] <= count;) {
            const int k = next[static_cast<std::size_t>(j)];
            if (operators[static_cast<std::size_t>(k)].Priority != level) {
                j = k;
                continue;
            }
            if (!ApplyOperator(j, k)) return false;
            next[static_cast<std::size_t>(j)] = next[static_cast<std::size_t>(k)];
            --left;
        }
    }
    return true;
}

void Scan::Reduce() {
    // The operators run from slot 1 up to the first empty code.
    int count = 0;
    while (count + 1 < static_cast<int>(operators.size()) &&
           operators[static_cast<std::size_t>(count) + 1].Code != kNone)
        ++count;
    Op(count);  // every operand slot up to the last operator exists
    if (count > 0 && !ApplyOperators(count)) return;  // nothing shaped, nothing assigned
    // Every operation leaves its result in the left operand, so the last one (and the
    // expression's value) ends up in operand 0. An empty result reads as 0.
    Operand& result = operands[0];
    if (!result.Value.empty()) {
        in.ResultText = std::move(result.Value);
        CoerceInPlace(in.ResultText, result.Type);
    } else {
        in.ResultText = "0";
    }
    if (in.AssignRow != 0) {
        auto& row = in.VarTable.Row(in.AssignRow);
        if (ForceAssign || row.Name.empty() || row.Name.front() != '.') {
            row.Value = in.ResultText;
            row.Type = result.Type;
            row.Number = result.Number;  // answers only if the shaping left the text alone
            if (row.Type.empty()) in.VarTable.NoteMaybeUntyped(in.AssignRow);
        }
    }
}

}  // namespace values
