// SPDX-License-Identifier: Apache-2.0
#include "values/Executor.h"

#include <array>
#include <cstdint>
#include <optional>

#include "text/DataText.h"
#include "values/Expression.h"
#include "values/NumberForm.h"
#include "values/Operators.h"
#include "values/ReduceOrder.h"
#include "values/Types.h"

namespace values {
namespace {

using Kind = state::ScanStep::Kind;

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
    op.Data = step.data;
}

// Whether the form is "x=x+y" of plain operations whose result nobody reads, which may append
// to x where it stands ("x=x+ " reads x's text for its update first).
bool Appends(const Scan& s, const state::ScannedExpression& form) {
    return form.appendShape && s.resultUnread && s.in.Config.Caches;
}

// Execute of a form that fits the number form: every lookup first, then the operands are
// either computed on as numbers, the result stored, or loaded for the reduction after all.
bool ExecuteNumberForm(Scan& s, state::ScannedExpression& form) {
    Interpreter& in = s.in;
    // Every slot up to the last operator's is filled by a step (NumberFormOperators).
    NumberFormOperands operands;
    std::array<int, kNumberFormSlots> rows;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    bool onNumbers = true;
    for (state::ScanStep& step : form.steps) {
        const auto slot = static_cast<std::size_t>(step.slot);
        switch (step.kind) {
            case Kind::Target:
                in.AssignRow = s.RowOf(step);
                continue;
            case Kind::Literal:
                NumberFormLiteral(step, operands);
                continue;
            case Kind::Variable:
                rows[slot] = s.RowOf(step);
                break;
            case Kind::TargetValue:
                rows[slot] = in.AssignRow;
                break;
            case Kind::PostfixOne:
                // Without a type of its own: the operand before decides (a text fails).
                operands.Set(step.slot, 1, false);
                continue;
            default:
                continue;  // never in the number form (values/Compiler.cpp)
        }
        onNumbers = onNumbers && NumberFormOperand(in.VarTable.Row(rows[slot]),
                                                   form.numberOperators, step.slot, operands);
    }
    if (onNumbers && ComputeOnNumbers(form, operands)) {
        s.StoreNumber(operands.numbers[0], operands.ResultIsFloat());
        return true;
    }
    const bool appends = Appends(s, form);
    for (const state::ScanStep& step : form.steps) {
        if (step.kind == Kind::Literal)
            LoadLiteral(s, step);
        else if (step.kind == Kind::PostfixOne)
            s.PostfixOne(step.slot);
        else if (step.kind != Kind::Target)
            Load(s, step.slot, rows[static_cast<std::size_t>(step.slot)], appends);
    }
    return false;
}

// A trailing update; true when its result has been stored already.
bool TrailingUpdate(Scan& s, state::ScannedExpression& form, state::ScanStep& step) {
    const std::int16_t code = form.operators[static_cast<std::size_t>(step.slot)].Code;
    const std::string& type = s.Op(step.slot - 1).Type;
    const bool integer = type.empty() || IsIntegerType(type);
    const std::optional<double> whole =
        s.UpdateInPlace(step.slot, code, step.text.empty() ? nullptr : &step);
    // "x+ " or "x- " of an integer, alone: its result is the new value, which the reduction
    // would write as the same digits.
    if (whole && integer && (code == kAdd || code == kSub) && step.slot == 1 &&
        s.in.Config.Caches && OperatorCount(form.operators) == 1) {
        s.StoreNumber(*whole);
        return true;
    }
    return false;
}

// A form that is "x+ " or "x- " alone, of an integer whose number is known and whose row was
// found before: the new value is written where it stands and is the result, as the operations
// and the reduction would leave them. False, with nothing done, when the form has to run.
bool UpdateAlone(Scan& s, state::ScannedExpression& form) {
    Interpreter& in = s.in;
    const state::ScanStep& name = form.steps[0];
    if (name.row == 0 || name.generation != in.VarTable.Generation()) return false;
    state::VarRow& cells = in.VarTable.Row(name.row);
    double x;
    if (!(cells.Type.empty() || IsIntegerType(cells.Type)) || !cells.Number.Recall(cells.Value, x))
        return false;
    const double r = form.operators[1].Code == kAdd ? x + 1 : x - 1;
    if (!IsWholeBelow1E15(r)) return false;
    const double whole = AssignWholeNumber(cells.Value, cells.Number, r);
    if (cells.Type.empty()) in.VarTable.NoteMaybeUntyped(name.row);
    s.StoreNumber(whole);
    return true;
}

// The operations in order; true when the evaluation has been finished by one of them.
bool RunSteps(Scan& s, state::ScannedExpression& form) {
    Interpreter& in = s.in;
    const bool appends = Appends(s, form);
    for (state::ScanStep& step : form.steps) {
        switch (step.kind) {
            case Kind::Target:
                in.AssignRow = s.RowOf(step);
                break;
            case Kind::Literal:
                LoadLiteral(s, step);
                break;
            case Kind::Variable:
                if (step.retype.empty())
                    Load(s, step.slot, s.RowOf(step), appends);
                else
                    s.LoadVariable(step, s.RowOf(step));
                break;
            case Kind::TargetValue:
                Load(s, step.slot, in.AssignRow, appends);
                break;
            case Kind::TrailingUpdate:
                if (TrailingUpdate(s, form, step)) return true;
                break;
            case Kind::PostfixOne:
                s.PostfixOne(step.slot);
                break;
            case Kind::ApostropheUpdate:
                s.ApostropheUpdate(step);
                break;
            case Kind::ListValue:
                s.ListValue(step.slot);
                break;
            case Kind::ListName:
                s.ListName(step);
                break;
            case Kind::Wildcard:
                s.Wildcard(step.text);
                break;
            case Kind::Fill:
                s.Fill(step.slot);
                break;
            case Kind::ListReset:
                in.ListCount = 0;
                break;
            case Kind::ListWriteBack:
                s.ListWriteBack();
                break;
        }
    }
    return false;
}

}  // namespace

int Scan::RowOf(state::ScanStep& step) {
    const std::uint64_t generation = in.VarTable.Generation();
    if (step.row != 0 && step.generation == generation && in.Config.Caches) return step.row;
    std::string name = step.text;
    const int row = FindOrAddVar(in, name);
    // A full table (row 0) is never remembered, so that its error line is printed again; nor
    // is a range's last element, as its lookup writes the lists every time.
    if (step.keepsRow) {
        step.row = row;
        step.generation = generation;
    }
    return row;
}

void Execute(Scan& s, state::ScannedExpression& form, std::string_view text) {
    Interpreter& in = s.in;
    s.ForceAssign = form.forceAssign;
    if (form.listsWritten) in.ListsWritten = true;
    if (form.updateAlone && in.Config.Caches && UpdateAlone(s, form)) return;
    if (form.numberOperators >= 0 && in.Config.Caches) {
        if (ExecuteNumberForm(s, form)) return;
    } else if (RunSteps(s, form)) {
        return;
    }
    if (form.errorPosition != 0) {
        // Counted in the statement with its data shown as quoted texts, not in the data
        // literals' escapes.
        in.FailedPosition = form.errorPosition;
        in.FailedStatement = text::DataLiteralsShown(text, in.FailedPosition);
        in.ResultText = SyntaxErrorMessage(in.FailedPosition);
        return;
    }
    if (!s.failure.empty()) {
        in.ResultText.assign(s.failure);
        return;
    }
    if (s.refused) return;
    s.operators.assign(form.operators.begin(), form.operators.end());
    s.Reduce();
}

}  // namespace values
