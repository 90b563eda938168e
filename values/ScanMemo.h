// SPDX-License-Identifier: Apache-2.0
// The scan memo (state/ScanMemo.h) as the evaluator uses it: finding a text's recorded scan,
// deciding whether to record one, keeping it, and replaying it. Internal to values/.
#pragma once

#include <string_view>

#include "state/Interpreter.h"
#include "values/ScanState.h"

namespace values {

// The recorded scan of text (trimmed, one blank after), or null.
state::ScannedExpression* FindScanned(Interpreter& in, std::string_view text);

// True when a scan of text is to be recorded: the text has been scanned once before.
bool WorthRecording(Interpreter& in, std::string_view text);

// Keeps what the finished scan s recorded, unless a step of it cannot be replayed or the scan
// ended in an error. Call before the reduction, which changes the operator table.
void KeepScan(Interpreter& in, std::string_view text, Scan& s);

// KeepScan into the slot of the one place that evaluates the text.
void KeepScanIn(state::ScanSlot& slot, Scan& s);

// Puts s where scanning its text would have left it: the same lookups in the same order
// (variables created as the scan would create them), the same operand and operator tables.
// True when the replay has reduced the expression as well (it could be computed on numbers
// alone); otherwise s.Reduce() is next.
bool ReplayScan(Scan& s, state::ScannedExpression& scanned);

}  // namespace values
