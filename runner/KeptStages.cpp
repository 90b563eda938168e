// SPDX-License-Identifier: Apache-2.0
#include "runner/KeptStages.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <optional>
#include <utility>

#include "platform/System.h"
#include "runner/LineCache.h"
#include "text/Primitives.h"
#include "values/Expression.h"

namespace runner {
namespace {

using state::StageResult;
using state::StatementStage;

// What a scan that never writes the position register leaves in it.
constexpr int kUnwritten = INT_MIN;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Read a character at a time: results are mostly short.
bool HasBracket(std::string_view text) {
    for (const char c : text)
        if (c == '(' || c == ')') return true;
    return false;
}

// Digits written over digits: in place when the run keeps its length, as a counter mostly does.
void WriteDigits(std::string& text, std::size_t at, std::size_t oldLength,
                 std::string_view digits) {
    if (digits.size() == oldLength)
        std::copy(digits.begin(), digits.end(), text.begin() + static_cast<std::ptrdiff_t>(at));
    else
        text.replace(at, oldLength, digits);
}

std::size_t LeadingBlanks(std::string_view text) {
    return static_cast<std::size_t>(text::TrimBlanks(text).data() - text.data());
}

// Stage becomes the stage of text: a statement evaluated as it stands (no "(" left, or
// `asItStands`), or the group the loop takes next; false when the text is too long to keep.
// The storage of what stage held is used again.
bool ReadStageInto(StatementStage& stage, std::string_view text, bool asItStands) {
    stage.Met = false;
    stage.Results.clear();
    if (asItStands || text.find('(') == std::string_view::npos) {
        if (text.size() > kKeptStatement) return false;
        stage.Grouped = false;
        stage.Text.clear();
        ReadFlatStatementInto(stage.Statement, text);
        stage.Lead = LeadingBlanks(text);
        return true;
    }
    if (text.size() > kKeptText) return false;
    GroupScan scan{std::string(text)};
    int scanPos = kUnwritten;
    const std::string_view group = scan.Next(scanPos);
    stage.Grouped = true;
    ReadFlatStatementInto(stage.Statement, group);
    stage.WritesScanPos = scanPos != kUnwritten;
    stage.ScanPos = scanPos;
    stage.Text.assign(text);
    stage.Movable = false;
    if (!scan.FoundByPlainRules()) {
        stage.Open = scan.GroupBegin() - 1;
        stage.Close = scan.GroupBegin() + group.size();
        const std::string_view whole =
            std::string_view(stage.Text).substr(stage.Open, group.size() + 2);
        stage.Movable = stage.Text.find(whole, stage.Close + 1) == std::string::npos;
    }
    return true;
}

std::size_t CountStages(const StatementStage& stage) {
    std::size_t count = 1;
    for (const StageResult& result : stage.Results)
        if (result.Next) count += CountStages(*result.Next);
    return count;
}

// Drops the results of stage for which `drop` holds, with the stages they keep.
template <class Drop>
void DropResults(state::KeptStatement& statement, StatementStage& stage, Drop drop) {
    auto& results = stage.Results;
    for (auto it = results.begin(); it != results.end();) {
        if (!drop(*it)) {
            ++it;
            continue;
        }
        if (it->Next) statement.Stages -= CountStages(*it->Next);
        it = results.erase(it);
    }
}

// Where two results differ when they differ only in one run of digits: from `at`, `oldLength`
// digits of the old one are `digits` in the new one, both runs not empty.
struct DigitChange {
    std::size_t at = 0;
    std::size_t oldLength = 0;
    std::string_view digits;
};

std::optional<DigitChange> DigitsChanged(std::string_view old, std::string_view now) {
    std::size_t front = 0;
    while (front < old.size() && front < now.size() && old[front] == now[front]) ++front;
    std::size_t back = 0;
    while (back < old.size() - front && back < now.size() - front &&
           old[old.size() - 1 - back] == now[now.size() - 1 - back])
        ++back;
    // A run that only grew or shrank: one of its digits on either side goes with it.
    if (front + back == old.size() || front + back == now.size()) {
        if (front > 0 && IsDigit(old[front - 1]))
            --front;
        else if (back > 0 && IsDigit(old[old.size() - back]))
            --back;
        else
            return std::nullopt;
    }
    const std::string_view oldRun = old.substr(front, old.size() - front - back);
    const std::string_view newRun = now.substr(front, now.size() - front - back);
    if (oldRun.empty() || newRun.empty() || !std::all_of(oldRun.begin(), oldRun.end(), IsDigit) ||
        !std::all_of(newRun.begin(), newRun.end(), IsDigit))
        return std::nullopt;
    return DigitChange{front, oldRun.size(), newRun};
}

// A flat statement whose text has `digits` for the `oldLength` digits at `at`: its shaped text,
// its built-in look when the digits come after the keyword, its scan carried over (or recorded
// again at its next evaluation).
void CarryFlat(state::FlatStatement& f, std::size_t at, std::size_t oldLength,
               std::string_view digits) {
    const std::size_t comma = f.MaybeBuiltin ? f.Shaped.find(',', f.Echo ? 1 : 0) : 0;
    WriteDigits(f.Shaped, at, oldLength, digits);
    // The keyword's row stays; the argument list was cut from the old digits.
    if (comma >= at)
        f.Builtin.reset();
    else if (f.Builtin)
        f.Builtin->Arguments.reset();
    if (!values::CarryScanOver(f.Scan, f.Shaped, at, oldLength, digits.size())) f.Scan = {};
}

// Stage, kept for a text, made the stage of the same text with `digits` for the `oldLength`
// digits at `at`, with the stages its results keep. False when it cannot be: the caller lets
// go of it.
//
// The digits came from a result without brackets, put where a group was; the group after it
// is the innermost one before the first ")" after a "(", so the digits are either before the
// group (which moves, with the texts its results left) or inside it (which changes, while the
// texts its results left hold none of it).
bool CarryStage(state::KeptStatement& statement, StatementStage& s, std::size_t at,
                std::size_t oldLength, std::string_view digits) {
    const std::size_t newLength = digits.size();
    if (!s.Grouped) {
        if (at < s.Lead || at - s.Lead + oldLength >= s.Statement.Shaped.size()) return false;
        CarryFlat(s.Statement, at - s.Lead, oldLength, digits);
        return true;
    }
    if (!s.Movable || s.Text.size() - oldLength + newLength > kKeptText) return false;
    const bool before = at + oldLength <= s.Open;
    if (!before && (at <= s.Open || at + oldLength > s.Close)) return false;
    const std::size_t groupLead =
        LeadingBlanks(std::string_view(s.Text).substr(s.Open + 1, s.Close - s.Open - 1));
    const std::size_t oldClose = s.Close;
    WriteDigits(s.Text, at, oldLength, digits);
    if (before) s.Open = s.Open + newLength - oldLength;
    s.Close = s.Close + newLength - oldLength;
    if (s.WritesScanPos && s.ScanPos == static_cast<int>(oldClose) + 1)
        s.ScanPos = static_cast<int>(s.Close) + 1;
    if (before) {
        DropResults(statement, s, [&](const StageResult& r) {
            return !r.Next || !CarryStage(statement, *r.Next, at, oldLength, digits);
        });
        return true;
    }
    // The new group must still be the only copy of itself.
    const std::string whole = s.Text.substr(s.Open, s.Close - s.Open + 1);
    const std::size_t inGroup = at - s.Open - 1;
    if (inGroup < groupLead || s.Text.find(whole, s.Close + 1) != std::string::npos) return false;
    CarryFlat(s.Statement, inGroup - groupLead, oldLength, digits);
    // Whether a result brings the group back depends on the group.
    DropResults(statement, s, [](const StageResult& r) { return !r.Carries; });
    return true;
}

// Marks a result as the one used last.
StageResult& Used(state::KeptStatement& statement, StageResult& result) {
    result.Used = ++statement.Uses;
    return result;
}

// The result used longest ago.
std::size_t LeastRecentlyUsed(const std::vector<StageResult>& results) {
    std::size_t oldest = 0;
    for (std::size_t i = 1; i < results.size(); ++i)
        if (results[i].Used < results[oldest].Used) oldest = i;
    return oldest;
}

// A kept result that differs from `result` only in a run of digits, carried over to it: the
// least recently used such result, once the stage keeps as many results as it may.
StageResult* CarryResult(state::KeptStatement& statement, StatementStage& stage,
                         std::string_view result) {
    auto& results = stage.Results;
    if (results.size() < kKeptResults || HasBracket(result)) return nullptr;
    // Oldest first.
    std::array<std::size_t, kKeptResults> order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return results[a].Used < results[b].Used; });
    for (const std::size_t i : order) {
        StageResult& kept = results[i];
        if (!kept.Next || !kept.Carries) continue;
        const auto change = DigitsChanged(kept.Result, result);
        if (!change) continue;
        if (!CarryStage(statement, *kept.Next, stage.Open + change->at, change->oldLength,
                        change->digits)) {
            statement.Stages -= CountStages(*kept.Next);
            results.erase(results.begin() + static_cast<std::ptrdiff_t>(i));
            return nullptr;
        }
        kept.Result.assign(result);
        return &Used(statement, kept);
    }
    return nullptr;
}

}  // namespace

