// SPDX-License-Identifier: Apache-2.0
// What a built-in's argument text is, as the evaluator would read it: the forms the argument
// readers read without evaluating (state/BuiltinArguments.h ArgumentForm).
#pragma once

#include <string>
#include <string_view>

#include "state/BuiltinArguments.h"

namespace builtins {

// The form of raw (an argument as cut, blanks around it allowed). plain receives the name, the
// digits or the literal's text (the data a data literal stands for, with data set); for an
// expression, the text as the evaluator takes it (trimmed, one blank after).
state::ArgumentForm ClassifyArgument(std::string_view raw, std::string& plain, bool& data);

// Whether evaluating raw can change no variable's text: a blank, a name, a literal.
bool IsPureArgument(std::string_view raw);

}  // namespace builtins
