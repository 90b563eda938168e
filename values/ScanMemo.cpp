// SPDX-License-Identifier: Apache-2.0
#include "values/ScanMemo.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "values/Expression.h"
#include "values/NumberForm.h"
#include "values/Numbers.h"
#include "values/Operators.h"
#include "values/ReduceOrder.h"
#include "values/Types.h"

namespace values {
namespace {

using Kind = state::ScanStep::Kind;

// The row of the step's name: the one found last time while the table's generation is the
// same (rows are only appended in between), otherwise looked up (and created) afresh. A full
// table (row 0) is never remembered, so that its error line is printed again.
int RowOf(Interpreter& in, state::ScanStep& step) {
    const std::uint64_t generation = in.VarTable.Generation();
    if (step.row != 0 && step.generation == generation) return step.row;
    std::string name = step.text;
    const int row = FindOrAddVar(in, name);
    step.row = row;
    step.generation = generation;
    return row;
}

// What the finished scan s recorded, when it can be replayed.
std::unique_ptr<state::ScannedExpression> Recorded(Scan& s) {
    if (!s.recorder || !s.recorder->replayable || s.error) return nullptr;
    auto scanned = std::make_unique<state::ScannedExpression>();
    scanned->steps = std::move(s.recorder->steps);
    for (state::ScanStep& step : scanned->steps)
        if (step.kind == Kind::Literal) step.number.Remember(step.text, TextToNumber(step.text));
    scanned->operators = s.operators;
    scanned->forceAssign = s.ForceAssign;
    scanned->listsWritten = s.in.ListsWritten;
    scanned->numberOperators = NumberFormOperators(*scanned);
    return scanned;
}

// The smallest text worth appending to in place; shorter ones are copied as cheaply.
constexpr std::size_t kAppendInPlaceFrom = 256;

// Loads a variable into operand slot. In "x=x+y", with a long text in x and no reader of the
// result, x's text stays in the table to be appended to there (Scan::AppendRow) instead of
// being copied out and back; a second use of x in the expression takes the copy after all.
void Load(Scan& s, int slot, int row, bool appends) {
    const auto& cells = s.in.VarTable.Row(row);
    Operand& op = s.Op(slot);
    if (row != 0 && row == s.AppendRow) {
        Operand& left = s.Op(0);
        left.Value.assign(cells.Value);
        left.Number = cells.Number;
        left.Data = cells.Data;
        s.AppendRow = 0;
    } else if (appends && slot == 0 && row != 0 && row == s.in.AssignRow &&
               IsStringType(cells.Type) && cells.Value.size() >= kAppendInPlaceFrom &&
               (s.ForceAssign || cells.Name.empty() || cells.Name.front() != '.')) {
        s.AppendRow = row;
        op.Value.clear();
        SetTypeCode(op.Type, cells.Type);
        return;
    }
    op.Value.assign(cells.Value);
    SetTypeCode(op.Type, cells.Type);
    op.Number = cells.Number;
    op.Data = cells.Data;
}

void LoadLiteral(Scan& s, const state::ScanStep& step) {
    Operand& op = s.Op(step.slot);
    op.Value.assign(step.text);
    SetTypeCode(op.Type, step.type);
    op.Number = step.number;
    op.Data = false;  // a data literal is never recorded
}

// A replayed "x=x+y" with a text x may append to x where it stands ("x=x+ " reads x's text
// for its update first).
bool Appends(const Scan& s, const state::ScannedExpression& scanned) {
    const auto& ops = scanned.operators;
    return s.resultUnread && ops.size() >= 2 && ops[1].Code == kAdd &&
           (ops.size() == 2 || ops[2].Code == kNone) && !scanned.steps.empty() &&
           scanned.steps.back().kind != Kind::TrailingUpdate;
}

// ReplayScan of a scan that fits the number form: every lookup first, then the operands are
// either computed on as numbers, the result stored, or loaded for the reduction after all.
bool ReplayNumberForm(Scan& s, state::ScannedExpression& scanned) {
    Interpreter& in = s.in;
    s.ForceAssign = scanned.forceAssign;
    if (scanned.listsWritten) in.ListsWritten = true;
    // Every slot up to the last operator's is filled by a step (NumberFormOperators).
    std::array<double, kNumberFormSlots> numbers;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<int, kNumberFormSlots> rows;        // NOLINT(cppcoreguidelines-pro-type-member-init)
    bool onNumbers = true;
    for (state::ScanStep& step : scanned.steps) {
        const auto slot = static_cast<std::size_t>(step.slot);
        switch (step.kind) {
            case Kind::Target:
                in.AssignRow = RowOf(in, step);
                continue;
            case Kind::Literal:
                step.number.Recall(step.text, numbers[slot]);  // remembered when recorded
                continue;
            case Kind::Variable:
                rows[slot] = RowOf(in, step);
                break;
            case Kind::TargetValue:
                rows[slot] = in.AssignRow;
                break;
            case Kind::TrailingUpdate:
                continue;  // never in the number form (NumberFormOperators)
        }
        onNumbers = onNumbers && NumberFormOperand(in.VarTable.Row(rows[slot]),
                                                   scanned.numberOperators, numbers[slot]);
    }
    if (onNumbers && ComputeOnNumbers(scanned, numbers)) {
        s.StoreNumber(numbers[0]);
        return true;
    }
    const bool appends = Appends(s, scanned);
    for (const state::ScanStep& step : scanned.steps) {
        if (step.kind == Kind::Literal)
            LoadLiteral(s, step);
        else if (step.kind != Kind::Target)
            Load(s, step.slot, rows[static_cast<std::size_t>(step.slot)], appends);
    }
    s.operators.assign(scanned.operators.begin(), scanned.operators.end());
    return false;
}

}  // namespace

state::ScannedExpression* FindScanned(Interpreter& in, std::string_view text) {
    auto& entries = in.ScanMemo.Entries;
    if (entries.empty()) return nullptr;
    const auto it = entries.find(text);
    return it == entries.end() ? nullptr : &it->second;
}

bool WorthRecording(Interpreter& in, std::string_view text) {
    const std::size_t hash = state::ScanMemo::Hash{}(text);
    std::size_t& seen = in.ScanMemo.SeenOnce[hash % in.ScanMemo.SeenOnce.size()];
    if (seen == hash) return true;
    seen = hash;
    return false;
}

void KeepScan(Interpreter& in, std::string_view text, Scan& s) {
    auto scanned = Recorded(s);
    if (!scanned) return;
    auto& entries = in.ScanMemo.Entries;
    if (entries.size() >= state::ScanMemo::kMaxEntries) entries.clear();
    entries.insert_or_assign(std::string(text), std::move(*scanned));
}

void KeepScanIn(state::ScanSlot& slot, Scan& s) {
    slot.Scanned = Recorded(s);
}

bool CarryScanOver(state::ScanSlot& slot, std::string_view text, std::size_t at,
                   std::size_t oldLength, std::size_t newLength) {
    if (!slot.Scanned) {
        const bool unreplayable = slot.Unreplayable;  // and so is the new text
        slot = {};
        slot.Unreplayable = unreplayable;
        return unreplayable;
    }
    const std::size_t oldEnd = at + oldLength;
    for (state::ScanStep& step : slot.Scanned->steps) {
        if (step.start == state::ScanStep::kNotAToken) continue;
        const std::size_t end = step.start + step.text.size();
        if (end <= at) continue;
        if (step.start >= oldEnd) {
            step.start = static_cast<std::uint32_t>(step.start + newLength - oldLength);
            continue;
        }
        if (step.start > at || end < oldEnd || end - oldLength + newLength > text.size()) {
            slot = {};  // a token holding part of the run: not a course this knows
            return false;
        }
        step.text.assign(text.substr(step.start, end - step.start - oldLength + newLength));
        step.row = 0;
        if (step.kind == Kind::Literal) step.number.Remember(step.text, TextToNumber(step.text));
    }
    slot.Scanned->numberOperators = NumberFormOperators(*slot.Scanned);
    return true;
}

bool ReplayScan(Scan& s, state::ScannedExpression& scanned) {
    if (scanned.numberOperators >= 0) return ReplayNumberForm(s, scanned);
    Interpreter& in = s.in;
    const bool appends = Appends(s, scanned);
    s.ForceAssign = scanned.forceAssign;
    for (state::ScanStep& step : scanned.steps) {
        switch (step.kind) {
            case Kind::Target:
                in.AssignRow = RowOf(in, step);
                break;
            case Kind::Literal:
                LoadLiteral(s, step);
                break;
            case Kind::Variable:
                Load(s, step.slot, RowOf(in, step), appends);
                break;
            case Kind::TargetValue:
                Load(s, step.slot, in.AssignRow, appends);
                break;
            case Kind::TrailingUpdate: {
                const std::int16_t code =
                    scanned.operators[static_cast<std::size_t>(step.slot)].Code;
                const std::string& type = s.Op(step.slot - 1).Type;
                const bool integer = type.empty() || IsIntegerType(type);
                const std::optional<double> whole = s.UpdateInPlace(
                    step.slot, code, step.text.empty() ? std::function<int()>() : [&in, &step] {
                        return RowOf(in, step);
                    });
                // "x+ " or "x- " of an integer, alone: its result is the new value, which the
                // reduction would write as the same digits.
                if (whole && integer && (code == kAdd || code == kSub) && step.slot == 1 &&
                    OperatorCount(scanned.operators) == 1) {
                    if (scanned.listsWritten) in.ListsWritten = true;
                    s.StoreNumber(*whole);
                    return true;
                }
                break;
            }
        }
    }
    s.operators.assign(scanned.operators.begin(), scanned.operators.end());
    if (scanned.listsWritten) in.ListsWritten = true;
    return false;
}

}  // namespace values
