// SPDX-License-Identifier: Apache-2.0
// What Tab offers at the terminal prompt for the word before the cursor: the control keywords
// after ":", the labels after "#" and in a GO line, otherwise the built-ins and the variables
// the session has. Keywords come in both languages and match in any case; variables and labels
// match exactly, as the language compares them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/Interpreter.h"

namespace console {

struct Completion {
    std::size_t wordStart = 0;            // bytes into the line: where the word begins
    std::vector<std::string> candidates;  // whole words (UTF-8), sorted, each once
};

// The completions of the word that ends `beforeCursor` (UTF-8, the line up to the cursor).
Completion CompleteWord(const state::Interpreter& in, std::string_view beforeCursor);

// The longest text every candidate begins with (bytes, cut back to a whole UTF-8 character).
std::string CommonPrefix(const std::vector<std::string>& candidates);

}  // namespace console
