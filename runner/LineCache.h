// The facts of stored program lines (state/LineFacts.h): read once from a line's text, used by
// every replay of it.
#pragma once

#include <cstddef>
#include <string_view>

#include "state/Interpreter.h"
#include "state/LineFacts.h"

namespace runner {

// What a cleaned line is, from its text alone.
state::LineFacts ReadLineFacts(std::string_view line);

// The facts of stored line `at` (0-based), read when they are not known yet.
const state::LineFacts& StoredLineFacts(state::Interpreter& in, std::size_t at);

}  // namespace runner
