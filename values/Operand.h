// The operand and operator tables of the expression evaluator.
#pragma once

#include <cstdint>
#include <string>

namespace values {

// Operator codes: + - * / ^ > < # ~ ? & | are 1 to 12.
enum OpCode : std::int16_t {
    kNone = 0,
    kAdd,
    kSub,
    kMul,
    kDiv,
    kPow,
    kGreater,
    kLess,
    kEqual,
    kLike,
    kDiffer,
    kAnd,
    kOr
};

struct Operand {
    std::string Value;
    std::string Type;
};

struct Operator {
    std::int16_t Code = kNone;
    std::int16_t Priority = 0;
};

}  // namespace values
