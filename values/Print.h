// SPDX-License-Identifier: Apache-2.0
// Lines the interpreter prints: rendered for the front end, and error lines reported with the
// place they arose.
#pragma once

#include <string>
#include <string_view>

#include "state/Interpreter.h"

namespace values {

// Renders text, leaves the rendered form in it and appends it as one output line. An error
// result is also reported with the place it arose.
void PrintOut(state::Interpreter& in, std::string& text);

// PrintOut of ResultText, a data result shown as data prints (text::RenderData).
void PrintResult(state::Interpreter& in);

// Prints an error line of the interpreter's own (limits, unreadable modules).
void PrintError(state::Interpreter& in, std::string_view message);

}  // namespace values
