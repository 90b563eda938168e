// The state of one expression evaluation, shared by the scanner, the list and apostrophe forms
// and the reduction. Internal to values/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/Interpreter.h"
#include "state/Operand.h"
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

struct Scan {
    Scan(state::Interpreter& interp, std::string_view expression)
        : in(interp), text(expression), operands(interp.Operands), operators(interp.Operators) {
        // Slot 0 of each table is kept (and emptied) so that its storage is reused.
        operands.resize(1);
        operands[0].Value.clear();
        operands[0].Type.clear();
        operators.assign(1, Operator{});
    }

    state::Interpreter& in;
    std::string_view text;  // trimmed expression followed by one blank

    std::vector<Operand>& operands;    // index 0..N (grown on demand)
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
    bool ended = false;  // some cases end the scan at once

    int i = 0;  // 1-based position of the character being handled

    std::string_view Token() const { return text.substr(tokenStart, tokenLength); }
    void StartToken() { tokenStart = static_cast<std::size_t>(i) - 1, tokenLength = 1; }
    void Extend() { ++tokenLength; }
    void Fail() {
        error = true;
        ErrorPos = i;
    }

    Operand& Op(int k) {
        if (static_cast<int>(operands.size()) <= k)
            operands.resize(static_cast<std::size_t>(k) + 1);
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
    void ClosePostfix();

    // The reduction: applies the operators and leaves the result in ResultText.
    void Reduce();
};

}  // namespace values
