// SPDX-License-Identifier: Apache-2.0
// The facts of stored program lines (state/LineFacts.h): read once from a line's text, used by
// every replay of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "state/Interpreter.h"
#include "state/LineFacts.h"

namespace runner {

// What a cleaned line is, from its text alone.
state::LineFacts ReadLineFacts(std::string_view line);

// True when text is a flat statement: no "(", and not a control line.
bool IsFlatStatement(std::string_view text);

// A flat statement as statement evaluation meets it.
state::FlatStatement ReadFlatStatement(std::string_view text);
// The same into flat, whose storage is kept: for a statement read again and again.
void ReadFlatStatementInto(state::FlatStatement& flat, std::string_view text);

// The facts of stored line `at` (0-based) as it runs again, read and kept the first time: a
// line that runs once (most of a long script) keeps none.
state::LineFacts& StoredLineFacts(state::Interpreter& in, std::size_t at);

}  // namespace runner
