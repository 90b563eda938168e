// SPDX-License-Identifier: Apache-2.0
// The operand and operator tables of the expression evaluator, kept in the interpreter record.
#pragma once

#include <cstdint>
#include <string>

#include "state/NumberMemo.h"

namespace state {

struct Operand {
    std::string Value;
    std::string Type;
    NumberMemo Number;  // Value read as a number, when it has been
    bool Data = false;  // Value is data (text/DataText.h): read from outside or made from such
};

struct Operator {
    std::int16_t Code = 0;  // 0: none; values/CharTable.h has the codes
    std::int16_t Priority = 0;
};

}  // namespace state
