// SPDX-License-Identifier: Apache-2.0
// The line runner, the control statements and statement evaluation.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "state/Interpreter.h"
#include "values/Expression.h"
#include "values/Print.h"

namespace runner {

// The record's registers and tables, as the runner names them.
using state::BlockRecord;
using state::Interpreter;
using state::kBlockRecords;
using state::kIfFalse;
using state::kIfTrue;
using state::kLabelRecords;
using state::kLoopEnded;
using state::kLoopRunning;
using state::kMaxModuleDepth;
using state::kProgram;
using state::LabelRecord;

using values::PrintError;
using values::PrintOut;
using values::PrintResult;

// Runs CurrentLine as one line of the program: cleans it, stores it (or, while a replay is
// pending, takes the next stored line instead), keeps blocks and labels and evaluates plain
// statements when the innermost block allows it.
void RunLine(Interpreter& in);

// True for a line RunLine ignores entirely, with or without a replay pending: empty once tabs
// and outer blanks are removed, or a comment ("! " at its start).
bool IsIgnoredLine(std::string_view line);

// Runs a control line (":GO", ":MODUL", ":IF", ":ELSE", ":DO", ":DOUNTIL" and their Russian
// forms); index is the first free block record as the caller computed it.
void RunControl(Interpreter& in, std::string& text, int index);

// RunControl in two steps, so that a stored line is read once: ReadControlLine protects the
// commas of text as the control statements read it and cuts its keyword and arguments;
// RunControlLine runs what it read.
state::ControlLine ReadControlLine(std::string& text);
void RunControlLine(Interpreter& in, const state::ControlLine& line, int index);

// One control statement: its keywords (Russian in code page 1251) and what runs it.
struct ControlKeyword {
    std::string_view English;
    std::string_view Russian;
    void (*Run)(Interpreter&, const state::ControlLine&, int);
};

// The six control statements, for tools that list the keywords.
std::span<const ControlKeyword> ControlKeywords();

// The statement pipeline (runner/Statement.cpp): a statement's parenthesised groups innermost
// first, each a statement of its own whose result takes the group's place, then the statement
// they leave, offered to the built-ins and then to the expression evaluator, then the print
// step (an error line or an echo prints the result).
//
// EvalNested runs statement text (a control line as RunControl does, a blank one not at all)
// and returns the result text (unrendered), or the empty text when nothing was evaluated or a
// group failed; text is left with its groups replaced.
std::string EvalNested(Interpreter& in, std::string& text);

// EvalNested for a statement whose result nobody takes.
void RunStatement(Interpreter& in, std::string& text);

// EvalNested for a flat statement (runner/LineCache.h): no "(", not a control line, so it is
// evaluated as it stands, by what is known of it.
std::string EvalFlatStatement(Interpreter& in, const state::FlatStatement& flat);

// RunStatement for stored line `at` (0-based), a statement, by its kept stages
// (runner/KeptStages.h); the line's text runs by the group loop as it stands when the caches
// are off or the line is too long for its stages to be kept. use: whether anybody reads the
// result (nobody reads a replayed line's, so that an assignment may leave ResultText empty).
void RunStoredStatement(Interpreter& in, state::KeptStatement& statement, std::size_t at,
                        values::ResultUse use);

// A line or statement that ran out of memory ends with the error line "! Не хватает памяти!";
// what it had built is gone with the stack, and the registers are left as after a failed
// statement. Printing it may fail too: then nothing is printed, and the run goes on.
void EndOutOfMemory(Interpreter& in) noexcept;

}  // namespace runner
