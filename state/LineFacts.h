// SPDX-License-Identifier: Apache-2.0
// What a stored program line is, read from its text once, when it is stored: a replay runs the
// line by these facts instead of reading its text again. They are facts of the text alone
// (nothing here depends on variables or blocks), and a stored line never changes, so they stay
// true for as long as the line is stored.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "state/BuiltinArguments.h"
#include "state/ScanMemo.h"

namespace state {

enum class LineKind : std::uint8_t {
    BlockEnd,   // "." as its first word
    Control,    // ":" as its first character
    Label,      // "#" as its first character
    Statement,  // anything else
};

// The built-in dispatcher's look at a statement, a fact of its text: the row of the built-in it
// names (-1 for none), and what the keyword scan writes to ScanPos (nothing without a comma).
// The argument readers keep the statement's argument list with it (copies of a look share it).
struct BuiltinLook {
    int Row = -1;
    bool WritesScanPos = false;
    int ScanPos = 0;
    mutable std::shared_ptr<BuiltinArguments> Arguments;
};

// A statement the built-in dispatcher met by its text alone, kept with its look.
struct KeptBuiltin {
    std::string Statement;  // the text its arguments are cut from
    std::string Body;       // the text looked at (without a leading "=")
    BuiltinLook Look;
};

// A statement without "(" that is not a control line, as statement evaluation meets it. Its
// scan is a fact of its text too, learnt when it is first evaluated.
struct FlatStatement {
    bool Blank = true;          // "" or " ": evaluates nothing
    std::string Shaped;         // trimmed, one blank after
    bool Echo = false;          // begins with "="
    bool MaybeBuiltin = false;  // a comma after the "=": the dispatcher looks first
    mutable std::optional<BuiltinLook> Builtin;  // its look, once it was taken
    mutable ScanSlot Scan;
};

// A control line as the control statements read it: the keyword's row in the control table
// (-1 for none) and the first two arguments as the argument scan cuts them.
struct ControlLine {
    int Control = -1;
    std::string Text;    // commas protected
    std::string First;   // from the first comma to the second
    int AfterFirst = 0;  // the scan position after it: the second comma, 0 when none
    std::string Second;  // from the second comma to the third, when AfterFirst is not 0
    // The arguments as flat statements, when they are.
    bool FirstIsFlat = false, SecondIsFlat = false;
    FlatStatement FirstFlat, SecondFlat;
};

// A statement with one group and no other "(": "before(group)after", the group within the
// scan's reach, not blank. Its first pass is known from the text; the statement that follows
// depends on the group's result only, so the flat form of the last one is kept.
struct GroupedStatement {
    std::string Before, After;
    FlatStatement Group;
    int ScanPos = 0;  // where the scan for the group leaves the position register
    mutable bool HasLast = false;
    mutable std::string LastResult;
    mutable FlatStatement LastStatement;  // Before + LastResult + After
    mutable std::string Joined;           // storage for that text as it is put together
};

struct LineFacts {
    LineKind Kind = LineKind::Statement;
    ControlLine Control;  // control lines
    std::string Label;    // labels: the name
    // Statements: with no "(" anywhere the line is evaluated as it stands.
    bool Flat = false;
    FlatStatement Statement;
    bool Grouped = false;
    GroupedStatement Group;
};

}  // namespace state
