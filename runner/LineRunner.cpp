// RunLine: cleaning, the program buffer and replay, block ends, labels and statements.
#include <string>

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

// An empty line or a comment ("! " at its start) is ignored entirely.
bool IsIgnored(std::string_view cleaned) {
    return cleaned.empty() || (cleaned.size() >= 2 && cleaned[0] == '!' && cleaned[1] == ' ');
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

std::string_view FirstWord(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    return line.substr(i, j - i);
}

char FirstNonBlank(std::string_view line) {
    for (char c : line)
        if (c != ' ') return c;
    return '\0';
}

// "." on the innermost block: close it, or jump back to the DO line of a running loop.
void EndBlock(Interpreter& in, BlockRecord& block) {
    if (block.State == kLoopRunning) {
        const double target = values::TextToNumber(block.StartLine);
        in.ProgramCounter = target < 0              ? 0
                            : target > in.LineCount ? in.LineCount
                                                    : static_cast<int>(target);
        return;
    }
    if (!block.State.empty()) block.Clear();
}

void RegisterLabel(Interpreter& in, std::string_view line) {
    int start = 1, scanPos = 0;
    const std::string name = text::ScanToken(line, start, "#", " ", scanPos);
    const std::string here = values::NumberToText(in.ProgramCounter);
    bool matched = false;
    int free = 0;
    for (; free < kLabelRecords && !in.LabelTable[free].Name.empty(); ++free) {
        if (in.LabelTable[free].Name == name) {
            in.LabelTable[free].Line = here;
            in.PendingLabel.clear();
            matched = true;
        }
    }
    if (matched) return;
    if (free == kLabelRecords) {
        PrintError(in, "! Слишком много меток!"_cp);
        return;
    }
    in.LabelTable[free] = {name, here};
}

}  // namespace

bool IsIgnoredLine(std::string_view line) {
    return IsIgnored(WithoutTabs(line));
}

void RunLine(Interpreter& in) {
    std::string line = WithoutTabs(in.CurrentLine);
    if (IsIgnored(line)) return;
    in.FailedPosition = 0;

    in.ActiveLine = in.ProgramCounter;
    if (in.ProgramCounter == in.LineCount) {
        line = CleanLine(std::move(line));
        in.ProgramLines.push_back(line);
        in.LineOrigins.push_back(in.CurrentOrigin);
        in.WrittenLines.push_back(in.CurrentLine);
        in.ActiveOrigin = in.CurrentOrigin;
        in.CaughtUp = true;
        ++in.ProgramCounter;
        ++in.LineCount;
    } else {
        // Stored lines are already clean: the typed line is dropped unseen.
        line = in.ProgramLines[static_cast<std::size_t>(in.ProgramCounter)];
        in.ActiveOrigin = in.LineOrigins[static_cast<std::size_t>(in.ProgramCounter)];
        in.CaughtUp = false;
        ++in.ProgramCounter;
    }

    int index = FirstFreeBlock(in);
    if (index == 0) index = 1;
    BlockRecord& innermost = in.BlockStack[static_cast<std::size_t>(index - 1)];

    if (FirstWord(line) == ".") {
        EndBlock(in, innermost);
        return;
    }
    const char first = FirstNonBlank(line);
    if (!in.PendingLabel.empty() && first != '#') return;
    if (first == ':') {
        RunControl(in, line, index);
        return;
    }
    if (first == '#') {
        RegisterLabel(in, line);
        return;
    }
    const std::string& state = innermost.State;
    if (state == kProgram || state == kIfTrue || state == kLoopRunning) RunStatement(in, line);
}

}  // namespace runner
