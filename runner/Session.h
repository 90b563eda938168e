// SPDX-License-Identifier: Apache-2.0
// What a front end does with the interpreter: run a typed line, run a script file with the
// final drain, and list the variables. The window and the headless runner share these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/Interpreter.h"

namespace runner {

using state::Interpreter;

// Empties the variable table.
void ResetVariables(Interpreter& in);

// Runs one typed line (code page 1251) as the ">>" button does, then refreshes the variable
// types as the lists do.
void RunTypedLine(Interpreter& in, std::string_view line, const state::Origin& origin);

// Busy: another run holds the interpreter (the window while a script runs).
enum class ScriptOutcome { Completed, Unreadable, Stopped, Busy };

// Runs a script file as the "File" button does: variables reset, the program block reopened,
// every line to the line runner, then "." until the runner is caught up. `path` is code page
// 1251 as handed to the file system; `displayName` names the file in error reports. An
// unreadable file runs nothing. A stop request abandons the replay and closes the data file.
ScriptOutcome RunScriptFile(Interpreter& in, std::string_view path, const std::string& displayName);

// RunScriptFile for a script already read (standard input): `bytes` are its content, `path`
// the file modules are looked for beside (empty: none).
ScriptOutcome RunScriptText(Interpreter& in, std::string_view bytes, std::string_view path,
                            const std::string& displayName);

// Gives every untyped row with a value the type its value shows (the lists do this before
// they show the table).
void FillMissingTypes(Interpreter& in);

// The variable lists' lines in creation order: name = value (Type).
std::vector<std::string> VariableListLines(const Interpreter& in);

// The parts of those lines, without copying the values: a front end that cannot show a long
// value whole shows part of it. The views live as long as the variable table is unchanged.
struct VariableListRow {
    std::string_view Name;
    std::string_view Value;
    std::string_view Suffix;  // " (Integer)", " (Float)", " (String)" or " (Null)"
    bool Data = false;        // Value is data: shown as text::RestoreData gives it
};
std::vector<VariableListRow> VariableListRows(const Interpreter& in);

// What the next typed line will do, as the record shows it (the window tells the user).
enum class ConsoleState {
    Ready,          // it runs
    ProgramClosed,  // a script ran to its end and closed the program block: it is stored, not run
    Replaying,      // a loop or jump is pending: it runs the next stored line instead
    AwaitingLabel,  // a forward GO waits for its label (PendingLabel): it is stored, not run
    Skipping,       // the innermost block skips statements (a false IF, an ended loop)
};
ConsoleState StateOf(const Interpreter& in);

// Leaves what keeps typed lines from running (a pending replay, a closed program block, an
// awaited label, a skipping block): the replay, every open block, a pending forward jump and the
// data file are ended and the program block is open again, so that the next typed line runs.
// Variables stay.
void ReturnToTyping(Interpreter& in);

// Abandons a running program after a stop request: the replay, every open block, a pending
// forward jump and the data file are ended, the program block is open again (typed lines
// run), as ReturnToTyping does, and the line "! Выполнение прервано" is printed.
void AbandonRun(Interpreter& in);

}  // namespace runner
