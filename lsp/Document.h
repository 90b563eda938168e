// SPDX-License-Identifier: Apache-2.0
// An open document as the language server keeps it: its UTF-8 lines, and the word at a
// position given in UTF-16 units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lsp {

struct Word {
    std::string text;  // code page 1251, as written; empty when the position is on no word
    int line = 0;
    int utf16Start = 0, utf16End = 0;
};

class Document {
public:
    Document() = default;
    explicit Document(std::string_view content);

    const std::vector<std::string>& Lines() const { return lines_; }

    // The word (letters, digits, "_", after at most one of the keyword prefixes "@*-+/")
    // that holds the position or ends just before it.
    Word WordAt(int line, int utf16) const;

private:
    std::vector<std::string> lines_;  // UTF-8, without line ends
};

}  // namespace lsp
