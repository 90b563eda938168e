// SPDX-License-Identifier: Apache-2.0
// The order in which the reduction applies operators 1..count: the highest priority first,
// left to right within one priority. Each result takes its left operand's slot, and the right
// operand's slot leaves the chain. Internal to values/.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "state/Operand.h"
#include "values/CharTable.h"

namespace values {

// The operators of a table run from slot 1 up to the first empty code.
inline int OperatorCount(const std::vector<state::Operator>& operators) {
    int count = 0;
    while (count + 1 < static_cast<int>(operators.size()) &&
           operators[static_cast<std::size_t>(count) + 1].Code != kNone)
        ++count;
    return count;
}

// Calls apply(j, k) for operator k between the operands in slots j (left, which receives the
// result) and k, in the reduction's order; stops at the first call that returns false. next
// holds count + 1 links.
template <class Apply>
bool InReduceOrder(const state::Operator* operators, int count, int* next, Apply&& apply) {
    if (count == 1) return apply(0, 1);  // the commonest case, without the chain
    for (int j = 0; j <= count; ++j) next[j] = j + 1;
    for (int left = count; left > 0;) {
        auto level = operators[next[0]].Priority;
        for (int k = next[0]; k <= count; k = next[k])
            level = std::max(level, operators[k].Priority);
        for (int j = 0; next[j] <= count;) {
            const int k = next[j];
            if (operators[k].Priority != level) {
                j = k;
                continue;
            }
            if (!apply(j, k)) return false;
            next[j] = next[k];
            --left;
        }
    }
    return true;
}

}  // namespace values
