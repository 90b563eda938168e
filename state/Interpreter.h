// SPDX-License-Identifier: Apache-2.0
// The interpreter state: one record that every procedure of the interpreter works on. The
// field names are the language's own names for its registers and tables. A front end owns one
// Interpreter and hands it itself and the system it runs on.
//
// This is the ground floor: every layer may include it, and it includes only the other
// records of state/ and the system interface.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/System.h"
#include "state/FrontEnd.h"
#include "state/LineFacts.h"
#include "state/Operand.h"
#include "state/ScanMemo.h"
#include "state/StoredLines.h"
#include "state/VarTable.h"

namespace state {

inline constexpr int kBlockRecords = 101;
inline constexpr int kLabelRecords = 101;
inline constexpr int kListSlots = 101;
// The longest text the interpreter holds (platform/System.h).
using platform::kTextLimit;
// MODUL calls nest at most this deep (a module that includes itself would never end).
inline constexpr int kMaxModuleDepth = 64;

// Block states.
inline constexpr std::string_view kProgram = "PR";
inline constexpr std::string_view kIfTrue = "IF+";
inline constexpr std::string_view kIfFalse = "IF-";
inline constexpr std::string_view kLoopRunning = "DO+";
inline constexpr std::string_view kLoopEnded = "DO-";

// The same states as codes, in the order of kBlockStateTexts; Free is the empty text.
enum class BlockState : std::uint8_t { Free, Program, IfTrue, IfFalse, LoopRunning, LoopEnded };
inline constexpr std::array<std::string_view, 6> kBlockStateTexts = {
    "", kProgram, kIfTrue, kIfFalse, kLoopRunning, kLoopEnded};

// One open block: program, IF block or DO loop. All fields the language knows are text;
// StartLine, Limit and Counter hold decimal numbers. Each has its number beside it, written
// together with the text by the methods below (and by runner/Blocks.h), so that a pass of a
// loop reads numbers; a record is changed through them only.
struct BlockRecord {
    std::string State;
    std::string StartLine;
    std::string Limit;
    std::string Counter;
    BlockState Code = BlockState::Free;  // State
    int Start = 0;                       // StartLine
    double LimitNumber = 0;              // Limit, when it is not empty
    double CounterNumber = 0;            // Counter

    void SetState(BlockState code) {
        Code = code;
        State.assign(kBlockStateTexts[static_cast<std::size_t>(code)]);
    }
    void Clear() {
        State.clear(), StartLine.clear(), Limit.clear(), Counter.clear();
        Code = BlockState::Free, Start = 0, LimitNumber = 0, CounterNumber = 0;
    }
};

// A label met so far (or awaited by a forward GO) and the index of the line after it.
struct LabelRecord {
    std::string Name;
    std::string Line;
    int LineIndex = -1;  // Line as a number; -1 while Line is empty
};

// How script files, module files and standard input are decoded into code page 1251.
enum class SourceEncoding { Auto, Utf8, Cp1251 };

// A module file as MODUL last read it: its bytes, and the text they decode to. The file is
// read on every MODUL unless its stamp says it is unchanged; when its bytes are the same, so
// is its text.
struct KeptModule {
    std::string Path;
    std::string Bytes;
    SourceEncoding Encoding = SourceEncoding::Auto;
    std::string File;     // the path as error reports name it (UTF-8)
    std::string Content;  // decoded, with CR LF line ends
    // The file's stamp taken before its bytes were read, when the system gave one that
    // matches them: while the file has that stamp it holds those bytes.
    std::optional<platform::FileStamp> Stamp;
};

// How an interpreter runs, chosen by whoever makes it and fixed for its life.
struct Configuration {
    // What a line or a text became is kept and reused: a stored line's facts, compiled forms
    // (in the line or in the memo keyed by the text) and the rows they found, the number form,
    // forms carried over to new digits and the numbers kept beside texts. Off, every line and
    // text is read and compiled afresh each time: the reference the kept forms are compared
    // with.
    bool Caches = true;
};

struct Interpreter {
    Interpreter(FrontEnd& front, platform::System& system, Configuration config = {})
        : Front(front), System(system), Config(config) {
        BlockStack[0].SetState(BlockState::Program);
    }
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    FrontEnd& Front;
    platform::System& System;
    const Configuration Config;

