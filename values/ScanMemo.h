// SPDX-License-Identifier: Apache-2.0
// Where compiled forms (state/ScanMemo.h) are kept: the memo keyed by the text, and the slot of
// a stored line. Internal to values/.
#pragma once

#include <string_view>

#include "state/Interpreter.h"

namespace values {

using state::Interpreter;

// The kept form of text (trimmed, one blank after), or null.
state::ScannedExpression* FindScanned(Interpreter& in, std::string_view text);

// True when the form of text is to be kept: the text has been seen once before.
bool WorthRecording(Interpreter& in, std::string_view text);

// A place in the memo for the form of text, to be compiled into.
state::ScannedExpression& KeepScan(Interpreter& in, std::string_view text);

}  // namespace values
