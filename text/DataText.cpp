// SPDX-License-Identifier: Apache-2.0
#include "text/DataText.h"

#include <array>
#include <utility>

#include "text/Literals.h"

namespace text {
namespace {

constexpr char kGuard = kDataApostrophe;

// The protected forms and the characters they stand for, longest first so that a scan from an
// apostrophe takes "'<<'" before "'<'". "'|'" is a comma written in a built-in's argument.
using Form = std::pair<std::string_view, char>;
constexpr std::array<Form, 8> kForms = {{
    {"'<<'", '{'},
    {"'>>'", '}'},
    {"'<>'", '"'},
    {"'<'", '('},
    {"'>'", ')'},
    {"'#'", '='},
    {"'&'", '$'},
    {"'|'", ','},
}};

// The characters that may follow an apostrophe in a protected form (and in "';'").
constexpr bool BeginsForm(char c) {
    return c == '<' || c == '>' || c == '#' || c == '&' || c == '|' || c == ';';
}

// The protected form of a plain special character; empty for any other.
constexpr std::string_view ProtectedFormOf(char c) {
    switch (c) {
        case '(':
            return "'<'";
        case ')':
            return "'>'";
        case '{':
            return "'<<'";
        case '}':
            return "'>>'";
        case '"':
            return "'<>'";
        case '=':
            return "'#'";
        case '$':
            return "'&'";
        default:
            return {};
    }
}

char At(std::string_view s, std::size_t i) {
    return i < s.size() ? s[i] : '\0';
}

// Inside a data literal every character that a later stage could read as syntax (groups,
// argument commas, quotes, the apostrophe forms, CASE colons, line ends) and the escape itself
// is the escape followed by a letter.
constexpr char kEscape = kGuard;
constexpr std::string_view kLiteralStart = "\x98\x01";
using Escape = std::pair<char, char>;
constexpr std::array<Escape, 13> kEscapes = {{
    {'"', 'q'},
    {',', 'c'},
    {'\'', 'a'},
    {':', 'k'},
    {'(', 'o'},
    {')', 'x'},
    {'=', 'e'},
    {'$', 'd'},
    {'{', 'b'},
    {'}', 'r'},
    {kEscape, 'm'},
    {'\r', 'n'},
    {'\n', 'l'},
}};

constexpr char EscapeLetter(char c) {
    for (const auto& [plain, letter] : kEscapes)
        if (plain == c) return letter;
    return '\0';
}

constexpr char Unescaped(char letter) {
    for (const auto& [plain, code] : kEscapes)
        if (code == letter) return plain;
    return letter;
}

// The guard of a data text undone: the text as the plain protection of special characters
// would have left it.
std::string Unguard(std::string_view data) {
    if (data.find(kGuard) == std::string_view::npos) return std::string(data);
    std::string out;
    out.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != kGuard) {
            out += data[i];
        } else if (At(data, i + 1) == kGuard) {
            out += kGuard;
            ++i;
        } else {
            out += BeginsForm(At(data, i + 1)) ? '\'' : kGuard;
        }
    }
    return out;
}

}  // namespace

std::string ProtectData(std::string_view outside) {
    std::string out;
    out.reserve(outside.size());
    for (std::size_t i = 0; i < outside.size(); ++i) {
        const char c = outside[i];
        const char next = At(outside, i + 1);
        if (const std::string_view form = ProtectedFormOf(c); !form.empty()) {
            out += form;
        } else if (c == '\'' && BeginsForm(next)) {
            out += kGuard;
        } else if (c == kGuard) {
            // Doubled where what follows it in the held form would make it read as a guard.
            const bool misread = BeginsForm(next) || next == kGuard ||
                                 (next == '\'' && BeginsForm(At(outside, i + 2)));
            out += kGuard;
            if (misread) out += kGuard;
        } else {
            out += c;
        }
    }
    return out;
}

std::string RestoreData(std::string_view data) {
    if (data.find_first_of("'\x98") == std::string_view::npos) return std::string(data);
    std::string out;
    out.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == kGuard) {
            if (At(data, i + 1) == kGuard) {
                out += kGuard;
                ++i;
            } else {
                out += BeginsForm(At(data, i + 1)) ? '\'' : kGuard;
            }
            continue;
        }
        if (c == '\'') {
            bool matched = false;
            for (const auto& [form, plain] : kForms) {
                if (data.substr(i, form.size()) == form) {
                    out += plain;
                    i += form.size() - 1;
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
        }
        out += c;
    }
    return out;
}

