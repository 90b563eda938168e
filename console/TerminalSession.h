// SPDX-License-Identifier: Apache-2.0
// The terminal runner's parts around the interpreter: typed lines at a terminal, standard input
// as a script file, and why a script file cannot be read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/TerminalFrontEnd.h"
#include "state/Interpreter.h"

namespace console {

// Typed lines at a terminal: a one-line banner, then lines edited with the line editor and
// kept in the history file (LineEditor.h) when standard error is a terminal too. Ctrl+C stops
// the line that runs, as Esc does in the window (everything the run opened ends with it), or
// drops the line being typed; the session goes on. Ctrl+D ends it. It also ends when standard
// output cannot be written.
void RunTypedSession(state::Interpreter& in, TerminalFrontEnd& host);

// Whether `line` (code page 1251) is a statement that will be stored but not run because the
// program block is closed (after a script file's end), and the note that says so.
bool IsStatementKeptUnrun(const state::Interpreter& in, std::string_view line);
inline constexpr const char* kKeptUnrunNote =
    "warning: this statement is kept, not run: the script before it ended by closing the "
    "program block (run it before the FILE, or put it in the script)";

// All of standard input, for "-" as a script file; nothing when it cannot be read.
std::optional<std::string> ReadStandardInput();

// Why the script file `path` (as given) cannot be read: "it is a folder", or the system's
// reason.
std::string WhyUnreadable(const std::string& path);

}  // namespace console