    // Registers.
    int ScanPos = 0;         // position register of ScanToken; argument cursor
    std::string ResultText;  // result of the last statement, expression or built-in
    // ResultText is data (text/DataText.h): a group puts it into the statement as a data
    // literal, never as code, and it leaves the interpreter as the characters it stands for.
    bool ResultData = false;
    bool EchoRequested = false;
    bool BuiltinHandled = false;

    state::VarTable VarTable;

    // Program buffer and replay.
    std::array<BlockRecord, kBlockRecords> BlockStack;
    // Each stored line: cleaned, as written, its origin and its facts (state/StoredLines.h).
    StoredLines ProgramLines;
    // The stored lines whose RunLine has not returned yet (a module runs from a control line):
    // they are never let go of.
    std::vector<int> RunningLines;
    // LineCount when the runner last let go of the lines no jump can reach.
    int LinesReleasedAt = 0;
    int ProgramCounter = 0;
    int LineCount = 0;
    bool CaughtUp = false;
    std::string CurrentLine;
    std::array<LabelRecord, kLabelRecords> LabelTable;
    std::string PendingLabel;
    // Where the facts of stored lines run lately are, by line index modulo their number: a
    // pass of a loop finds its lines' facts here instead of in the program buffer. Emptied
    // whenever the buffer lets go of lines (their facts' places are then used again).
    struct FactsHint {
        std::size_t Line = static_cast<std::size_t>(-1);
        LineFacts* Facts = nullptr;
    };
    std::array<FactsHint, 64> FactsHints{};

    // Evaluator: pending list assignment and the assignment target row.
    std::array<std::string, kListSlots> ListNames;
    std::array<std::string, kListSlots> ListValues;
    std::array<bool, kListSlots> ListData{};  // each value slot: is its value data
    int ListCount = 0;
    bool ListsWritten = false;  // some slot may be non-empty: the next evaluation empties them
    int AssignRow = 0;
    // The evaluator's operand and operator tables, kept between calls only so that their
    // storage is reused; every evaluation starts them empty.
    std::vector<Operand> Operands;
    std::vector<Operator> Operators;
    std::vector<int> ReduceLinks;  // the reduction's chain of operand slots
    // A text has been refused for its length since the variables were last reset: later
    // refusals print nothing (values/TextLimit.h).
    bool TextLimitReported = false;
    // Expression texts scanned before, replayed instead of scanned again.
    state::ScanMemo ScanMemo;
    // Built-in statements run lately by their text alone (not a stored line's), with their looks
    // and argument lists, so that one met again on every pass of a loop is not read again.
    std::array<KeptBuiltin, 4> KeptBuiltins;
    std::size_t NextKeptBuiltin = 0;

    // The one data file of OPEN, APPEND and SAVE until CLOSE; empty when none is open.
    std::unique_ptr<platform::DataFile> DataFile;
    // The rest of a data-file line that READ gave only the first part of (a part whose data
    // would not fit the text limit in a statement); the next READ gives it first.
    std::optional<std::string> DataLineRest;

    // Front-end bookkeeping: the script being run, where the current line came from (stored
    // with the line, so that errors in replayed lines name their own place; the line being run
    // is ActiveLine below).
    std::string ScriptPath;  // code page 1251, as handed to the file system
    SourceEncoding Encoding = SourceEncoding::Auto;
    Origin CurrentOrigin;
    // For error reports: the index of the stored line being run (-1 before any), and the last
    // statement the expression scanner rejected with the position its error names (0: none
    // since the line began).
    int ActiveLine = -1;
    std::string FailedStatement;
    int FailedPosition = 0;
    int ModuleDepth = 0;
    // The module files read last (runner/Control.cpp), a few small ones.
    std::vector<std::shared_ptr<const KeptModule>> KeptModules;
};

// Index of the first block record whose State is empty (101 when all are in use).
inline int FirstFreeBlock(const Interpreter& in) {
    for (int i = 0; i < kBlockRecords; ++i)
        if (in.BlockStack[i].State.empty()) return i;
    return kBlockRecords;
}

}  // namespace state
