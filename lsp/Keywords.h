// SPDX-License-Identifier: Apache-2.0
// The keywords the language server knows: every control statement and built-in of the
// interpreter's own tables, each with what the documentation pages say of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lsp {

struct Keyword {
    bool control = false;
    std::string english, russian;  // UTF-8
    std::string arguments;         // UTF-8 Markdown; empty when the pages give none
    std::string text;              // UTF-8 Markdown: the rest of the pages' row
    std::string page;              // the page that describes it, or empty

    // "LEN,text" (":GO,label" for a control statement), with the Russian keyword when asked.
    std::string Signature(bool russian) const;
    // The hover text: both keywords, the arguments, the page's row.
    std::string Markdown() const;
};

class KeywordList {
public:
    KeywordList();
    const std::vector<Keyword>& All() const { return keywords_; }
    // By a word as written (code page 1251), in either language, in any case.
    const Keyword* Find(std::string_view cp1251Word) const;

private:
    std::vector<Keyword> keywords_;
    std::vector<std::string> upperEnglish_, upperRussian_;  // code page 1251
};

}  // namespace lsp
