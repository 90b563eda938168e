// SPDX-License-Identifier: Apache-2.0
// Apostrophe-quoted special characters: protected before a line is stored or run, turned back
// into plain characters just before a text is shown.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace text {

// The empty text as a result: a quoted literal with nothing inside.
inline constexpr std::string_view kEmptyLiteral = "\"\"";

// The apostrophe forms: a special character written between apostrophes, and the text a line
// holds for it once protected, in the order ProtectLiterals applies them. The one table of
// them: the checker reads it too.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kApostropheForms = {{
    {"'('", "'<'"},
    {"')'", "'>'"},
    {"'}'", "'>>'"},
    {"'{'", "'<<'"},
    {"'\"'", "'<>'"},
    {"'='", "'#'"},
    {"'$'", "'&'"},
}};

// '(' ')' '}' '{' '"' '=' '$' become '<' '>' '>>' '<<' '<>' '#' '&', in that order.
std::string ProtectLiterals(std::string_view line);

// The protected form of a text that came from outside (a file, a setting, a folder listing):
// each plain special character ( ) { } " = $ becomes the protected form that the same
// character written between apostrophes would get, so that no later stage takes the text for
// syntax, while RenderOutput shows it as it was.
std::string ProtectSpecialCharacters(std::string_view text);

// Turns the protected forms back into plain characters and removes the double quotes that
// delimit string values (a protected quote survives as a visible one).
std::string RenderOutput(std::string_view text);

// RenderOutput without removing the double quotes: the plain characters a script meant, for
// texts handed to another program (dialogs, command lines, window titles, keystrokes).
std::string RestoreLiterals(std::string_view text);

// True for an error result: after leading blanks, the first word is exactly "!".
bool IsErrorResult(std::string_view result);

}  // namespace text
