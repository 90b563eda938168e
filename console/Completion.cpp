// SPDX-License-Identifier: Apache-2.0
#include "console/Completion.h"

#include <algorithm>

#include "builtins/core/Dispatch.h"
#include "runner/Runner.h"
#include "text/CodePage.h"

namespace console {
namespace {

// Characters that end a word: blanks, the argument comma, operators, brackets and quotes.
constexpr std::string_view kWordEnds = " \t,=+-*/\\()<>&|!\"';{}^%";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Adds the keywords (English, and Russian in code page 1251) that the upper-cased word begins.
template <class Rows>
void AddKeywords(const Rows& rows, std::string_view upper, std::string_view mark,
                 std::vector<std::string>& out) {
    for (const auto& row : rows)
        for (const std::string_view keyword : {row.English, row.Russian})
            if (StartsWith(keyword, upper))
                out.push_back(std::string(mark) + text::Cp1251ToUtf8(keyword));
}

void AddLabels(const state::Interpreter& in, std::string_view word, std::string_view mark,
               std::vector<std::string>& out) {
    for (const auto& label : in.LabelTable) {
        if (label.Name.empty()) break;
        if (StartsWith(label.Name, word))
            out.push_back(std::string(mark) + text::Cp1251ToUtf8(label.Name));
    }
}

// Whether the line up to the word is a GO line's keyword and comma (":GO," or ":ИДИ,").
bool InGoLine(std::string_view before) {
    const auto first = before.find_first_not_of(' ');
    if (first == std::string_view::npos || before[first] != ':') return false;
    std::string keyword(before.substr(first + 1));
    while (!keyword.empty() && (keyword.back() == ' ' || keyword.back() == ',')) keyword.pop_back();
    keyword = text::UpperCase(keyword);
    return keyword == "GO" || keyword == text::UpperCase(text::Utf8ToCp1251("ИДИ"));
}

}  // namespace

Completion CompleteWord(const state::Interpreter& in, std::string_view beforeCursor) {
    Completion result;
    const auto end = beforeCursor.find_last_of(kWordEnds);
    result.wordStart = end == std::string_view::npos ? 0 : end + 1;
    const std::string_view utf8Word = beforeCursor.substr(result.wordStart);
    const std::string word = text::Utf8ToCp1251(utf8Word);
    const std::string_view before = beforeCursor.substr(0, result.wordStart);
    auto& out = result.candidates;

    if (!word.empty() && word.front() == ':') {
        AddKeywords(runner::ControlKeywords(), text::UpperCase(word.substr(1)), ":", out);
    } else if (!word.empty() && word.front() == '#') {
        AddLabels(in, std::string_view(word).substr(1), "#", out);
    } else if (InGoLine(before)) {
        AddLabels(in, word, "", out);
    } else if (!word.empty()) {
        const std::string upper = text::UpperCase(word);
        for (const auto family : builtins::Families()) AddKeywords(family(), upper, "", out);
        for (int row = 1; row <= in.VarTable.Count(); ++row) {
            const std::string& name = in.VarTable.Row(row).Name;
            if (StartsWith(name, word)) out.push_back(text::Cp1251ToUtf8(name));
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return result;
}

std::string CommonPrefix(const std::vector<std::string>& candidates) {
    if (candidates.empty()) return {};
    std::string prefix = candidates.front();
    for (const std::string& c : candidates) {
        std::size_t n = 0;
        while (n < prefix.size() && n < c.size() && prefix[n] == c[n]) ++n;
        prefix.resize(n);
    }
    // Not in the middle of a character's bytes.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(prefix[i]); };
    std::size_t lead = prefix.size();
    while (lead > 0 && (byte(lead - 1) & 0xC0) == 0x80) --lead;
    if (lead > 0) {
        const unsigned char first = byte(lead - 1);
        const std::size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
        if (prefix.size() - (lead - 1) < length) prefix.resize(lead - 1);
    }
    return prefix;
}

}  // namespace console
