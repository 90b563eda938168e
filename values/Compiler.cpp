// SPDX-License-Identifier: Apache-2.0
// The expression scanner as a compiler: one pass over the characters, a switch on the
// character class and the scanner state, collecting the operations and prioritised operators
// of a compiled form. It looks nothing up and loads no value: where the scan meets a variable,
// a list, a fill, a wildcard or an update, it emits the operation that does it at run time.
#include "values/Compiler.h"

#include <cstdint>

#include "text/DataText.h"
#include "values/CharTable.h"
#include "values/NumberForm.h"
#include "values/Numbers.h"
#include "values/ReduceOrder.h"
#include "values/Types.h"

namespace values {
namespace {

using state::Operator;
using Kind = state::ScanStep::Kind;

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
constexpr int kMaxSlot = 1000;

bool Protected(std::string_view name) {
    return !name.empty() && name.front() == '.';
}

// A name whose lookup may expand a range, which writes the lists: its row is looked up anew.
bool MayBeRange(std::string_view name) {
    return name.find('[') != std::string_view::npos && name.find("..") != std::string_view::npos;
}

// The literal's loaded text from its raw one: shaped by a type prefix, its number beside it.
void ShapeLiteral(state::ScanStep& step) {
    if (!step.retype.empty()) {
        step.text = CoerceToType(step.text, step.retype);
        step.data = StaysData(step.data, step.text, step.retype);
        step.type = step.retype;
    }
    if (!IsStringType(step.type)) step.number.Remember(step.text, TextToNumber(step.text));
}

struct Compiler {
    Compiler(std::string_view source, state::ScannedExpression& into) : text(source), form(into) {}

    std::string_view text;  // trimmed expression followed by one blank
    state::ScannedExpression& form;
    int N = 0;
    State state = State::ExpectFirst;
    std::size_t tokenStart = 0;  // 0-based
    std::size_t tokenLength = 0;
    bool IsVarOperand = false;
    bool NameListGiven = false;
    bool InBracket = false;
    std::string_view TypeOverride;
    int OpFlag = 0;
    bool error = false;
    int ErrorPos = 0;
    bool ended = false;  // some cases end the scan at once
    int i = 0;           // 1-based position of the character being handled

