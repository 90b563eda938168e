#include "values/ScanMemo.h"

#include "values/Expression.h"
#include "values/Numbers.h"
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

void ReplayScan(Scan& s, state::ScannedExpression& scanned) {
    Interpreter& in = s.in;
    const auto& ops = scanned.operators;
    const bool appends = in.ResultUnread && ops.size() >= 2 && ops[1].Code == kAdd &&
                         (ops.size() == 2 || ops[2].Code == kNone);
    s.ForceAssign = scanned.forceAssign;
    for (state::ScanStep& step : scanned.steps) {
        switch (step.kind) {
            case Kind::Target:
                in.AssignRow = RowOf(in, step);
                break;
            case Kind::Literal: {
                Operand& op = s.Op(step.slot);
                op.Value.assign(step.text);
                SetTypeCode(op.Type, step.type);
                op.Number = step.number;
                break;
            }
            case Kind::Variable:
                Load(s, step.slot, RowOf(in, step), appends);
                break;
            case Kind::TargetValue:
                Load(s, step.slot, in.AssignRow, appends);
                break;
        }
    }
    s.operators.assign(scanned.operators.begin(), scanned.operators.end());
    if (scanned.listsWritten) in.ListsWritten = true;
}

}  // namespace values
