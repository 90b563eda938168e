// SPDX-License-Identifier: Apache-2.0
// The compiled form of an expression text: the operations the scanner decided, from the
// characters alone, in the order the scan took them, and the operator table it built. What
// depends on the variables (which rows exist, what they hold, an operand's type at run time)
// is done by the operations when the form is executed (values/Executor.h), so a form is the
// same for every run of its text and can be kept: in the slot of the one place that evaluates
// a text again and again (a stored line), or in a memo keyed by the text.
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

// One operation of a compiled form.
struct ScanStep {
    enum class Kind : std::uint8_t {
        Target,          // the assignment target looked up (created when missing)
        Literal,         // a literal into an operand slot
        Variable,        // a variable looked up (created when missing) and read into a slot
        TargetValue,     // the target's value read into a slot (an expression opening with an
                         // operator)
        TrailingUpdate,  // "x+ ": the operand before slot updated in place, and the variable
                         // named by text with it (none when text is empty)
        // The list forms and the apostrophe forms; the plain kinds above come first.
        PostfixOne,        // "x'": slot receives 1, or a blank when the operand before is a text
        ApostropheUpdate,  // "x''": the variable text named gains 1 (a text a blank) by the
                           // operand in slot's type
        ListValue,         // "1;": slot's value into the list's next value slot
        ListName,          // "a;": the name text into the list's next name slot, the variable
                           // read into slot (a range writes the names from the first slot)
        Wildcard,          // "x!": every existing name that begins with text into the name slots
        Fill,              // "...!": every empty value slot receives slot's value
        ListReset,         // "=" after a list of names: the list count starts again
        ListWriteBack,     // the end of a list assignment: the values into the named variables
    };
    Kind kind = Kind::Literal;
    int slot = 0;
    // The literal as loaded (read from data, shaped by a type prefix), or the variable's name.
    std::string text;
    std::string_view type;  // the literal's type code (a constant of VarTable.h)
    // A type prefix ("%x", "@1"): the operand is shaped to it; a variable not protected keeps
    // the shaped value and the type for good.
    std::string_view retype;
    bool data = false;     // the literal is data (never kept: its text changes)
    bool keepsRow = true;  // the name's row may be reused (not a range, which writes lists)
    NumberMemo number;     // the literal read as a number
    // The row last found for the name, good while the table's generation is `generation`.
    int row = 0;
    std::uint64_t generation = 0;
    // Where the token stands in the compiled text, for a step that is one of its tokens.
    static constexpr std::uint32_t kNotAToken = UINT32_MAX;
    std::uint32_t start = kNotAToken;
    std::uint32_t length = 0;
    bool Plain() const { return kind <= Kind::TrailingUpdate && retype.empty() && keepsRow; }
};

struct ScannedExpression {
    std::vector<ScanStep> steps;      // in the order the scan took them
    std::vector<Operator> operators;  // the operator table as the scan left it
    bool forceAssign = false;         // ":" after the target
    bool listsWritten = false;        // a ";" or "!" marks the lists as used
    bool holdsData = false;           // a data literal: executed once, never kept
    // A syntax error: the steps before it run, then the evaluation ends with its report.
    int errorPosition = 0;
    // When not -1, the scan has this many operators and may be computed on its operands'
    // numbers alone (values/NumberForm.h says when).
    int numberOperators = -1;
    // The form is "x+ " or "x- " and nothing else: the executor may update x's number where it
    // stands (values/Executor.cpp says when).
    bool updateAlone = false;
    // The form is "x=x+y" of plain operations: with a long text in x it may append where the
    // text stands.
    bool appendShape = false;
};

// A compiled form kept by the one place that evaluates a text again and again (a stored line),
// so that the memo need not be searched.
struct ScanSlot {
    std::unique_ptr<ScannedExpression> Scanned;
    bool Unreplayable = false;  // its text holds data: compiled afresh every time
    // Not kept on its first evaluation, only from the second on: for a statement that may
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
    // Hashes of texts compiled once, by their low bits: a text is kept on its second sight, so
    // that texts built anew for every pass (element names, group results) never fill the memo.
    std::array<std::size_t, 256> SeenOnce{};
    // The form of a text that is not kept, compiled into storage that stays.
    ScannedExpression Scratch;
};

}  // namespace state