state::KeptStatement ReadKeptStatement(std::string_view text) {
    state::KeptStatement statement;
    if (!ReadStageInto(statement.First, text, false)) {
        if (text.find('(') != std::string_view::npos)
            statement.Loose = true;
        else
            ReadFlatStatementInto(statement.First.Statement, text);  // flat: kept at any length
    }
    // A line runs again: its first stage keeps its scans from the start.
    statement.First.Met = true;
    return statement;
}

FollowedStage FollowStage(state::KeptStatement& statement, StatementStage& stage,
                          std::string_view result) {
    auto& results = stage.Results;
    for (StageResult& kept : results) {
        if (kept.Result != result) continue;
        Used(statement, kept);
        return {kept.Stuck ? GroupScan::Outcome::Stuck : GroupScan::Outcome::Replaced,
                kept.Next.get(),
                {}};
    }
    const bool plain = !HasBracket(result);
    if (stage.Movable && plain && result.size() <= kKeptResult)
        if (StageResult* carried = CarryResult(statement, stage, result))
            return {GroupScan::Outcome::Replaced, carried->Next.get(), {}};
    FollowedStage followed;
    if (stage.Movable && plain) {
        // The one copy of the group, replaced as the group loop replaces it.
        const std::size_t after = stage.Text.size() - stage.Close - 1;
        if (stage.Open + result.size() + after > platform::kTextLimit) {
            followed.Outcome = GroupScan::Outcome::TooLong;
            return followed;
        }
        followed.Text.reserve(stage.Open + result.size() + after);
        followed.Text.append(stage.Text, 0, stage.Open)
            .append(result)
            .append(stage.Text, stage.Close + 1, after);
    } else {
        // Read now, by the group loop's own pass over the stage's text.
        GroupScan scan{stage.Text};
        int unused = 0;
        scan.Next(unused);
        followed.Outcome = scan.Replace(result, platform::kTextLimit);
        if (followed.Outcome == GroupScan::Outcome::TooLong) return followed;
        followed.Text = scan.Take();
    }
    const bool stuck = followed.Outcome == GroupScan::Outcome::Stuck;
    if (result.size() > kKeptResult) return followed;
    const std::size_t most = result.size() <= kShortResult ? kKeptShortResults : kKeptResults;
    std::unique_ptr<StatementStage> next;
    if (results.size() >= most) {
        // The result met longest ago gives way, and its stage's storage is used again.
        const std::size_t oldest = LeastRecentlyUsed(results);
        next = std::move(results[oldest].Next);
        if (next) statement.Stages -= CountStages(*next);
        results.erase(results.begin() + static_cast<std::ptrdiff_t>(oldest));
    } else if (statement.Stages >= kKeptStages) {
        return followed;
    }
    if (!next) next = std::make_unique<StatementStage>();
    if (!ReadStageInto(*next, followed.Text, stuck)) return followed;
    results.push_back({std::string(result), std::move(next), stuck, !stuck && plain, 0});
    ++statement.Stages;
    followed.Next = Used(statement, results.back()).Next.get();
    return followed;
}

}  // namespace runner