    std::string_view Token() const { return text.substr(tokenStart, tokenLength); }
    void StartToken() { tokenStart = static_cast<std::size_t>(i) - 1, tokenLength = 1; }
    void Extend() { ++tokenLength; }
    void Fail() {
        error = true;
        ErrorPos = i;
    }
    Operator& Opr(int k) {
        auto& operators = form.operators;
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
    void Record(int k, char c) {
        const CharInfo& info = CharInfoOf(c);
        Opr(k) = {info.op, info.priority};
    }

    state::ScanStep& Emit(Kind kind, int slot) {
        state::ScanStep& step = form.steps.emplace_back();
        step.kind = kind;
        step.slot = slot;
        return step;
    }
    // A step whose text is the token being read (a name, or a literal's raw text).
    state::ScanStep& EmitToken(Kind kind) {
        state::ScanStep& step = Emit(kind, N);
        step.text.assign(Token());
        step.start = static_cast<std::uint32_t>(tokenStart);
        step.length = static_cast<std::uint32_t>(tokenLength);
        step.keepsRow = !MayBeRange(step.text);
        return step;
    }
    void EmitLiteral(std::string_view value, std::string_view type) {
        state::ScanStep& step = Emit(Kind::Literal, N);
        step.text.assign(value);
        step.type = type;
        ShapeLiteral(step);
    }

    void StoreLiteral(bool applyOverride);
    void LoadVariable(bool applyOverride);

    void Digit();
    void Point();
    void Quote();
    void Other();
    void Bracket(char c);
    void Reserved(char c);
    void Prefix(char c);
    void Equals();
    void CloseOperand();
    bool SecondOperator(char c, bool blank);
    bool FirstOperator(char c, bool blank);
    void NextOperator(char c, bool blank);
    void OperatorChar(char c);
    void Semicolon();
    void Bang();
    void Apostrophe();
    void ClosePostfix();
    void TrailingUpdate();
    void ScanChar(char c);
};

void Compiler::StoreLiteral(bool applyOverride) {
    const std::string_view type = state == State::InInteger ? kInteger
                                  : state == State::InFloat ? kFloat
                                                            : kString;
    state::ScanStep& step = EmitToken(Kind::Literal);
    step.type = type;
    step.keepsRow = true;
    // A group's data result: read back as the same data text, and never kept, as the text
    // changes with every result.
    step.data = type == kString && text::IsDataLiteral(Token());
    if (step.data) {
        form.holdsData = true;
        step.text = text::ReadDataLiteral(Token());
    }
    if (applyOverride) step.retype = TypeOverride;
    ShapeLiteral(step);
}

void Compiler::LoadVariable(bool applyOverride) {
    state::ScanStep& step = EmitToken(Kind::Variable);
    if (applyOverride) step.retype = TypeOverride;
}

void Compiler::Digit() {
    switch (state) {
        case State::InString:
        case State::InInteger:
        case State::InFloat:
        case State::InName:
            Extend();
            break;
        case State::AfterPostfix:
            Fail();
            break;
        case State::AfterString:
            break;
        default:
            state = State::InInteger;
            StartToken();
            IsVarOperand = false;
    }
}

void Compiler::Point() {
    switch (state) {
        case State::InString:
        case State::InName:
            Extend();
            break;
        case State::InInteger:
            Extend();
            state = State::InFloat;
            break;
        case State::InFloat:
            Fail();
            break;
        case State::AfterString:
            break;
        default:  // ExpectFirst, ExpectOperand, AfterPostfix, AfterPrefix, AfterListItem
            state = State::InFloat;
            StartToken();
            IsVarOperand = false;
    }
}

void Compiler::Quote() {
    switch (state) {
        case State::InString:
            state = State::AfterString;
            break;
        case State::InInteger:
        case State::InFloat:
        case State::InName:
            Fail();
            break;
        case State::AfterString:
            break;
        default:
            state = State::InString;
            tokenStart = static_cast<std::size_t>(i);  // just after the quote
            tokenLength = 0;
            IsVarOperand = false;
    }
}

void Compiler::Other() {
    switch (state) {
        case State::InString:
        case State::InName:
            Extend();
            break;
        case State::InInteger:
        case State::InFloat:
            Extend();
            state = State::InName;  // "2x" is a name
            IsVarOperand = true;
            break;
        case State::AfterString:
        case State::AfterPostfix:
            Fail();
            break;
        default:
            state = State::InName;
            StartToken();
            IsVarOperand = true;
    }
}

void Compiler::Bracket(char c) {
    if (state == State::InString) {
        Extend();
        return;
    }
    if (state != State::InName) {
        Fail();
        return;
    }
    if (c == '[') {
        if (InBracket)
            Fail();
        else
            InBracket = true;
    } else {
        if (InBracket)
            InBracket = false;
        else
            Fail();
    }
    Extend();
}

void Compiler::Reserved(char c) {
    if (state == State::InString)
        Extend();
    else if (c == ':' && state == State::InName)
        form.forceAssign = true;
    else
        Fail();
}

void Compiler::Prefix(char c) {
    if (state == State::ExpectFirst || state == State::ExpectOperand)
        TypeOverride = c == '@' ? kFloat : c == '%' ? kInteger : kString;
    else if (state == State::InString)
        Extend();
    else
        Fail();
}

void Compiler::Equals() {
    switch (state) {
        case State::InString:
            Extend();
            break;
        case State::InName:
            EmitToken(Kind::Target);
            state = State::ExpectFirst;
            if (N != 0) Fail();  // only the first operand can be a target
            break;
        case State::ExpectFirst:
        case State::AfterListItem:
            break;
        default:
            Fail();
    }
    if (state == State::AfterListItem || NameListGiven) {
        state = State::ExpectFirst;
        Emit(Kind::ListReset, N);
    }
}

// Closes the operand being read when an operator or the final blank arrives.
void Compiler::CloseOperand() {
    switch (state) {
        case State::InInteger:
        case State::InFloat:
        case State::AfterString:
            StoreLiteral(true);
            break;
        case State::InName:
            LoadVariable(true);
            if (InBracket) Fail();
            break;
        case State::AfterPostfix:
            ClosePostfix();
            break;
        case State::AfterPrefix:
            Fail();
            break;
        default:
            break;
    }
}

// An operator right after another: the same one doubled raises its priority, "-" is a sign.
// False when the blank ended the expression with a trailing update.
bool Compiler::SecondOperator(char c, bool blank) {
    if (blank) {
        TrailingUpdate();
        ended = true;
        return false;
    }
    if (CharInfoOf(c).op == Opr(N).Code)
        Opr(N).Priority = static_cast<std::int16_t>(Opr(N).Priority + 5);
    else if (c == '-')
        state = State::ExpectFirst;  // a sign: read by the next step
    else
        Fail();
    OpFlag = 2;
    return true;
}

// An operator before any operand: "-" is a sign; any other takes the assignment target's
// current value as its left operand. False when the expression ended here.
bool Compiler::FirstOperator(char c, bool blank) {
    if (c == '-') {
        EmitLiteral("-1", kInteger);
        OpFlag = 1;
        return true;
    }
    state = State::ExpectOperand;
    Emit(Kind::TargetValue, N);
    if (blank) {
        ended = true;
        return false;
    }
    if (!Advance()) return false;
    Record(N, c);
    OpFlag = 2;
    return true;
}

// An operator after an operand: the next slot. The blank that ends the expression only
// counts N on.
void Compiler::NextOperator(char c, bool blank) {
    ++N;
    state = State::ExpectOperand;
    if (blank) {
        ended = true;
        return;
    }
    if (N > kMaxSlot) {
        Fail();
        return;
    }
    Record(N, c);
    if (OpFlag == 1) {
        Opr(N) = {kMul, 100};  // unary minus: (-1) * operand, before everything else
        OpFlag = 0;
    }
}

void Compiler::OperatorChar(char c) {
    if (state == State::InString) {
        Extend();
        return;
    }
    const bool blank = c == ' ';
    CloseOperand();
    if ((blank && NameListGiven) || state == State::AfterListItem) Emit(Kind::ListWriteBack, N);
    if (!blank && state == State::AfterListItem) Fail();

    if (state == State::ExpectOperand && !SecondOperator(c, blank)) return;
    if (state == State::ExpectFirst && !FirstOperator(c, blank)) return;
    if (OpFlag == 2) {
        OpFlag = 0;
        return;
    }
    NextOperator(c, blank);
}

void Compiler::Semicolon() {
    form.listsWritten = true;
    switch (state) {
        case State::InString:
            Extend();
            break;
        case State::InInteger:
        case State::InFloat:
        case State::AfterString:
            StoreLiteral(false);
            state = State::AfterListItem;
            Emit(Kind::ListValue, N);
            break;
        case State::InName:
            state = State::AfterListItem;
            NameListGiven = true;
            EmitToken(Kind::ListName);
            break;
        case State::AfterListItem:
            break;  // ";;" is ";"
        default:
            Fail();
    }
}

void Compiler::Bang() {
    form.listsWritten = true;
    switch (state) {
        case State::InString:
            Extend();
            return;
        case State::InInteger:
        case State::InFloat:
        case State::AfterString:
            StoreLiteral(false);
            break;
        case State::InName:
            // Wildcard: every existing variable whose name begins with the token; none created.
            EmitToken(Kind::Wildcard);
            break;
        default:
            Fail();
            return;
    }
    // Fill: every empty value slot receives the operand just read.
    Emit(Kind::Fill, N);
    state = State::AfterListItem;
}

void Compiler::Apostrophe() {
    switch (state) {
        case State::InString:
            Extend();
            break;
        case State::ExpectFirst:
        case State::ExpectOperand: {
            // Prefix: "'x" is -1 + x; before a string literal it puts a blank in front.
            state = State::AfterPrefix;
            const bool quote = static_cast<std::size_t>(i) < text.size() &&
                               text[static_cast<std::size_t>(i)] == '"';
            if (quote)
                EmitLiteral(" ", kString);
            else
                EmitLiteral("-1", kInteger);
            if (!Advance()) return;
            Opr(N) = {kAdd, 100};
            break;
        }
        case State::InInteger:
        case State::InFloat:
        case State::AfterString:
            StoreLiteral(false);
            state = State::AfterPostfix;
            break;
        case State::InName:
            LoadVariable(false);
            state = State::AfterPostfix;
            break;
        case State::AfterPostfix:
            // A further apostrophe stores the value plus one (a text gains a blank).
            if (IsVarOperand && !Protected(Token())) EmitToken(Kind::ApostropheUpdate);
            break;
        case State::AfterPrefix:
            Fail();
            break;
        case State::AfterListItem:
            break;
        default:
            Fail();
    }
}

void Compiler::ClosePostfix() {
    // "x'" is x + 1: an implicit addition of the highest priority.
    if (!Advance()) return;
    Opr(N) = {kAdd, 100};
    Emit(Kind::PostfixOne, N);
}

void Compiler::TrailingUpdate() {
    const std::int16_t code = Opr(N).Code;
    if (code < kAdd || code > kPow || N < 1) return;
    // With the variable's name when the update writes one.
    if (IsVarOperand && !Protected(Token()))
        EmitToken(Kind::TrailingUpdate);
    else
        Emit(Kind::TrailingUpdate, N);
}

// One character of the expression, dispatched on its class.
void Compiler::ScanChar(char c) {
    switch (CharInfoOf(c).charClass) {
        case CharClass::Digit:
            return Digit();
        case CharClass::Operator:
            return OperatorChar(c);
        case CharClass::Point:
            return Point();
        case CharClass::Quote:
            return Quote();
        case CharClass::Reserved:
            return Reserved(c);
        case CharClass::Prefix:
            return Prefix(c);
        case CharClass::Bang:
            return Bang();
        case CharClass::Bracket:
            return Bracket(c);
        case CharClass::Semicolon:
            return Semicolon();
        case CharClass::Equals:
            return Equals();
        case CharClass::Apostrophe:
            return Apostrophe();
        case CharClass::Other:
            return Other();
    }
}

// At most one "=": the position of a second one, or 0.
int SecondEquals(std::string_view text) {
    if (const auto first = text.find('='); first != std::string::npos)
        if (const auto second = text.find('=', first + 1); second != std::string::npos)
            return static_cast<int>(second) + 1;
    return 0;
}

}  // namespace

void DecideShortcuts(state::ScannedExpression& form) {
    form.numberOperators = -1;
    form.updateAlone = false;
    form.appendShape = false;
    if (form.errorPosition != 0 || form.holdsData) return;
    const auto& steps = form.steps;
    const auto& ops = form.operators;
    form.appendShape = !steps.empty() && OperatorCount(ops) == 1 && ops[1].Code == kAdd;
    for (const state::ScanStep& step : steps)
        if (!step.Plain() || step.kind == Kind::TrailingUpdate) form.appendShape = false;
    form.updateAlone = steps.size() == 2 && steps[0].kind == Kind::Variable && steps[0].Plain() &&
                       steps[0].slot == 0 && steps[1].kind == Kind::TrailingUpdate &&
                       steps[1].slot == 1 && steps[1].text == steps[0].text &&
                       OperatorCount(ops) == 1 && (ops[1].Code == kAdd || ops[1].Code == kSub);
    for (const state::ScanStep& step : form.steps)
        // "x'" adds 1 to an integer, which is all the number form takes.
        if (!step.Plain() && step.kind != Kind::PostfixOne) return;
    form.numberOperators = NumberFormOperators(form);
}

void Compile(std::string_view text, state::ScannedExpression& form) {
    form.steps.clear();
    form.operators.assign(1, Operator{});
    form.forceAssign = false;
    form.listsWritten = false;
    form.holdsData = false;
    form.errorPosition = 0;
    form.numberOperators = -1;
    Compiler c(text, form);
    // A second "=" is an error at its position, after the first character has been handled
    // (which may itself be the error).
    const int twoEquals = SecondEquals(text);
    if (twoEquals != 0) {
        c.error = true;
        c.ErrorPos = twoEquals;
    }
    const int length = static_cast<int>(text.size());
    for (c.i = 1; c.i <= length; ++c.i) {
        c.ScanChar(text[static_cast<std::size_t>(c.i) - 1]);
        if (c.error || c.ended || twoEquals != 0) break;
    }
    if (c.error) form.errorPosition = c.ErrorPos;
    DecideShortcuts(form);
}

void Retoken(state::ScanStep& step, std::string_view token) {
    step.text.assign(token);
    step.length = static_cast<std::uint32_t>(token.size());
    step.row = 0;
    if (step.kind == Kind::Literal)
        ShapeLiteral(step);
    else
        step.keepsRow = !MayBeRange(step.text);
}

}  // namespace values
