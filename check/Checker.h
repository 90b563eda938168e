// SPDX-License-Identifier: Apache-2.0
// The checker: finds the language's traps in a script without running it. It reads the lines
// as the line runner would clean them, keeps the place of every character in the line as
// written, and reports what will not do what it seems to say, each warning naming the fix.
// Pure: lines in, warnings out; no interpreter, no I/O.
//
// Front ends call it in one of two ways, both with UTF-8 text:
// - a whole file (orsel-run --check, a script opened in the window, the language server):
//   CheckFile, with the file's lines;
// - one typed line at a time (the window's input, the terminal prompt): a TypedLineChecker
//   that lives as long as the session, so that it knows the names and blocks of the lines
//   typed before. It leaves out what only a whole file can tell (a label no line defines, a
//   block no "." closes).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// One warning, as a front end shows it.
struct Warning {
    int Line = 0;  // 1-based; 1 for a typed line (whose message counts the lines typed)
    // Where it points, in the two counts front ends use. Column: 1-based, in bytes of the line
    // as UTF-8 (what "FILE:LINE:COL:" lines, Vim's quickfix and GNU error formats count).
    // Utf16Column: 0-based, in UTF-16 code units (what the Language Server Protocol counts).
    int Column = 0;
    int Utf16Column = 0;
    std::string Message;  // UTF-8; one sentence or two, ending with the advice
    // UTF-8: the whole line as it should be written, valid code; empty where the fix is no
    // single line (a block to close, a loop to rewrite) or the line holds a character the
    // code page cannot (the interpreter reads it as "?", and the fix would lose it).
    std::string Fix;
};

// Reads the module a ":MODUL,"name"" line names (name as written between the quotes, UTF-8):
// its lines in UTF-8, or nullopt when there is none. The checker does no I/O: a front end that
// can find modules (beside the script, in the current folder) passes one.
using ModuleReader =
    std::function<std::optional<std::vector<std::string>>(const std::string& name)>;

// Checks one script file: its lines in UTF-8, without line ends, as the file holds them
// (a code page 1251 file converted with text::Cp1251ToUtf8). With a module reader, a module
// the script includes is looked into too (a loop in it loses the module's later lines).
// Warnings come in line and column order.
std::vector<Warning> CheckFile(std::span<const std::string> utf8Lines,
                               const ModuleReader& modules = {});

// Checks typed lines one by one, each in the light of those before.
class TypedLineChecker {
public:
    TypedLineChecker();
    ~TypedLineChecker();
    TypedLineChecker(const TypedLineChecker&) = delete;
    TypedLineChecker& operator=(const TypedLineChecker&) = delete;

    // The warnings of one typed line (UTF-8, without its line end), in column order.
    std::vector<Warning> Check(std::string_view utf8Line);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The checker's own form, for its tests and tools: lines and texts in code page 1251, columns
// 1-based in characters of the line as written (a tab counts one).
struct CheckWarning {
    int Line = 0;
    int Column = 0;
    std::string Message;
    std::string Fix;  // the line as it should be written; empty where there is no such line
};

// Checks one script: its lines in code page 1251, without line ends, as the file holds them;
// modules (if given) reads a module by its name in code page 1251, giving lines in code page
// 1251. Warnings come in line and column order.
using Cp1251ModuleReader =
    std::function<std::optional<std::vector<std::string>>(const std::string& name)>;
std::vector<CheckWarning> CheckScript(std::span<const std::string> lines,
                                      const Cp1251ModuleReader& modules = {});

}  // namespace check
