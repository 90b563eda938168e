// SPDX-License-Identifier: Apache-2.0
// What a stored program line is, read from its text once, when it is stored: a replay runs the
// line by these facts instead of reading its text again. They are facts of the text alone
// (nothing here depends on variables or blocks; the stages a statement's groups leave are kept
// by the texts of the results that left them), and a stored line never changes, so they stay
// true for as long as the line is stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    bool Pure = false;  // the row's built-in is pure (builtins/core/Dispatch.h Builtin::Pure)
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

// A statement at one stage of its evaluation, kept by its text: the statement the group loop
// has left so far and what is known of it. A stage with a group runs the group as a statement
// of its own; the text its result leaves depends on that result alone, so the stages the last
// few results left are kept with it (runner/KeptStages.h).
struct StatementStage;

// One result of a stage's group, as it went into the text, and the stage it left.
struct StageResult {
    std::string Result;
    std::unique_ptr<StatementStage> Next;
    // The group loop ends with this pass (the result brings its group back, or changes nothing):
    // Next is the text as it then stands, evaluated as one statement.
    bool Stuck = false;
    // New digits in the result may take this one's stages over: it holds no bracket, and the
    // loop goes on after it.
    bool Carries = false;
    std::uint64_t Used = 0;  // when it was last met: the one met longest ago gives way first
};

struct StatementStage {
    // With a group: Statement is the group, which "(" at Open and ")" at Close hold in Text.
    // Without: Statement is the whole text, Lead the blanks trimmed from its front.
    bool Grouped = false;
    FlatStatement Statement;
    std::string Text;
    std::size_t Open = 0, Close = 0, Lead = 0;
    // The group is the only copy of itself, found by the scan that goes on where the last group
    // was: new digits elsewhere in the text move it and nothing else.
    bool Movable = false;
    // What the scan for the group leaves in the position register, when it writes it.
    bool WritesScanPos = false;
    int ScanPos = 0;
    // Evaluated before: a stage a result left is evaluated by the text memo the first time, as
    // the result may never come again, and by its own kept scan from then on.
    bool Met = false;
    std::vector<StageResult> Results;
};

// A stored statement's first stage and how many stages it keeps in all.
struct KeptStatement {
    // The line is too long for its stages to be kept: it runs by the group loop as it stands.
    bool Loose = false;
    StatementStage First;
    std::size_t Stages = 1;
    std::uint64_t Uses = 0;  // results met, for StageResult::Used
};

struct LineFacts {
    LineKind Kind = LineKind::Statement;
    ControlLine Control;  // control lines
    std::string Label;    // labels: the name
    // Statements: Grouped when the line has groups whose stages are kept.
    bool Grouped = false;
    KeptStatement Statement;
};

}  // namespace state