std::string RenderData(std::string_view data) {
    return RenderOutput(Unguard(data));
}

std::string DataAsProtected(std::string_view data) {
    return Unguard(data);
}

std::string DataLiteral(std::string_view data) {
    std::string out;
    out.reserve(data.size() + kLiteralStart.size() + 2);
    out += '"';
    out += kLiteralStart;
    for (const char c : data) {
        if (const char letter = EscapeLetter(c)) {
            out += kEscape;
            out += letter;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

bool IsDataLiteral(std::string_view inner) {
    return inner.size() >= kLiteralStart.size() &&
           inner.substr(0, kLiteralStart.size()) == kLiteralStart;
}

namespace {

constexpr std::string_view kLiteralOpening = "\"\x98\x01";

// Where the data literal that opens at `open` ends: at its closing quote, or at the end of s.
std::size_t LiteralEnd(std::string_view s, std::size_t open) {
    const std::size_t close = s.find('"', open + kLiteralOpening.size());
    return close == std::string_view::npos ? s.size() : close + 1;
}

// s with every data literal replaced by `shown` of its data text; `position` (1-based, 0 for
// none) follows its character.
template <typename Shown>
std::string ReplaceDataLiterals(std::string_view s, Shown shown, int& position) {
    std::string out;
    out.reserve(s.size());
    const std::size_t at = position > 0 ? static_cast<std::size_t>(position - 1) : s.size() + 1;
    int moved = position;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t open = s.find(kLiteralOpening, i);
        const std::size_t copyEnd = open == std::string_view::npos ? s.size() : open;
        if (at >= i && at < copyEnd) moved = static_cast<int>(out.size() + (at - i) + 1);
        out += s.substr(i, copyEnd - i);
        if (open == std::string_view::npos) {
            i = s.size();
            break;
        }
        const std::size_t end = LiteralEnd(s, open);
        const bool closed = s[end - 1] == '"' && end - 1 > open;
        const std::string_view inner = s.substr(open + 1, end - open - 1 - (closed ? 1 : 0));
        const std::string text = '"' + shown(ReadDataLiteral(inner)) + (closed ? "\"" : "");
        // A position inside the literal: its quote, or the first character of its text.
        if (at >= open && at < end)
            moved = static_cast<int>(out.size() +
                                     (at == open                ? 0
                                      : at == end - 1 && closed ? text.size() - 1
                                                                : 1) +
                                     1);
        out += text;
        i = end;
    }
    if (at >= s.size() && position > 0) moved = static_cast<int>(out.size() + (at - s.size()) + 1);
    position = moved;
    return out;
}

}  // namespace

std::size_t FindOutsideDataLiterals(std::string_view s, std::string_view what, std::size_t from) {
    for (std::size_t i = from; i < s.size();) {
        const std::size_t found = s.find(what, i);
        const std::size_t open = s.find(kLiteralOpening, i);
        if (found == std::string_view::npos || found < open) return found;
        i = LiteralEnd(s, open);
    }
    return std::string_view::npos;
}

std::string DataLiteralsAsProtected(std::string_view statement) {
    if (statement.find(kLiteralOpening) == std::string_view::npos) return std::string(statement);
    int none = 0;
    return ReplaceDataLiterals(statement, Unguard, none);
}

std::string DataLiteralsShown(std::string_view statement, int& position) {
    if (statement.find(kLiteralOpening) == std::string_view::npos) return std::string(statement);
    return ReplaceDataLiterals(statement, RestoreData, position);
}

std::string ReadDataLiteral(std::string_view inner) {
    std::string out;
    out.reserve(inner.size());
    for (std::size_t i = kLiteralStart.size(); i < inner.size(); ++i) {
        if (inner[i] == kEscape && i + 1 < inner.size())
            out += Unescaped(inner[++i]);
        else
            out += inner[i];
    }
    return out;
}

}  // namespace text
