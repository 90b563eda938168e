// SPDX-License-Identifier: Apache-2.0
// The text limit (state::kTextLimit) as the evaluator and the runner keep it: a text that would
// grow beyond it is not built, and the first refusal of a run prints an error line.
#pragma once

#include <cstddef>

#include "state/Interpreter.h"

namespace values {

// True when a text of `size` characters may be built. When it may not, the first refusal since
// the variables were last reset prints "! Слишком длинный текст!"; later ones are silent.
bool TextFits(state::Interpreter& in, std::size_t size);

// TextFits for a text of `size` characters grown by `more`.
inline bool TextFits(state::Interpreter& in, std::size_t size, std::size_t more) {
    return size + more >= size && TextFits(in, size + more);
}

}  // namespace values
