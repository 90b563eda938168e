// What a stored program line is, read from its text once, when it is stored: a replay runs the
// line by these facts instead of reading its text again. They are facts of the text alone
// (nothing here depends on variables or blocks), and a stored line never changes, so they stay
// true for as long as the line is stored.
#pragma once

#include <cstdint>
#include <string>

namespace state {

enum class LineKind : std::uint8_t {
    BlockEnd,   // "." as its first word
    Control,    // ":" as its first character
    Label,      // "#" as its first character
    Statement,  // anything else
};

// A control line as the control statements read it: the keyword's row in the control table
// (-1 for none) and the first two arguments as the argument scan cuts them.
struct ControlLine {
    int Control = -1;
    std::string Text;    // commas protected
    std::string First;   // from the first comma to the second
    int AfterFirst = 0;  // the scan position after it: the second comma, 0 when none
    std::string Second;  // from the second comma to the third, when AfterFirst is not 0
};

struct LineFacts {
    LineKind Kind = LineKind::Statement;
    ControlLine Control;  // control lines
    // Labels: the label's name.
    std::string Label;
    // Statements: no "(" anywhere, so the line is evaluated as it stands.
    bool Flat = false;
};

}  // namespace state
