// SPDX-License-Identifier: Apache-2.0
// The expression evaluator. An expression is one word: operands (number and string literals,
// variables) and infix operators with priorities, an optional assignment target, list
// assignments, fills and wildcards, apostrophe forms and trailing updates. A text is compiled
// into operations once (values/Compiler.h) and only its compiled form runs (values/Executor.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "state/Interpreter.h"

namespace values {

using state::Interpreter;

// Evaluates text, its compiled form kept in the memo from its second sight; the result is
// returned and left in ResultText. A syntax error gives "! Ошибка в строке выражения! Позиция: N",
// a division by zero "! Деление на ноль!". The reference is ResultText itself.
const std::string& EvalExpression(Interpreter& in, std::string_view text);

// Whether the caller reads an evaluation's result. An assignment whose result nobody reads (not
// even to print it) moves its value into the table and leaves ResultText empty, unless the value
// reads as an error line.
enum class ResultUse : unsigned char { Read, Unread };

// EvalExpression for a text that one place evaluates again and again (a stored line): its
// compiled form is kept in slot the first time and executed from there.
const std::string& EvalExpression(Interpreter& in, std::string_view text, state::ScanSlot& slot,
                                  ResultUse use = ResultUse::Read);

// Keeps the compiled form in slot for text, which differs from the compiled text only in one
// run of digits: the oldLength digits at `at` are newLength digits there now. The compiler's
// course does not depend on which digits a run holds, or how many; only the operations whose
// tokens hold the run change, and they take their text from text (a literal shaped again by its
// type prefix); the tokens and an error position after the run move with it. False, with the
// slot emptied, when the slot holds nothing to keep or an operation cannot be carried over.
bool CarryScanOver(state::ScanSlot& slot, std::string_view text, std::size_t at,
                   std::size_t oldLength, std::size_t newLength);

// "! Ошибка в строке выражения! Позиция: N". A rejected statement is also left in
// FailedStatement and N in FailedPosition, for the error report.
std::string SyntaxErrorMessage(int position);

// The row of a variable, created when missing. "[]" is looked up as "[0]"; a range
// "x[a..b]" creates every element, writes their names to ListNames from slot 0 and returns the
// row of the last one. name receives the name actually looked up. Returns 0 (and prints an
// error line) when the table is full. Never touches ScanPos.
int FindOrAddVar(Interpreter& in, std::string& name);

}  // namespace values
