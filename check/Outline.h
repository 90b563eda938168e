// SPDX-License-Identifier: Apache-2.0
// The names a script defines, as the checker reads them: its labels ("#name" lines) and the
// variables it assigns. For the language server's completion, definitions and symbols.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace check {

struct Name {
    std::string Text;     // UTF-8, as written
    int Line = 0;         // 0-based
    int Utf16Column = 0;  // 0-based, of the name's first character
    int Utf16End = 0;     // just after its last
};

struct Outline {
    std::vector<Name> Labels;     // every label line, in line order
    std::vector<Name> Variables;  // the first assignment of each name, in line order
};

// lines: UTF-8, without line ends.
Outline OutlineOf(std::span<const std::string> utf8Lines);

}  // namespace check
