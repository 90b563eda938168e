// SPDX-License-Identifier: Apache-2.0
// The number form. A scan whose operands are all integers or floats with their numbers
// remembered is computed on those numbers in the reduction's order with the operators' number
// forms (values/Operators.h) and the typing rule, and only the result is written as text. The
// reduction writes every intermediate result as text with 15 significant digits and reads it
// back; the number form rounds each intermediate result to what its text would read back as
// (values/Numbers.h NumberTextReadsBack) without writing it, so the outcome is the same. An
// error (division by zero, overflow, an invalid operation), a random pick or a result whose
// shaping the number form does not do (an integer result of 1E15 or more) sends the expression
// back to the reduction, which gives it its usual text, error or draw. Internal to values/.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "state/ScanMemo.h"
#include "state/VarTable.h"
#include "values/Types.h"

namespace values {

inline constexpr int kNumberFormSlots = 16;

// What the number form computes on: each operand slot's number and whether its type is a
// float (else an integer). After ComputeOnNumbers slot 0 holds the result.
struct NumberFormOperands {
    std::array<double, kNumberFormSlots> numbers;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<bool, kNumberFormSlots> floats;     // NOLINT(cppcoreguidelines-pro-type-member-init)
    bool fractions = false;  // an integer operation gave a fraction: the result may need shaping
    void Set(int slot, double x, bool isFloat) {
        numbers[static_cast<std::size_t>(slot)] = x;
        floats[static_cast<std::size_t>(slot)] = isFloat;
    }
    bool ResultIsFloat() const { return floats[0]; }
};

// The number of operators when the scan fits the number form, else -1: up to 15 operators of
// the form, every operand slot up to the last filled by exactly one step, literals that are
// integers or floats with their numbers remembered, and the target, if any, looked up first (so
// that every lookup may come before the operands are read). Without an operator the result is
// the operand's text itself, so it must be an integer that its digits write again.
int NumberFormOperators(const state::ScannedExpression& e);

// A literal step's number and type into its slot (its number is remembered when recorded).
inline void NumberFormLiteral(const state::ScanStep& step, NumberFormOperands& operands) {
    double x = 0;
    step.number.Recall(step.text, x);
    operands.Set(step.slot, x, IsFloatType(step.type));
}

// The number a variable gives the number form, into its slot; false when it gives none (the
// expression then takes the reduction). operators: how many the expression has.
inline bool NumberFormOperand(const state::VarRow& cells, int operators, int slot,
                              NumberFormOperands& operands) {
    const bool integer = IsIntegerType(cells.Type);
    if (!integer && !IsFloatType(cells.Type)) return false;
    if (!cells.Number.Recall(cells.Value, operands.numbers[static_cast<std::size_t>(slot)]))
        return false;
    operands.floats[static_cast<std::size_t>(slot)] = !integer;
    return operators > 0 || (integer && IsCanonicalInteger(cells.Value));
}

// The number form's operators applied to the operands in the reduction's order, the result
// (shaped to its type as the reduction's last step does) in slot 0; false when one of them, or
// the shaping, has to be left to the reduction.
bool ComputeOnNumbers(const state::ScannedExpression& scanned, NumberFormOperands& operands);

}  // namespace values
