// SPDX-License-Identifier: Apache-2.0
// The compiler of expression texts: the scanner's state machine run over the characters,
// emitting the operations of a compiled form (state/ScanMemo.h) and executing none. Every
// decision it takes depends on the characters alone. Internal to values/.
#pragma once

#include <string_view>

#include "state/ScanMemo.h"

namespace values {

// Compiles text (trimmed, one blank after) into form, which is emptied first. A syntax error
// compiles to the operations before it and the error's position.
void Compile(std::string_view text, state::ScannedExpression& form);

// Decides which shortcuts the executor may take for form: the number form (plain operations
// only, no error, no data; sets form.numberOperators) and the update alone of "x+ " or "x- "
// (form.updateAlone).
void DecideShortcuts(state::ScannedExpression& form);

// The literal or name a token step stands for when its token reads token: what CarryScanOver
// writes into a step whose token changed.
void Retoken(state::ScanStep& step, std::string_view token);

}  // namespace values
