// SPDX-License-Identifier: Apache-2.0
// The state of one expression evaluation, shared by the scanner, the list and apostrophe forms
// and the reduction. Internal to values/.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/Interpreter.h"
#include "state/Operand.h"
#include "state/ScanMemo.h"
#include "values/CharTable.h"
#include "values/Types.h"

namespace values {

using state::Interpreter;
using state::Operand;
using state::Operator;

// Scanner states; the numbers are the language's own.
enum class State : int {
    InString = 0,
    InInteger = 1,
    InFloat = 2,
    ExpectFirst = 100,
    ExpectOperand = 200,
    AfterString = 300,
    AfterPostfix = 400,
    AfterPrefix = 450,
    AfterListItem = 500,
    InName = 1000,
};

// Operand and operator slots 0 to 1000.
inline constexpr int kMaxSlot = 1000;

// Collects the steps of a scan while it runs, for the scan memo (state/ScanMemo.h). A step
// that the memo cannot replay marks the whole scan as one to do again next time.
struct ScanRecorder {
    bool replayable = true;
    std::vector<state::ScanStep> steps;
};

struct Scan {
    Scan(state::Interpreter& interp, std::string_view expression)
        : in(interp), text(expression), operands(interp.Operands), operators(interp.Operators) {
        // Every slot's storage is kept: a slot is emptied when the evaluation first reaches it.
        if (operands.empty()) operands.resize(1);
        operands[0].Value.clear();
        operands[0].Type.clear();
        operands[0].Data = false;
        operators.assign(1, Operator{});
    }

    state::Interpreter& in;
    std::string_view text;  // trimmed expression followed by one blank

    std::vector<Operand>& operands;  // index 0..N (grown on demand); slots from `reached` on
                                     // belong to an earlier evaluation
    int reached = 1;
    std::vector<Operator>& operators;  // index 0..N, slot 0 unused
    int N = 0;
    State state = State::ExpectFirst;
    std::size_t tokenStart = 0;  // 0-based
    std::size_t tokenLength = 0;
    bool IsVarOperand = false;
    bool NameListGiven = false;
    bool ForceAssign = false;
    bool InBracket = false;
    std::string TypeOverride;
    int OpFlag = 0;
    bool error = false;
    int ErrorPos = 0;
    // An error other than a syntax error that ends the evaluation (the message).
    std::string_view failure;
    // A text would have grown beyond the limit: the evaluation ends with nothing (the refusal
    // has printed its own line, values/TextLimit.h).
    bool refused = false;
    bool ended = false;  // some cases end the scan at once
    // The row of x in a replayed "x=x+y" whose text is appended to where it stands: operand 0
    // is left empty and Reduce appends operand 1 to the row (values/ScanMemo.cpp).
    int AppendRow = 0;

    // Nobody reads the result (values::ResultUse::Unread).
    bool resultUnread = false;

    int i = 0;  // 1-based position of the character being handled

    ScanRecorder* recorder = nullptr;  // set while the scan is being recorded
    // A step the memo does not replay: this text is scanned afresh every time.
    void NotReplayable() {
        if (recorder) recorder->replayable = false;
    }
    void RecordStep(state::ScanStep::Kind kind, std::string_view stepText = {},
                    std::string_view type = {}) {
        if (recorder) recorder->steps.push_back({kind, N, std::string(stepText), type});
    }
    // A step whose text is the token being read.
    void RecordToken(state::ScanStep::Kind kind, std::string_view type = {}) {
        if (!recorder) return;
        RecordStep(kind, Token(), type);
        recorder->steps.back().start = static_cast<std::uint32_t>(tokenStart);
    }

    std::string_view Token() const { return text.substr(tokenStart, tokenLength); }
    void StartToken() { tokenStart = static_cast<std::size_t>(i) - 1, tokenLength = 1; }
    void Extend() { ++tokenLength; }
    void Fail() {
        error = true;
        ErrorPos = i;
    }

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
    Operator& Opr(int k) {
        if (static_cast<int>(operators.size()) <= k)
            operators.resize(static_cast<std::size_t>(k) + 1);
        return operators[static_cast<std::size_t>(k)];
    }
    // N + 1, or a syntax error when the slots are used up.
    bool Advance() {
        if (N >= kMaxSlot) {
            Fail();
            return false;
        }
        ++N;
        return true;
    }
    void Record(int k, char c);

    void StoreLiteral(bool applyOverride);
    void LoadVariable(bool applyOverride);

    // The list and apostrophe forms.
    void Semicolon();
    void Bang();
    void Apostrophe();
    void ListWriteBack();
    void TrailingUpdate();
    // The trailing update of operand slot k - 1 by operator code (k is its slot); targetRow,
    // when given, finds the row of the variable that receives the new value. Gives the new
    // value's number when the value is the digits of a whole number below 1E15.
    std::optional<double> UpdateInPlace(int k, std::int16_t code,
                                        const std::function<int()>& targetRow);
    void ClosePostfix();

    // The reduction: applies the operators and leaves the result in ResultText.
    void Reduce();
    // The end of the reduction: the result in operand 0 shaped to its type and assigned.
    void StoreResult();
    // StoreResult of an integer result x, a whole number below 1E15, not in operand 0.
    void StoreNumber(double x);
    // The row an assignment writes to, or null (no target, or a protected one not forced).
    state::VarRow* TargetRow();
    void AppendInPlace();  // Reduce of a replayed "x=x+y" with AppendRow set
    // Applies operators 1..count; false when one ended the evaluation with an error.
    bool ApplyOperators(int count);
    // Applies operator k to the operands in slots j (left, receives the result) and k.
    bool ApplyOperator(int j, int k);
};

}  // namespace values
