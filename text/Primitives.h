// SPDX-License-Identifier: Apache-2.0
// The text primitives all parsing rests on. Positions are 1-based; comparisons exact.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Cuts the text between delimiters. With start = 0 (first-token mode) the opening delimiter is
// not used: the result runs from the first non-blank character up to the first `close`, and is
// empty when there is none. With start != 0 it looks for `open` from start (at most 1001
// positions, never the last one unless it started there), skips a run of repeated `open`, and
// returns the text up to the next `close` or to the end.
// `scanPos` receives the position of the closing delimiter found (0 when none) on the paths
// that write it. Callers that take arguments one by one pass the same variable as `start` and
// `scanPos`; the order of the writes is part of the language, so both are references.
std::string ScanToken(std::string_view text, int& start, std::string_view open,
                      std::string_view close, int& scanPos);

// Replaces every occurrence of find, resuming the search at the start of the inserted text so
// that an occurrence may begin inside it. Always terminates: an empty find returns the text
// unchanged, and when the replacement itself contains find the search resumes after it.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// In-place form of ReplaceAll for the hot paths; same result.
void ReplaceAllInPlace(std::string& text, std::string_view find, std::string_view replacement);

// ReplaceAllInPlace that gives up, leaving the text as it was and returning false, when the
// result would be longer than `limit` characters; it never holds much more than that.
bool ReplaceAllWithin(std::string& text, std::string_view find, std::string_view replacement,
                      std::size_t limit);

// Replaces every character of code oldCode by the character of code newCode (both 0..255).
std::string ReplaceChar(std::string_view text, unsigned char oldCode, unsigned char newCode);

// Removes leading and trailing blanks (code 32 only).
std::string_view TrimBlanks(std::string_view s);

}  // namespace text
