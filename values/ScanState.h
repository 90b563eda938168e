// SPDX-License-Identifier: Apache-2.0
// The state of one execution of a compiled form (state/ScanMemo.h), shared by the executor, the
// list and apostrophe operations and the reduction. Internal to values/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/Interpreter.h"
#include "state/Operand.h"
#include "state/ScanMemo.h"
#include "values/CharTable.h"
#include "values/Numbers.h"
#include "values/Types.h"

namespace values {

using state::Interpreter;

// x, a whole number below 1E15, written into value with every digit and remembered beside it;
// returns x as its digits read back (a zero as +0).
inline double AssignWholeNumber(std::string& value, state::NumberMemo& number, double x) {
    char digits[kNumberTextSize];
    value.assign(digits, WriteWholeDigits(x, digits));
    const double whole = x == 0 ? 0.0 : x;
    number.Remember(value, whole);
    return whole;
}
using state::Operand;
using state::Operator;

struct Scan {
    explicit Scan(state::Interpreter& interp)
        : in(interp), operands(interp.Operands), operators(interp.Operators) {
        // Every slot's storage is kept: a slot is emptied when the evaluation first reaches it.
        if (operands.empty()) operands.resize(1);
        operands[0].Value.clear();
        operands[0].Type.clear();
        operands[0].Data = false;
        operators.assign(1, Operator{});
    }

    state::Interpreter& in;

    std::vector<Operand>& operands;  // index 0..N (grown on demand); slots from `reached` on
                                     // belong to an earlier evaluation
    int reached = 1;
    std::vector<Operator>& operators;  // index 0..N, slot 0 unused
    bool ForceAssign = false;
    // An error other than a syntax error that ends the evaluation (the message).
    std::string_view failure;
    // A text would have grown beyond the limit: the evaluation ends with nothing (the refusal
    // has printed its own line, values/TextLimit.h).
    bool refused = false;
    // The row of x in "x=x+y" whose text is appended to where it stands: operand 0 is left
    // empty and Reduce appends operand 1 to the row (values/Executor.cpp).
    int AppendRow = 0;

    // Nobody reads the result (values::ResultUse::Unread).
    bool resultUnread = false;

    Operand& Op(int k) {
        if (k >= reached) {
            if (static_cast<int>(operands.size()) <= k)
                operands.resize(static_cast<std::size_t>(k) + 1);
            for (; reached <= k; ++reached) {
                Operand& fresh = operands[static_cast<std::size_t>(reached)];
                fresh.Value.clear();
                fresh.Type.clear();
                fresh.Data = false;
            }
        }
        return operands[static_cast<std::size_t>(k)];
    }
    // The row of the name of step, created when missing: the one found last time while the
    // table's generation is the same (rows are only appended in between), otherwise looked up.
    int RowOf(state::ScanStep& step);
    // The operations of the list and apostrophe forms (state::ScanStep says what each does).
    void LoadVariable(state::ScanStep& step, int row);  // with a type prefix
    void PostfixOne(int k);
    void ApostropheUpdate(state::ScanStep& step);
    void ListValue(int k);
    void ListName(state::ScanStep& step);
    void Wildcard(std::string_view prefix);
    void Fill(int k);
    void ListWriteBack();
    // The trailing update of operand slot k - 1 by operator code (k is its slot); target, when
    // given, is the operation naming the variable that receives the new value. Gives the new
    // value's number when the value is the digits of a whole number below 1E15.
    std::optional<double> UpdateInPlace(int k, std::int16_t code, state::ScanStep* target);

    // The reduction: applies the operators and leaves the result in ResultText.
    void Reduce();
    // The end of the reduction: the result in operand 0 shaped to its type and assigned.
    void StoreResult();
    // StoreResult of a number result x, not in operand 0: an integer, a whole number below
    // 1E15, or a float, a number that its text reads back as.
    void StoreNumber(double x, bool isFloat = false);
    // The row an assignment writes to, or null (no target, or a protected one not forced).
    state::VarRow* TargetRow();
    void AppendInPlace();  // Reduce of "x=x+y" with AppendRow set
    // Applies operators 1..count; false when one ended the evaluation with an error.
    bool ApplyOperators(int count);
    // Applies operator k to the operands in slots j (left, receives the result) and k.
    bool ApplyOperator(int j, int k);
};

}  // namespace values
