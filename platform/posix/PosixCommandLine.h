// SPDX-License-Identifier: Apache-2.0
// The command line of SHELL split into a program and its arguments, the way desktop programs
// take their command lines, so that scripts written for the desktop keep working:
//
//  - arguments are separated by blanks and tabs outside double quotes;
//  - a double quote starts or ends a quoted part, in which blanks belong to the argument; a
//    quoted part may sit inside a word (a"b c"d is one argument, ab cd); "" is an empty argument;
//  - inside a quoted part, "" stands for one literal double quote;
//  - a backslash is an ordinary character (C:\tools\x), except in a run of backslashes directly
//    before a double quote: each pair gives one backslash, and an odd one left over makes the
//    quote a literal character (\" gives ", \\" gives \ and ends or starts the quoted part);
//  - a quoted part that is not closed runs to the end of the line.
//
// Apostrophes have no special meaning. No shell is involved: "|", ">", "$" and "*" are
// ordinary characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace platform
