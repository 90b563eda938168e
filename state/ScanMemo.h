// SPDX-License-Identifier: Apache-2.0
// What scanning an expression text did, kept so that the same text need not be scanned again.
// The scanner's course depends on the characters alone; what depends on the variables (which
// rows exist, what they hold) is read again on every replay. Only scans made of the plain
// steps below are kept: assignment target, literals, plain variable names and operators.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "state/NumberMemo.h"
#include "state/Operand.h"

namespace state {

struct ScanStep {
    enum class Kind : std::uint8_t {
        Target,          // the assignment target looked up (created when missing)
        Literal,         // a literal into an operand slot
        Variable,        // a variable looked up (created when missing) and read into a slot
        TargetValue,     // the target's value read into a slot (an expression opening with an
                         // operator)
        TrailingUpdate,  // "x+ ": the operand before slot updated in place, and the variable
                         // named by text with it (none when text is empty)
    };
    Kind kind = Kind::Literal;
    int slot = 0;
    std::string text;       // the literal, or the variable's name
    std::string_view type;  // the literal's type code (a constant of VarTable.h)
    NumberMemo number;      // the literal read as a number
    // The row last found for the name, good while the table's generation is `generation`.
    int row = 0;
    std::uint64_t generation = 0;
    // Where text stands in the scanned text, for a step that is one of its tokens.
    static constexpr std::uint32_t kNotAToken = UINT32_MAX;
    std::uint32_t start = kNotAToken;
};

struct ScannedExpression {
    std::vector<ScanStep> steps;      // in the order the scan took them
    std::vector<Operator> operators;  // the operator table as the scan left it
    bool forceAssign = false;         // ":" after the target
    bool listsWritten = false;        // a ";" or "!" inside a text literal marks the lists as used
    // When not -1, the scan has this many operators and may be computed on its operands'
    // numbers alone (values/ScanMemo.cpp says when).
    int numberOperators = -1;
};

// A scan kept by the one place that evaluates a text again and again (a stored line), so
// that the memo need not be searched.
struct ScanSlot {
    std::unique_ptr<ScannedExpression> Scanned;
    bool Unreplayable = false;  // recorded once, with a step the memo cannot replay
    // Not recorded on its first evaluation, only from the second on: for a statement that may
    // well be evaluated once and replaced (a group's result put in its place).
    bool RecordLater = false;
};

struct ScanMemo {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    // More distinct texts than this, and the memo starts afresh.
    static constexpr std::size_t kMaxEntries = 4096;

    // Keyed by the expression text as the scanner reads it (trimmed, one blank after).
    std::unordered_map<std::string, ScannedExpression, Hash, std::equal_to<>> Entries;
    // Hashes of texts scanned once, by their low bits: a text is kept on its second scan, so
    // that texts built anew for every pass (element names, group results) never fill the memo.
    std::array<std::size_t, 256> SeenOnce{};
};

}  // namespace state
