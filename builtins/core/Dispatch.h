// SPDX-License-Identifier: Apache-2.0
// The built-in dispatcher. A built-in statement is a keyword, a comma and arguments separated
// by commas ("MSG,"Hello","Title",64"); the keyword is upper-cased and looked up among the 65
// built-ins of every family, each with an English and a Russian keyword.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "state/Interpreter.h"
#include "state/LineFacts.h"

namespace builtins {

// One call of a built-in: the interpreter and the statement text S, which the argument
// readers protect and read with ScanPos as their cursor.
struct Call {
    state::Interpreter& in;
    std::string& S;
    // The statement's kept argument list (state/BuiltinArguments.h), while the caches are on,
    // and where in it the next argument is looked for first.
    state::BuiltinArguments* Kept = nullptr;
    std::size_t NextKept = 0;
    // Data (text/DataText.h) among the arguments: the argument evaluated last is data, some
    // argument is, and the value of the last data argument (a failure may leave it as the
    // result): LastDataValue, or LastDataView when that text was read in place.
    bool ArgumentData = false;
    bool AnyData = false;
    std::string LastDataValue;
    bool LastDataInPlace = false;
    std::string_view LastDataView;
    // The texts read in place (InPlaceTextArgument): views of a variable's text in the table, of
    // a literal, or of Owned, where they are copied before anything could change what they view.
    std::array<std::string_view, 3> Views{};
    std::array<std::string, 3> Owned{};
    std::size_t ViewCount = 0;
    // The result is data (a text read from outside); or the body decides the result's mark
    // itself in Data (a choice). Otherwise a quoted text made from data is data.
    bool Data = false;
    bool DecidesData = false;
};

using Handler = void (*)(Call&);

// One row of a family's table. A pure built-in has no side effects and reads nothing but its
// arguments (no variable, file, clock, dialog or random number): with literal arguments its
// result is a fact of the statement's text.
struct Builtin {
    std::string_view English;
    std::string_view Russian;  // code page 1251
    Handler Run;
    bool Pure = false;
};
inline constexpr bool kPure = true;

// Thrown by an argument reader or a body to end the built-in silently: ResultText keeps what
// was last written to it (the body's preset, or the value of the argument evaluated last).
struct Failure {};

// Runs S as a built-in when B (S without its leading "=") names one; BuiltinHandled tells
// whether one did.
void RunBuiltin(state::Interpreter& in, std::string& S, std::string_view B);

// RunBuiltin in two steps, for a text looked at once and run again and again: the look
// (state/LineFacts.h) is a fact of B, and S is the same text on every run (the look keeps S's
// argument list, cut and classified, while the caches are on).
using state::BuiltinLook;
BuiltinLook LookUpBuiltin(std::string_view B);
void RunBuiltinRow(state::Interpreter& in, std::string& S, const BuiltinLook& look);

// The families; each lists its rows at the end of its own file.
std::span<const Builtin> DialogBuiltins();     // MSG IN SHELL ACTIVE KEY
std::span<const Builtin> NumberBuiltins();     // RND ROUND ABS
std::span<const Builtin> SelectionBuiltins();  // IF CASE SWITCH EXIT END
std::span<const Builtin>
FileSystemBuiltins();                         // DIR -DIR *DIR NAME COPY KILL ATTR +ATTR FDATE FLEN
std::span<const Builtin> DataFileBuiltins();  // LOF OPEN APPEND SAVE @SAVE @OPEN READ WRITE ...
std::span<const Builtin> ClockBuiltins();     // DATE TIME
std::span<const Builtin> StringBuiltins();    // INSTR ... CHR, PATH
std::span<const Builtin> MathBuiltins();      // ATN COS SIN TAN EXP LOG SQR
std::span<const Builtin> SettingsBuiltins();  // SAVEREG GETREG DELREG
std::span<const Builtin> CipherBuiltins();    // CRIPT UNCRIPT

// Every family, for the dispatcher's index and for the tools that list the keywords.
using Family = std::span<const Builtin> (*)();
std::span<const Family> Families();

}  // namespace builtins
