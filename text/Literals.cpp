// SPDX-License-Identifier: Apache-2.0
#include "text/Literals.h"

#include <array>
#include <utility>

#include "text/Primitives.h"

namespace text {
namespace {

using Row = std::pair<std::string_view, std::string_view>;

// The row deleting bare quotes must precede the one that turns '<>' into a quote, or restored
// quotes would vanish too: "a'<>'b" renders as a"b.
constexpr std::array<Row, 8> kRender = {{
    {"'<'", "("},
    {"'>'", ")"},
    {"'<<'", "{"},
    {"'>>'", "}"},
    {"\"", ""},
    {"'<>'", "\""},
    {"'#'", "="},
    {"'&'", "$"},
}};

// The early return relies on every search string in both tables holding an apostrophe or a quote;
// a new row must too.
template <std::size_t N>
std::string ApplyRows(std::string_view in, const std::array<Row, N>& rows,
                      bool keepQuotes = false) {
    std::string s(in);
    // Most texts hold no apostrophe or quote at all: skip the table for them.
    if (s.find_first_of("'\"") == std::string::npos) return s;
    for (const auto& [find, replacement] : rows)
        if (!(keepQuotes && find == "\"")) ReplaceAllInPlace(s, find, replacement);
    return s;
}

// The protected form of a plain special character (the character between apostrophes in
// kApostropheForms); empty for any other character.
constexpr std::string_view ProtectedForm(char c) {
    for (const auto& [apostropheForm, form] : kApostropheForms)
        if (apostropheForm[1] == c) return form;
    return {};
}

}  // namespace

// Needs no apostrophes around the character: f(x) becomes f'<'x'>'.
std::string ProtectSpecialCharacters(std::string_view text) {
    if (text.find_first_of("(){}\"=$") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const std::string_view form = ProtectedForm(c);
        if (form.empty())
            out += c;
        else
            out += form;
    }
    return out;
}

std::string ProtectLiterals(std::string_view line) {
    return ApplyRows(line, kApostropheForms);
}

std::string RenderOutput(std::string_view text) {
    return ApplyRows(text, kRender);
}

std::string RestoreLiterals(std::string_view text) {
    return ApplyRows(text, kRender, true);
}

bool IsErrorResult(std::string_view result) {
    std::size_t i = 0;
    while (i < result.size() && result[i] == ' ') ++i;
    // The bound covers both characters read, so an empty or all-blank result gives false; "  ! x"
    // gives true, "!x" false.
    return i + 1 < result.size() && result[i] == '!' && result[i + 1] == ' ';
}

}  // namespace text
