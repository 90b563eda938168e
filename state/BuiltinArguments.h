// SPDX-License-Identifier: Apache-2.0
// A built-in statement's argument list as the argument readers cut it, kept with the statement
// (state/LineFacts.h BuiltinLook) so that a statement run again is neither protected nor cut
// again, and each argument is read by what is known of its text. Facts of the text alone,
// except for the row a name was found in and what was learnt of that row's text, which are
// checked against the table before they are used.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "state/ScanMemo.h"

namespace state {

// What an argument's text is, as the evaluator would read it.
enum class ArgumentForm : std::uint8_t {
    Expression,  // anything else: evaluated
    Blank,       // nothing but blanks: reads as 0
    Name,        // one plain variable name
    Number,      // a whole number in its shortest digits
    Text,        // one plain text literal (possibly a group's data result)
};

struct BuiltinArgument {
    int Start = 0;    // the cursor it is cut from
    int End = 0;      // what the cut leaves in the cursor
    std::string Raw;  // the text cut, as NextArgument gives it
    ArgumentForm Form = ArgumentForm::Expression;
    std::string Plain;  // Name: the name; Number: the digits; Text: the literal's text
    bool Data = false;  // Text: a data literal, Plain is the data it stands for
    double Number = 0;  // Number: the digits' number
    ScanSlot Scan;      // Expression: its recorded scan
    // Name: its row in the table of that generation (0 before it was found).
    std::uint64_t Generation = 0;
    int Row = 0;
    // Name: the row's text at this version holds no protected comma.
    bool Checked = false;
    std::uint64_t CheckedVersion = 0;
};

// A pure built-in's result with literal arguments, a fact of the text: kept once two runs gave
// the same (never an error line, data, or a failure), and given again from then on.
struct KeptCall {
    enum class Literals : std::uint8_t { Unknown, All, Not } Arguments = Literals::Unknown;
    bool Seen = false;  // one run gave Result
    bool Kept = false;  // two runs gave it: it is given without running
    std::string Result;
    int ScanPos = 0;  // what the run left in the position register
};

struct BuiltinArguments {
    bool Ready = false;
    KeptCall Call;
    unsigned char Protection = 0;  // the protection steps the text was protected with
    std::string Text;              // the statement with its commas protected
    // Each where it was made: a text read in place may be of one while more are added.
    std::vector<std::unique_ptr<BuiltinArgument>> List;
};

}  // namespace state
