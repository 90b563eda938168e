// SPDX-License-Identifier: Apache-2.0
// The reduction: operators applied highest priority first, left to right within a priority,
// each choosing its text or number form by the typing rule; then the result is shaped to its
// type and assigned.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "text/CodePage.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Numbers.h"
#include "values/Operators.h"
#include "values/ReduceOrder.h"
#include "values/ScanState.h"
#include "values/TextLimit.h"

namespace values {
namespace {

using text::operator""_cp;

// A short text into s: emptied and appended to, cheaper than a replacing assign.
void AssignShort(std::string& s, std::string_view text) {
    s.clear();
    s.append(text);
}

// x written as NumberToText writes it, and remembered beside its text as the number the text
// reads back as (x itself, unless its text has rounded it to 15 digits), so that the next
// operator need not read the text.
void SetNumber(Operand& a, double x) {
    char text[kNumberTextSize];
    double readsBack;
    const std::size_t size = WriteNumberText(x, text, &readsBack);
    AssignShort(a.Value, {text, size});
    a.Number.Remember(a.Value, readsBack);
}

// A draw of 0.5 or more picks the left operand.
bool PickLeft(state::Interpreter& in) {
    return in.System.Random() >= 0.5;
}

// How an operator ended: its result is in the left operand, or the evaluation ends with an
// error message, or (a text grown past the limit, already reported) with nothing.
struct Outcome {
    std::string_view error;
    bool refused = false;
    bool ok() const { return error.empty() && !refused; }
};
constexpr Outcome kDone{};
constexpr Outcome kRefused{{}, true};

// An operand's number: the one remembered beside its text (while the caches are on), or read
// from the text.
double NumberOf(const state::Interpreter& in, const Operand& op) {
    double x;
    return in.Config.Caches && op.Number.Recall(op.Value, x) ? x : TextToNumber(op.Value);
}

void SetType(std::string& type, std::string_view code) {
    SetTypeCode(type, code);
}

// The typing rule: a text operand makes both texts, else a float makes both floats; an
// untyped left operand counts as an integer.
void UnifyTypes(Operand& a, Operand& b) {
    if (a.Type.empty()) a.Type = kInteger;
    if (IsStringType(a.Type) || IsStringType(b.Type)) {
        SetType(a.Type, kString);
        SetType(b.Type, kString);
    } else if (IsFloatType(a.Type) || IsFloatType(b.Type)) {
        SetType(a.Type, kFloat);
        SetType(b.Type, kFloat);
    }
}

// A comparison's result, which makes both operands integers.
void SetTruth(Operand& a, Operand& b, bool v) {
    SetType(a.Type, kInteger);
    SetType(b.Type, kInteger);
    a.Value.clear();  // emptied and appended to: cheaper than a replacing assign
    a.Value.push_back(v ? '1' : '0');
    a.Number.Remember(a.Value, v ? 1 : 0);
}

// An arithmetic result, or the error that ends the evaluation.
Outcome Arithmetic(Operand& a, double r) {
    if (std::isnan(r)) return {"! Недопустимая операция!"_cp};
    if (std::isinf(r)) return {"! Переполнение!"_cp};
    SetNumber(a, r);
    return kDone;
}

// What a form of the operator gave, carried out on the operands.
Outcome CarryOut(state::Interpreter& in, const FormResult& r, Operand& a, Operand& b) {
    switch (r.kind) {
        case FormResult::Kind::Text:
            return kDone;
        case FormResult::Kind::Number:
            return Arithmetic(a, r.value);
        case FormResult::Kind::Truth:
            SetTruth(a, b, r.value != 0);
            return kDone;
        case FormResult::Kind::Pick:
            if (!PickLeft(in)) a.Value = b.Value;
            return kDone;
        case FormResult::Kind::Error:
            return {r.ErrorLine()};
        case FormResult::Kind::Refused:
            break;
    }
    return kRefused;
}

// Applies one operator, its result into a: the typing rule chooses the text or the number form
// (values/Operators.h), which may change both operands' type codes (comparisons make them "1").
Outcome Apply(state::Interpreter& in, std::int16_t code, Operand& a, Operand& b) {
    UnifyTypes(a, b);
    const OperatorForms& forms = FormsOf(code);
    const FormResult r =
        IsStringType(a.Type) || !forms.number
            ? forms.text(in, a.Value, b.Value)
            : forms.number(NumberOf(in, a), NumberOf(in, b), IsIntegerType(a.Type));
    const bool data = a.Data || b.Data;
    const Outcome out = CarryOut(in, r, a, b);
    // A text made from data is data; a comparison's or a number's result is not.
    a.Data = data && IsStringType(a.Type);
    return out;
}

}  // namespace

bool Scan::ApplyOperator(int j, int k) {
    const Outcome out =
        Apply(in, operators[static_cast<std::size_t>(k)].Code,
              operands[static_cast<std::size_t>(j)], operands[static_cast<std::size_t>(k)]);
    if (out.ok()) return true;
    in.ResultText.assign(out.error);  // empty for a refused text
    return false;
}

namespace {

// What an unread result leaves in ResultText: nothing, unless it reads as an error line, which
// is printed as one.
void KeepErrorLine(state::Interpreter& in, const std::string& value) {
    if (text::IsErrorResult(value))
        in.ResultText = value;
    else
        in.ResultText.clear();
}

}  // namespace

bool Scan::ApplyOperators(int count) {
    std::vector<int>& next = in.ReduceLinks;
    if (next.size() <= static_cast<std::size_t>(count))
        next.resize(static_cast<std::size_t>(count) + 1);
    return InReduceOrder(operators.data(), count, next.data(),
                         [this](int j, int k) { return ApplyOperator(j, k); });
}

void Scan::Reduce() {
    // The operators run from slot 1 up to the first empty code.
    const int count = OperatorCount(operators);
    Op(count);  // every operand slot up to the last operator exists
    if (AppendRow != 0) {
        AppendInPlace();
        return;
    }
    if (count > 0 && !ApplyOperators(count)) return;  // nothing shaped, nothing assigned
    // Every operation leaves its result in the left operand, so the last one (and the
    // expression's value) ends up in operand 0.
    StoreResult();
}

void Scan::StoreResult() {
    // An empty result reads as 0, unless it is an empty line of data.
    Operand& result = operands[0];
    if (result.Value.empty() && !result.Data)
        result.Value.assign(1, '0');
    else
        CoerceInPlace(result.Value, result.Type);
    const bool data = StaysData(result.Data, result.Value, result.Type);
    state::VarRow* row = TargetRow();
    if (!row) {
        in.ResultText = std::move(result.Value);
        in.ResultData = data;
        return;
    }
    if (resultUnread) {
        row->Value = std::move(result.Value);
        KeepErrorLine(in, row->Value);
        in.ResultData = data && !in.ResultText.empty();
    } else {
        in.ResultText = std::move(result.Value);
        row->Value = in.ResultText;
        in.ResultData = data;
    }
    row->Data = data;
    SetTypeCode(row->Type, result.Type);
    row->Number = result.Number;  // answers only if the shaping left the text alone
    if (row->Type.empty()) in.VarTable.NoteMaybeUntyped(in.AssignRow);
}

state::VarRow* Scan::TargetRow() {
    if (in.AssignRow == 0) return nullptr;
    state::VarRow& row = in.VarTable.Row(in.AssignRow);
    // A protected name (".x") is assigned to only when forced (".x:=...").
    if (!ForceAssign && !row.Name.empty() && row.Name.front() == '.') return nullptr;
    return &row;
}

void Scan::StoreNumber(double x, bool isFloat) {
    // The text the reduction would leave: NumberToText's, shaped to a float by ".0" when it
    // has no point (its number x is what it reads back as).
    char written[kNumberTextSize + 2];
    std::size_t size;
    if (isFloat) {
        size = WriteNumberText(x, written);
        if (std::string_view(written, size).find('.') == std::string_view::npos) {
            written[size++] = '.';
            written[size++] = '0';
        }
    } else {
        size = WriteWholeDigits(x, written);
    }
    const std::string_view number(written, size);
    state::VarRow* row = TargetRow();
    if (!row) {
        AssignShort(in.ResultText, number);
        return;
    }
    AssignShort(row->Value, number);
    row->Data = false;
    if (resultUnread)
        in.ResultText.clear();  // a number never reads as an error line
    else
        AssignShort(in.ResultText, number);
    if (isFloat)
        SetTypeCode(row->Type, kFloat);
    else
        SetTypeCode(row->Type, kInteger);
    row->Number.Remember(number, x);
}

void Scan::AppendInPlace() {
    auto& row = in.VarTable.Row(AppendRow);
    const Operand& right = Op(1);
    if (FormsOf(kAdd).text(in, row.Value, right.Value).kind == FormResult::Kind::Refused) return;
    row.Type = kString;
    row.Data = row.Data || right.Data;
    KeepErrorLine(in, row.Value);
}

}  // namespace values
