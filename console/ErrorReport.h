// SPDX-License-Identifier: Apache-2.0
// The report of an error line on the terminal runner's standard error: where it arose, the line
// as it was written, and for an error that names a position (the syntax error), the statement
// as it was finally evaluated with a caret under that position. The position counts characters
// of the evaluated statement, after its groups were replaced by their results, which is why the
// written line alone would not show it.
//
//   demo.osl:4: ! Ошибка в строке выражения! Позиция: 4
//       =(2)+*3
//       as evaluated: =2+*3
//                        ^
#pragma once

#include <string>
#include <string_view>

#include "state/FrontEnd.h"

namespace console {

// The whole report, UTF-8, ending in a line break. `where` names the place ("-e", a file, the
// line number); message and context are code page 1251. With `messageShown` the message was
// just shown on the same terminal and is not repeated: the first line then holds the place and
// the written line.
std::string FormatErrorReport(const state::Origin& where, std::string_view message,
                              const state::ErrorContext& context, bool messageShown);

}  // namespace console
