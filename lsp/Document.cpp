// SPDX-License-Identifier: Apache-2.0
#include "lsp/Document.h"

#include "check/Columns.h"

namespace lsp {
namespace {

bool IsWordCharacter(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c >= 0xC0 || c == 0xA8 || c == 0xB8;  // Cyrillic, Ё and ё
}

bool IsKeywordPrefix(char c) {
    return std::string_view("@*-+/").find(c) != std::string_view::npos;
}

}  // namespace

Document::Document(std::string_view content) {
    // Line ends as the protocol counts them: CR LF, LF and a lone CR.
    std::string line;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
            lines_.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    lines_.push_back(std::move(line));
}

Word Document::WordAt(int line, int utf16) const {
    Word word;
    word.line = line;
    if (line < 0 || static_cast<std::size_t>(line) >= lines_.size()) return word;
    const check::DecodedLine decoded = check::DecodeLine(lines_[static_cast<std::size_t>(line)]);
    const std::string& t = decoded.text;
    std::size_t at = decoded.CharacterAtUtf16(utf16);
    if ((at >= t.size() || !IsWordCharacter(t[at])) && at > 0 && IsWordCharacter(t[at - 1])) --at;
    if (at >= t.size() || !IsWordCharacter(t[at])) return word;
    std::size_t from = at, to = at;
    while (from > 0 && IsWordCharacter(t[from - 1])) --from;
    while (to < t.size() && IsWordCharacter(t[to])) ++to;
    if (from > 0 && IsKeywordPrefix(t[from - 1]) && (from == 1 || !IsWordCharacter(t[from - 2])))
        --from;
    word.text = t.substr(from, to - from);
    word.utf16Start = decoded.utf16Offsets[from];
    word.utf16End = decoded.utf16Offsets[to];
    return word;
}

}  // namespace lsp
