// SPDX-License-Identifier: Apache-2.0
// The operations of list assignments ("a;b;=1;2;"), fills ("=0!"), wildcard names ("x!"), the
// apostrophe forms ("x'", "x''", "'x"), type prefixes on variables ("%x") and trailing updates
// ("x+ " ... "x^ "), as a compiled form executes them: they write the variable table directly.
#include <cmath>
#include <cstdint>

#include "text/CodePage.h"
#include "values/Expression.h"
#include "values/Numbers.h"
#include "values/ScanState.h"
#include "values/TextLimit.h"

namespace values {
namespace {

using text::operator""_cp;

bool Protected(std::string_view name) {
    return !name.empty() && name.front() == '.';
}

// x written into a variable as NumberToText writes it; a whole number below 1E15 is written
// with every digit and its number kept beside it.
void WriteNumber(state::VarRow& cells, double x) {
    if (IsWholeBelow1E15(x))
        AssignWholeNumber(cells.Value, cells.Number, x);
    else
        cells.Value = NumberToText(x);
}

}  // namespace

void Scan::LoadVariable(state::ScanStep& step, int row) {
    Operand& op = Op(step.slot);
    const auto& cells = in.VarTable.Row(row);
    op.Value = cells.Value;
    op.Type = cells.Type;
    op.Number = cells.Number;
    op.Data = cells.Data;
    op.Value = CoerceToType(op.Value, step.retype);
    op.Type = step.retype;
    op.Data = StaysData(op.Data, op.Value, op.Type);
    // "%x" makes x an integer for good, unless x is protected.
    if (row != 0 && !Protected(step.text)) {
        auto& target = in.VarTable.Row(row);
        target.Value = op.Value;
        target.Type = step.retype;
        target.Data = op.Data;
    }
}

void Scan::ListValue(int k) {
    if (in.ListCount >= state::kListSlots) return;
    in.ListValues[in.ListCount] = Op(k).Value;
    in.ListData[in.ListCount] = Op(k).Data;
    ++in.ListCount;
}

void Scan::ListName(state::ScanStep& step) {
    if (in.ListCount < state::kListSlots) in.ListNames[in.ListCount] = step.text;
    const int row = RowOf(step);  // a range rewrites ListNames from slot 0
    Operand& op = Op(step.slot);
    const auto& cells = in.VarTable.Row(row);
    op.Value = cells.Value;
    op.Type = cells.Type;
    op.Number = cells.Number;
    op.Data = cells.Data;
    if (in.ListCount < state::kListSlots) ++in.ListCount;
}

void Scan::Wildcard(std::string_view prefix) {
    // Every existing variable whose name begins with prefix; none created.
    const int rows = in.VarTable.Count();
    for (int row = 1; row <= rows && in.ListCount < state::kListSlots; ++row) {
        const std::string& name = in.VarTable.Row(row).Name;
        if (name.compare(0, prefix.size(), prefix) == 0) in.ListNames[in.ListCount++] = name;
    }
}

void Scan::Fill(int k) {
    // Every empty value slot receives the operand just read.
    const std::string& value = Op(k).Value;
    for (std::size_t m = 0; m < in.ListValues.size(); ++m) {
        if (!in.ListValues[m].empty()) continue;
        in.ListValues[m] = value;
        in.ListData[m] = Op(k).Data;
    }
    if (in.ListCount < state::kListSlots) ++in.ListCount;
}

void Scan::ApostropheUpdate(state::ScanStep& step) {
    // A further apostrophe stores the value plus one (a text gains a blank).
    const int row = RowOf(step);
    if (row == 0) return;
    auto& cells = in.VarTable.Row(row);
    const Operand& op = Op(step.slot);
    if (op.Type == kString) {
        if (TextFits(in, cells.Value.size(), 1)) cells.Value += ' ';
    } else {
        double x;
        if (!in.Config.Caches || !op.Number.Recall(op.Value, x)) x = TextToNumber(op.Value);
        WriteNumber(cells, x + 1);
    }
    if (cells.Type.empty()) in.VarTable.NoteMaybeUntyped(row);
}

void Scan::PostfixOne(int k) {
    // "x'" is x + 1: an implicit addition of the highest priority.
    const bool textual = Op(k - 1).Type == kString;
    Op(k) = {textual ? " " : "1", ""};
}

void Scan::ListWriteBack() {
    for (int m = 0; m < state::kListSlots; ++m) {
        std::string& name = in.ListNames[m];
        if (name.empty() || Protected(name)) continue;
        const int row = FindOrAddVar(in, name);
        if (row == 0) continue;
        auto& cells = in.VarTable.Row(row);
        cells.Value = in.ListValues[m];
        cells.Type.assign(InferType(in.ListValues[m]));
        cells.Data = StaysData(in.ListData[static_cast<std::size_t>(m)], cells.Value, cells.Type);
        if (cells.Type.empty()) in.VarTable.NoteMaybeUntyped(row);
    }
    in.ListCount = 0;
}

std::optional<double> Scan::UpdateInPlace(int k, std::int16_t code, state::ScanStep* target) {
    Op(k);  // both slots exist before a reference into the table is taken
    Operand& left = Op(k - 1);
    std::optional<double> whole;  // the new value is the digits of this number
    if (left.Type == kString) {
        std::string& v = left.Value;
        const std::size_t grows = code == kAdd ? 1 : code == kMul ? 2 : code == kPow ? v.size() : 0;
        if (!TextFits(in, v.size(), grows)) {
            refused = true;  // the variable keeps its text
            return std::nullopt;
        }
        switch (code) {
            case kAdd:
                v += ' ';
                break;
            case kSub:
                if (!v.empty()) v.pop_back();
                break;
            case kMul:
                v = " " + v + " ";
                break;
            case kDiv:
                if (!v.empty()) v.erase(0, 1);
                break;
            case kPow:
                v += std::string(v);
                break;
        }
    } else {
        double x;
        if (!in.Config.Caches || !left.Number.Recall(left.Value, x)) x = TextToNumber(left.Value);
        double r = 1;  // "x/ " gives 1
        switch (code) {
            case kAdd:
                r = x + 1;
                break;
            case kSub:
                r = x - 1;
                break;
            case kMul:
                r = x + x;
                break;
            case kPow:
                r = x * x;
                break;
        }
        // Beyond the range of numbers the variable keeps its value, as after an operator.
        if (std::isinf(r)) {
            failure = "! Переполнение!"_cp;
            return std::nullopt;
        }
        if (code >= kMul) Op(k).Value = "1";
        if (IsWholeBelow1E15(r)) {
            whole = AssignWholeNumber(left.Value, left.Number, r);  // in place, every digit
        } else {
            left.Value = NumberToText(r);
        }
    }
    if (!target) return whole;
    const int row = RowOf(*target);
    if (row == 0) return whole;
    auto& cells = in.VarTable.Row(row);
    cells.Value.assign(left.Value);
    if (whole) cells.Number.Remember(cells.Value, *whole);
    if (cells.Type.empty()) in.VarTable.NoteMaybeUntyped(row);
    return whole;
}

}  // namespace values
