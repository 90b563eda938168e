// SPDX-License-Identifier: Apache-2.0
// RunLine: cleaning, the program buffer and replay, block ends, labels and statements.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "runner/Blocks.h"
#include "runner/LineCache.h"
#include "runner/Runner.h"
#include "text/CodePage.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Numbers.h"

namespace runner {
namespace {

using text::operator""_cp;

// Tabs removed, then blanks trimmed.
std::string WithoutTabs(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line)
        if (c != '\t') out += c;
    return std::string(text::TrimBlanks(out));
}

// Removes "{...}" groups. A group whose text cannot be found (an unmatched "{", or one more
// than a thousand characters into the line) ends the removal and stays in the line.
void RemoveInlineComments(std::string& line) {
    for (;;) {
        const auto open = line.find('{');
        if (open == std::string::npos || line.find('}', open + 1) == std::string::npos) return;
        int start = 1, scanPos = 0;
        const std::string group = text::ScanToken(line, start, "{", "}", scanPos);
        const std::string before = line;
        text::ReplaceAllInPlace(line, "{" + group + "}", "");
        if (line == before) return;
    }
}

// Steps 3 to 6 of the line format: literals protected, comments removed, CR LF to a blank.
std::string CleanLine(std::string line) {
    line = text::ProtectLiterals(line);
    text::ReplaceAllInPlace(line, "{}", "");
    RemoveInlineComments(line);
    text::ReplaceAllInPlace(line, "\r\n", " ");
    return line;
}

// "." on the innermost block: close it, or jump back to the DO line of a running loop.
void EndBlock(Interpreter& in, BlockRecord& block) {
    switch (StateOf(in, block)) {
        case BlockState::LoopRunning:
            in.ProgramCounter = LoopStartOf(in, block);
            return;
        case BlockState::Free:
            return;
        default:
            block.Clear();
    }
}

void RegisterLabel(Interpreter& in, const std::string& name) {
    int free = 0;
    const int found = FindLabel(in, name, free);
    if (found >= 0) {
        SetLabelLine(in, in.LabelTable[found], in.ProgramCounter);
        in.PendingLabel.clear();
        return;
    }
    if (free == kLabelRecords) {
        PrintError(in, "! Слишком много меток!"_cp);
        return;
    }
    in.LabelTable[free].Name = name;
    SetLabelLine(in, in.LabelTable[free], in.ProgramCounter);
}

}  // namespace

bool IsIgnoredLine(std::string_view line) {
    // Without its tabs and outer blanks the line is empty or begins with "! ". Read in place:
    // the runner asks this of the current line on every replayed pass, and mostly the first
    // character tells.
    if (line.empty()) return true;
    if (line[0] != ' ' && line[0] != '\t' && line[0] != '!') return false;
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) return true;
    if (line[i] != '!') return false;
    ++i;
    while (i < line.size() && line[i] == '\t') ++i;
    if (i == line.size() || line[i] != ' ') return false;
    // The blank must not be trimmed away: something other than blanks must follow it.
    for (++i; i < line.size(); ++i)
        if (line[i] != ' ' && line[i] != '\t') return true;
    return false;
}

