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
            (!IsIntegerType(step.type) || !step.number.Recall(step.text, x) ||
             (count == 0 && !IsCanonicalInteger(step.text))))
            return -1;
        filled[static_cast<std::size_t>(step.slot)] = true;
    }
    for (int k = 0; k <= count; ++k)
        if (!filled[static_cast<std::size_t>(k)]) return -1;
    return count;
}

namespace {

// Operator code applied to integers x (receiving the result) and y by its number form; false
// when the reduction has to apply it.
bool ApplyOnNumbers(std::int16_t code, double& x, double y) {
    const FormResult r = FormsOf(code).number(x, y, true);
    switch (r.kind) {
        case FormResult::Kind::Truth:
            x = r.value;
            return true;
        case FormResult::Kind::Number:
            if (r.value != std::trunc(r.value) || !(std::fabs(r.value) < 1e15)) return false;
            x = r.value == 0 ? 0.0 : r.value;  // a zero reads back from its digits as +0
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ComputeOnNumbers(const state::ScannedExpression& scanned,
                      std::array<double, kNumberFormSlots>& numbers) {
    const auto& ops = scanned.operators;
    std::array<int, kNumberFormSlots> links;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    return InReduceOrder(ops.data(), scanned.numberOperators, links.data(), [&](int j, int k) {
        return ApplyOnNumbers(ops[static_cast<std::size_t>(k)].Code,
                              numbers[static_cast<std::size_t>(j)],
                              numbers[static_cast<std::size_t>(k)]);
    });
}

bool NumberFormOperand(const state::VarRow& cells, int operators, double& x) {
    return IsIntegerType(cells.Type) && cells.Number.Recall(cells.Value, x) &&
           (operators > 0 || IsCanonicalInteger(cells.Value));
}

}  // namespace values
