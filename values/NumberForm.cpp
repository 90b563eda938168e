// SPDX-License-Identifier: Apache-2.0
#include "values/NumberForm.h"

#include <cmath>

#include "values/Numbers.h"
#include "values/Operators.h"
#include "values/ReduceOrder.h"
#include "values/Types.h"

namespace values {

using Kind = state::ScanStep::Kind;

namespace {

bool IsNumberFormOperator(std::int16_t code) {
    return FormsOf(code).number != nullptr;
}

bool IsNumberType(std::string_view type) {
    return IsIntegerType(type) || IsFloatType(type);
}

}  // namespace

int NumberFormOperators(const state::ScannedExpression& e) {
    const auto& ops = e.operators;
    const int count = OperatorCount(ops);
    if (count >= kNumberFormSlots) return -1;
    for (int k = 1; k <= count; ++k)
        if (!IsNumberFormOperator(ops[static_cast<std::size_t>(k)].Code)) return -1;
    std::array<bool, kNumberFormSlots> filled{};
    for (std::size_t i = 0; i < e.steps.size(); ++i) {
        const state::ScanStep& step = e.steps[i];
        if (step.kind == Kind::TrailingUpdate) return -1;
        if (step.kind == Kind::Target) {
            if (i != 0) return -1;
            continue;
        }
        if (step.slot < 0 || step.slot > count || filled[static_cast<std::size_t>(step.slot)])
            return -1;
        double x;
        if (step.kind == Kind::Literal &&
            (!IsNumberType(step.type) || !step.number.Recall(step.text, x) ||
             (count == 0 && !(IsIntegerType(step.type) && IsCanonicalInteger(step.text)))))
            return -1;
        filled[static_cast<std::size_t>(step.slot)] = true;
    }
    for (int k = 0; k <= count; ++k)
        if (!filled[static_cast<std::size_t>(k)]) return -1;
    return count;
}

namespace {

// Operator code applied to slots j (receiving the result) and k as the reduction applies it:
// the typing rule (a float makes both floats), the number form, and a number result rounded to
// what its text reads back as. False when the reduction has to apply it.
bool ApplyOnNumbers(std::int16_t code, NumberFormOperands& operands, int j, int k) {
    const bool isFloat = operands.floats[static_cast<std::size_t>(j)] ||
                         operands.floats[static_cast<std::size_t>(k)];
    double& x = operands.numbers[static_cast<std::size_t>(j)];
    const FormResult r =
        FormsOf(code).number(x, operands.numbers[static_cast<std::size_t>(k)], !isFloat);
    switch (r.kind) {
        case FormResult::Kind::Truth:
            operands.Set(j, r.value, false);  // a comparison makes both integers
            return true;
        case FormResult::Kind::Number:
            if (!std::isfinite(r.value)) return false;  // the reduction's error line
            if (IsWholeBelow1E15(r.value)) {
                operands.Set(j, r.value + 0.0, isFloat);  // reads back as itself, a zero as +0
                return true;
            }
            operands.Set(j, NumberTextReadsBack(r.value), isFloat);
            operands.fractions = operands.fractions || !isFloat;
            return true;
        default:
            return false;
    }
}

// The result shaped to its type as the reduction shapes it (values/Types.h CoerceInPlace): an
// integer loses its fraction towards minus infinity; a float keeps its number (its text gains
// ".0" when written). An integer of 1E15 or more is written with an exponent, shaped by the
// reduction.
bool ShapeResult(NumberFormOperands& operands) {
    const double x = operands.numbers[0];
    if (operands.floats[0] || IsWholeBelow1E15(x)) return true;  // a zero is +0: read back
    const double whole = std::floor(x);
    if (!(std::fabs(whole) < 1e15)) return false;
    operands.numbers[0] = whole == 0 ? 0.0 : whole;
    return true;
}

// Operators 1..count applied in the reduction's order; kept out of line, so that the
// one-operator case sets up no chain (nor the guard of its array).
[[gnu::noinline]] bool ApplyInReduceOrder(const state::ScannedExpression& scanned,
                                          NumberFormOperands& operands) {
    const auto& ops = scanned.operators;
    std::array<int, kNumberFormSlots> links;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    return InReduceOrder(ops.data(), scanned.numberOperators, links.data(), [&](int j, int k) {
        return ApplyOnNumbers(ops[static_cast<std::size_t>(k)].Code, operands, j, k);
    });
}

}  // namespace

bool ComputeOnNumbers(const state::ScannedExpression& scanned, NumberFormOperands& operands) {
    // One operator, the commonest case, without the chain of the order.
    const bool applied = scanned.numberOperators == 1
                             ? ApplyOnNumbers(scanned.operators[1].Code, operands, 0, 1)
                             : ApplyInReduceOrder(scanned, operands);
    return applied && (!operands.fractions || ShapeResult(operands));
}

}  // namespace values
