// SPDX-License-Identifier: Apache-2.0
// The block and label records as the runner reads and writes them. Every text field the
// language knows keeps its number or code beside it (state/Interpreter.h): these functions
// write both, and read the number, or, with the caches off, the text, as the language reads
// it, so that the texts stay the reference the numbers are compared with.
#pragma once

#include <string>
#include <string_view>

#include "runner/Runner.h"

namespace runner {

using state::BlockState;

// The state as its text says (the caches off), else as its code says.
BlockState StateFromText(const BlockRecord& block);
inline BlockState StateOf(const Interpreter& in, const BlockRecord& block) {
    return in.Config.Caches ? block.Code : StateFromText(block);
}

// True in the states in which the innermost block lets statements run.
inline bool RunsStatements(BlockState state) {
    return state == BlockState::Program || state == BlockState::IfTrue ||
           state == BlockState::LoopRunning;
}

// StartLine of a running loop, within 0 to LineCount.
int LoopStartOf(const Interpreter& in, const BlockRecord& block);
double LimitOf(const Interpreter& in, const BlockRecord& block);
double CounterOf(const Interpreter& in, const BlockRecord& block);
void SetCounter(BlockRecord& block, double counter);

// A new record: a state with every other field empty, or a running loop from the DO line
// `startLine` with the limit text `limit` (empty: none) and the counter "0".
void OpenRecord(BlockRecord& block, BlockState state);
void OpenLoopRecord(BlockRecord& block, int startLine, std::string_view limit);

// The label record named `name`, or -1; then `free` is the first record with an empty name
// (kLabelRecords when the table is full). Names are never written twice.
int FindLabel(const Interpreter& in, std::string_view name, int& free);
// Line of a label record as a line index within 0 to LineCount, -1 while it is empty.
int LabelLineOf(const Interpreter& in, const LabelRecord& label);
void SetLabelLine(const Interpreter& in, LabelRecord& label, int line);

}  // namespace runner
