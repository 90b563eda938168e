// SPDX-License-Identifier: Apache-2.0
#include "runner/Session.h"

#include <new>
#include <optional>

#include "runner/Runner.h"
#include "runner/Source.h"
#include "text/CodePage.h"
#include "text/DataText.h"
#include "values/Types.h"

namespace runner {

void ResetVariables(Interpreter& in) {
    in.VarTable.Reset();
    in.TextLimitReported = false;
}
namespace {

using text::operator""_cp;

}  // namespace

void RunTypedLine(Interpreter& in, std::string_view line, const state::Origin& origin) {
    try {
        in.CurrentLine.assign(line);
        in.CurrentOrigin = origin;
        RunLine(in);
        FillMissingTypes(in);
    } catch (const std::bad_alloc&) {
        EndOutOfMemory(in);
    }
}

namespace {

ScriptOutcome RunDecodedScript(Interpreter& in, std::string_view content, std::string_view path,
                               const std::string& displayName) {
    in.ScriptPath.assign(path);
    in.CaughtUp = false;
    ResetVariables(in);
    in.BlockStack[0].SetState(state::BlockState::Program);

    std::size_t next = 0;
    int lineNo = 0;
    std::string_view line;
    in.CurrentOrigin = {displayName, 0};
    auto stopped = [&] {
        if (!in.Front.StopRequested()) return false;
        AbandonRun(in);
        return true;
    };
    for (bool more = NextLine(content, next, line); more;) {
        // A pending replay runs on the last line read as its ticket; when that line is one the
        // runner ignores, "." stands in for it so that the replay still moves on.
        const bool reads = in.ProgramCounter == in.LineCount;
        try {
            if (reads) {
                in.CurrentOrigin.Line = ++lineNo;
                in.CurrentLine = line;
            } else if (IsIgnoredLine(in.CurrentLine)) {
                in.CurrentLine = ".";
            }
            RunLine(in);
        } catch (const std::bad_alloc&) {
            // The line could not even be taken in: it ends as a line out of memory does.
            EndOutOfMemory(in);
        }
        if (stopped()) return ScriptOutcome::Stopped;
        if (reads) more = NextLine(content, next, line);
    }
    // Final drain: "." until the runner is caught up. A module run during the drain leaves its
    // last line in CurrentLine; when that is a line the runner ignores (the empty line after a
    // final line end), "." stands in for it again, as above, or the drain would never end.
    in.CurrentLine = ".";
    in.CurrentOrigin = {displayName, lineNo + 1};
    do {
        if (IsIgnoredLine(in.CurrentLine)) in.CurrentLine = ".";
        RunLine(in);
        if (stopped()) return ScriptOutcome::Stopped;
    } while (!in.CaughtUp);
    FillMissingTypes(in);
    return ScriptOutcome::Completed;
}

}  // namespace

ScriptOutcome RunScriptFile(Interpreter& in, std::string_view path,
                            const std::string& displayName) {
    std::optional<std::string> bytes;
    try {
        bytes = in.System.ReadWholeFile(path);
    } catch (const std::bad_alloc&) {
        EndOutOfMemory(in);
        return ScriptOutcome::Completed;
    }
    if (!bytes) return ScriptOutcome::Unreadable;
    return RunScriptText(in, *bytes, path, displayName);
}

ScriptOutcome RunScriptText(Interpreter& in, std::string_view bytes, std::string_view path,
                            const std::string& displayName) {
    // Every line catches its own lack of memory (RunLine); what is left is the decoding and
    // the bookkeeping around the lines.
    try {
        const std::string content = DecodeSource(in.Encoding, bytes);
        return RunDecodedScript(in, content, path, displayName);
    } catch (const std::bad_alloc&) {
        EndOutOfMemory(in);
        return ScriptOutcome::Completed;
    }
}

void FillMissingTypes(Interpreter& in) {
    // Only rows noted since the last time can lack a type code: the cost follows what the line
    // wrote, not the size of the table.
    for (const int row : in.VarTable.TakeMaybeUntyped()) {
        auto& cells = in.VarTable.Row(row);
        if (cells.Type.empty()) cells.Type.assign(values::InferType(cells.Value));
    }
}

std::vector<VariableListRow> VariableListRows(const Interpreter& in) {
    std::vector<VariableListRow> rows;
    const int count = in.VarTable.Count();
    rows.reserve(static_cast<std::size_t>(count));
    for (int row = 1; row <= count; ++row) {
        const auto& cells = in.VarTable.Row(row);
        const std::string_view suffix = cells.Type == state::kInteger  ? " (Integer)"
                                        : cells.Type == state::kFloat  ? " (Float)"
                                        : cells.Type == state::kString ? " (String)"
                                                                       : " (Null)";
        rows.push_back({cells.Name, cells.Value, suffix, cells.Data});
    }
    return rows;
}

std::vector<std::string> VariableListLines(const Interpreter& in) {
    std::vector<std::string> lines;
    for (const VariableListRow& row : VariableListRows(in)) {
        std::string line(row.Name);
        line += " = ";
        // A data text shows as the characters it stands for.
        line += row.Data ? text::RestoreData(row.Value) : std::string(row.Value);
        line += row.Suffix;
        lines.push_back(std::move(line));
    }
    return lines;
}

ConsoleState StateOf(const Interpreter& in) {
    if (in.ProgramCounter != in.LineCount) return ConsoleState::Replaying;
    if (!in.PendingLabel.empty()) return ConsoleState::AwaitingLabel;
    // As RunLine finds the innermost block.
    const int index = state::FirstFreeBlock(in);
    if (index == 0) return ConsoleState::ProgramClosed;
    const std::string& innermost = in.BlockStack[static_cast<std::size_t>(index - 1)].State;
    if (innermost == kProgram || innermost == state::kIfTrue || innermost == state::kLoopRunning)
        return ConsoleState::Ready;
    return ConsoleState::Skipping;
}

void ReturnToTyping(Interpreter& in) {
    // Nothing the stopped run opened may outlive it: a block left on the stack would take the
    // next file's block end back into the old loop.
    in.ProgramCounter = in.LineCount;
    in.CaughtUp = true;
    for (auto& block : in.BlockStack) block.Clear();
    in.BlockStack[0].SetState(state::BlockState::Program);
    in.PendingLabel.clear();
    in.EchoRequested = false;
    if (in.DataFile) in.DataFile->Close();
    in.DataFile.reset();
}

void AbandonRun(Interpreter& in) {
    ReturnToTyping(in);
    PrintError(in, "! Выполнение прервано"_cp);
}

}  // namespace runner
