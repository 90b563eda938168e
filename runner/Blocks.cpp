// SPDX-License-Identifier: Apache-2.0
#include "runner/Blocks.h"

#include <cmath>

#include "values/Numbers.h"

namespace runner {
namespace {

// A line index read from its text, within 0 to LineCount.
int LineWithin(const Interpreter& in, double line) {
    return line < 0 ? 0 : line > in.LineCount ? in.LineCount : static_cast<int>(line);
}

// Whole numbers below this are written as plain digits and read back as the same number.
constexpr double kExactWhole = 1e15;

}  // namespace

BlockState StateFromText(const BlockRecord& block) {
    for (std::size_t code = 0; code < state::kBlockStateTexts.size(); ++code)
        if (block.State == state::kBlockStateTexts[code]) return static_cast<BlockState>(code);
    return BlockState::Free;
}

int LoopStartOf(const Interpreter& in, const BlockRecord& block) {
    return LineWithin(in, in.Config.Caches ? block.Start : values::TextToNumber(block.StartLine));
}

double LimitOf(const Interpreter& in, const BlockRecord& block) {
    return in.Config.Caches ? block.LimitNumber : values::TextToNumber(block.Limit);
}

double CounterOf(const Interpreter& in, const BlockRecord& block) {
    return in.Config.Caches ? block.CounterNumber : values::TextToNumber(block.Counter);
}

void SetCounter(BlockRecord& block, double counter) {
    block.Counter = values::NumberToText(counter);
    block.CounterNumber = counter == std::trunc(counter) && std::fabs(counter) < kExactWhole
                              ? counter
                              : values::TextToNumber(block.Counter);
}

void OpenRecord(BlockRecord& block, BlockState state) {
    block.Clear();
    block.SetState(state);
}

void OpenLoopRecord(BlockRecord& block, int startLine, std::string_view limit) {
    block.SetState(BlockState::LoopRunning);
    block.StartLine = values::NumberToText(startLine);
    block.Start = startLine;
    block.Limit.assign(limit);
    block.LimitNumber = limit.empty() ? 0 : values::TextToNumber(limit);
    block.Counter.assign("0");
    block.CounterNumber = 0;
}

int FindLabel(const Interpreter& in, std::string_view name, int& free) {
    for (free = 0; free < kLabelRecords && !in.LabelTable[free].Name.empty(); ++free)
        if (in.LabelTable[free].Name == name) return free;
    return -1;
}

int LabelLineOf(const Interpreter& in, const LabelRecord& label) {
    if (in.Config.Caches) return label.LineIndex < 0 ? -1 : LineWithin(in, label.LineIndex);
    return label.Line.empty() ? -1 : LineWithin(in, values::TextToNumber(label.Line));
}

void SetLabelLine(const Interpreter& in, LabelRecord& label, int line) {
    // The text changes only with the number; without the caches it is written every time.
    if (in.Config.Caches && label.LineIndex == line) return;
    label.Line = values::NumberToText(line);
    label.LineIndex = line;
}

}  // namespace runner
