// SPDX-License-Identifier: Apache-2.0
// The executor of compiled forms (state/ScanMemo.h): the one way an expression runs, the first
// time and every time after. Internal to values/.
#pragma once

#include <string_view>

#include "state/ScanMemo.h"
#include "values/ScanState.h"

namespace values {

// Runs form, compiled from text, on s: its operations in order (lookups, loads, the list and
// apostrophe forms, a trailing update), then, unless one of them ended the evaluation or the
// form ends in a syntax error, the reduction. The result is left in ResultText. Where it
// applies (and the caches are on), the number form computes an expression of integers on their
// numbers alone, and "x=x+y" of a long text appends in place.
void Execute(Scan& s, state::ScannedExpression& form, std::string_view text);

}  // namespace values
