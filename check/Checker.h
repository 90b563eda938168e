// SPDX-License-Identifier: Apache-2.0
// The checker: finds the language's traps in a script without running it (orsel-run --check).
// It reads the lines as the line runner would clean them, keeps the place of every character
// in the line as written, and reports what will not do what it seems to say, each warning
// naming the fix. Pure: lines in, warnings out; no interpreter, no I/O.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace check {

struct CheckWarning {
    int Line = 0;         // 1-based
    int Column = 0;       // 1-based, in characters of the line as written (a tab counts one)
    std::string Message;  // code page 1251
};

// Checks one script: its lines in code page 1251, without line ends, as the file holds them.
// Warnings come in line and column order.
std::vector<CheckWarning> CheckScript(std::span<const std::string> lines);

}  // namespace check