namespace {

// How many lines are stored between two looks for lines no jump can reach.
constexpr int kReleaseEvery = 4096;

// The first stored line a replay can still reach: the line after a label, the DO line of a
// block, the next line to run. Jumps go nowhere else, so the lines before it are never run
// again; those whose RunLine has not returned yet (a module runs from them) stay while they
// run.
std::size_t FirstReachableLine(const Interpreter& in) {
    int first = in.ProgramCounter;
    auto lower = [&](const std::string& number) {
        if (number.empty()) return;
        const double line = values::TextToNumber(number);
        first = line < first ? (line < 0 ? 0 : static_cast<int>(line)) : first;
    };
    for (const LabelRecord& label : in.LabelTable)
        if (!label.Name.empty()) lower(label.Line);
    for (const BlockRecord& block : in.BlockStack)
        if (!block.State.empty()) lower(block.StartLine);
    return static_cast<std::size_t>(first);
}

// Lets go of the stored lines no jump can reach, every few thousand lines stored: a script of
// modules that run without end, or a long typed session, then keeps a bounded buffer.
void ReleaseUnreachableLines(Interpreter& in) {
    if (in.LineCount - in.LinesReleasedAt < kReleaseEvery) return;
    in.LinesReleasedAt = in.LineCount;
    in.ProgramLines.LetGoBefore(FirstReachableLine(in), in.RunningLines);
    in.FactsHints.fill({});
}

// StoredLineFacts, through the hints of the lines run lately.
state::LineFacts& FactsToReplay(Interpreter& in, std::size_t at) {
    Interpreter::FactsHint& hint = in.FactsHints[at % in.FactsHints.size()];
    if (hint.Line == at) return *hint.Facts;
    state::LineFacts& facts = StoredLineFacts(in, at);
    hint = {at, &facts};
    return facts;
}

// Stores CurrentLine as the next line; nothing is stored when memory runs out.
void StoreCurrentLine(Interpreter& in) {
    in.ProgramLines.Add(CleanLine(WithoutTabs(in.CurrentLine)), in.CurrentLine, in.CurrentOrigin);
    in.CaughtUp = true;
    ++in.ProgramCounter;
    ++in.LineCount;
}

// The stored line `at` runs by its facts.
void RunStoredLine(Interpreter& in, std::size_t at, state::LineFacts& facts) {
    int index = FirstFreeBlock(in);
    if (index == 0) index = 1;
    BlockRecord& innermost = in.BlockStack[static_cast<std::size_t>(index - 1)];

    if (facts.Kind == state::LineKind::BlockEnd) {
        EndBlock(in, innermost);
        return;
    }
    if (!in.PendingLabel.empty() && facts.Kind != state::LineKind::Label) return;
    switch (facts.Kind) {
        case state::LineKind::Control:
            RunControlLine(in, facts.Control, index);
            return;
        case state::LineKind::Label:
            RegisterLabel(in, facts.Label);
            return;
        default:
            break;
    }
    if (!RunsStatements(StateOf(in, innermost))) return;
    // Nobody reads a replayed line's result.
    RunStoredStatement(in, facts.Statement, at,
                       in.CaughtUp ? values::ResultUse::Read : values::ResultUse::Unread);
}

// A line runs under this mark: the lines a module runs from a control line cannot take that
// line's text or facts away.
struct RunningMark {
    std::vector<int>& lines;
    RunningMark(std::vector<int>& running, int at) : lines(running) { lines.push_back(at); }
    ~RunningMark() { lines.pop_back(); }
};

void RunLineIn(Interpreter& in) {
    in.ActiveLine = in.ProgramCounter;
    const int at = in.ProgramCounter;
    in.RunningLines.reserve(in.RunningLines.size() + 1);
    if (in.ProgramCounter == in.LineCount) {
        StoreCurrentLine(in);
        const RunningMark running(in.RunningLines, at);
        // A line's first run reads its facts for that run only.
        state::LineFacts facts = ReadLineFacts(in.ProgramLines[static_cast<std::size_t>(at)]);
        RunStoredLine(in, static_cast<std::size_t>(at), facts);
        ReleaseUnreachableLines(in);
        return;
    }
    // Stored lines are already clean: the typed line is dropped unseen.
    in.CaughtUp = false;
    ++in.ProgramCounter;
    const RunningMark running(in.RunningLines, at);
    if (!in.Config.Caches) {
        // Without the caches a line is read afresh on every run, and statements run by the
        // general path.
        state::LineFacts facts = ReadLineFacts(in.ProgramLines[static_cast<std::size_t>(at)]);
        RunStoredLine(in, static_cast<std::size_t>(at), facts);
        return;
    }
    RunStoredLine(in, static_cast<std::size_t>(at),
                  FactsToReplay(in, static_cast<std::size_t>(at)));
}

}  // namespace

void RunLine(Interpreter& in) {
    if (IsIgnoredLine(in.CurrentLine)) return;
    in.FailedPosition = 0;
    try {
        RunLineIn(in);
    } catch (const std::bad_alloc&) {
        EndOutOfMemory(in);
    }
}

}  // namespace runner
