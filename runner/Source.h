// SPDX-License-Identifier: Apache-2.0
// Reading program text from files: decoding into code page 1251 and line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/Interpreter.h"

namespace runner {

using state::SourceEncoding;

// Decodes the bytes of a script or module file (or a line of standard input). Auto takes
// well-formed UTF-8 as UTF-8 and anything else as code page 1251; a UTF-8 byte-order mark is
// dropped.
std::string DecodeSource(SourceEncoding encoding, std::string_view bytes);

// Turns every LF without a CR before it and every CR without an LF after it into CR LF, so that
// LF and CR files read like CR LF files.
std::string WithCrLf(std::string_view content);

// Splits content into lines at CR LF, LF and a lone CR, each one line end. A final line end
// yields no extra line.
std::vector<std::string> SplitLines(std::string_view content);

// The line SplitLines would give next from `start`, which moves past it; false at the end.
// For a long script: its lines are read in place instead of copied out first.
bool NextLine(std::string_view content, std::size_t& start, std::string_view& line);

}  // namespace runner
