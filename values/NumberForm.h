// SPDX-License-Identifier: Apache-2.0
// The number form. A scan whose operands are all integers with their numbers remembered is
// computed on those numbers in the reduction's order with the operators' number forms
// (values/Operators.h), and only the result is written as text. The reduction would have
// written every intermediate result as digits and read it back exactly, so the outcome is the
// same; a result that is not a whole number below 1E15, an error or a random pick sends the
// expression back to the reduction, which gives it its usual text, error or draw. Internal to
// values/.
#pragma once

#include <array>

#include "state/ScanMemo.h"
#include "state/VarTable.h"

namespace values {

inline constexpr int kNumberFormSlots = 16;

// The number of operators when the scan fits the number form, else -1: up to 15 operators of
// the form, every operand slot up to the last filled by exactly one step, literals that are
// integers with their numbers remembered, and the target, if any, looked up first (so that
// every lookup may come before the operands are read). Without an operator the result is the
// operand's text itself, so it must be one that its digits write again.
int NumberFormOperators(const state::ScannedExpression& e);

// The number form's operators applied to numbers in the reduction's order, the result in
// numbers[0]; false when one of them has to be left to the reduction.
bool ComputeOnNumbers(const state::ScannedExpression& scanned,
                      std::array<double, kNumberFormSlots>& numbers);

// The number a variable gives the number form, into x; false when it gives none (the
// expression then takes the reduction). operators: how many the expression has.
bool NumberFormOperand(const state::VarRow& cells, int operators, double& x);

}  // namespace values
