// Apostrophe-quoted special characters: protected before a line is stored or run, turned back
// into plain characters just before a text is shown.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The empty text as a result: a quoted literal with nothing inside.
inline constexpr std::string_view kEmptyLiteral = "\"\"";

// '(' ')' '}' '{' '"' '=' '$' become '<' '>' '>>' '<<' '<>' '#' '&', in that order.
std::string ProtectLiterals(std::string_view line);

// Turns the protected forms back into plain characters and removes the double quotes that
// delimit string values (a protected quote survives as a visible one).
std::string RenderOutput(std::string_view text);

// RenderOutput without removing the double quotes: the plain characters a script meant, for
// texts handed to another program (dialogs, command lines, window titles, keystrokes).
std::string RestoreLiterals(std::string_view text);

// True for an error result: after leading blanks, the first word is exactly "!".
bool IsErrorResult(std::string_view result);

}  // namespace text
