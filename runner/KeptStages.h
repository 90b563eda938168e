// SPDX-License-Identifier: Apache-2.0
// The stages of a stored statement (state/LineFacts.h), compiled in turn: each stage's text is
// read once, and each of the last few results of its group keeps the stage it left, so that a
// result met before leads to a stage read before. A result that differs from a kept one only in
// a run of digits (a counter, an index) takes that one's stages over, their texts and scans
// carried to the new digits, instead of being kept beside it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runner/GroupScan.h"
#include "state/LineFacts.h"

namespace runner {

// The results a stage keeps; a longer result than kKeptResult is never kept (the line would
// hold its text for as long as it is stored). A stage with a group is kept up to kKeptText
// characters (well within the scan's reach of 1000, so that new digits never change which
// group it finds), a stage without one up to kKeptStatement; a statement keeps kKeptStages
// stages in all.
inline constexpr std::size_t kKeptResults = 2;
// Short results (a character, a flag, a word) may keep more: a pass over a text meets each of
// its letters again and again.
inline constexpr std::size_t kShortResult = 16;
inline constexpr std::size_t kKeptShortResults = 12;
inline constexpr std::size_t kKeptResult = 1024;
inline constexpr std::size_t kKeptText = 960;
inline constexpr std::size_t kKeptStatement = 4096;
inline constexpr std::size_t kKeptStages = 24;

// The first stage of a statement line; Loose when the line is too long for stages to be kept.
state::KeptStatement ReadKeptStatement(std::string_view text);

// Where the group of a stage leads with one result.
struct FollowedStage {
    GroupScan::Outcome Outcome = GroupScan::Outcome::Replaced;
    // The stage the result left, when it is kept (a Stuck outcome leaves a stage without a
    // group: the text as it then stands); otherwise Text is that text. Neither is set when the
    // outcome is TooLong.
    state::StatementStage* Next = nullptr;
    std::string Text;
};

// The stage the group of `stage` leaves with `result` (as it goes into the text): a kept one
// when the result is one of the last few, one carried over from a kept result that differs in
// a run of digits, or one read now (and kept, while the statement may keep more).
FollowedStage FollowStage(state::KeptStatement& statement, state::StatementStage& stage,
                          std::string_view result);

}  // namespace runner
