// The expression scanner: one pass over the characters, a switch on the character class and
// the scanner state, collecting operands and prioritised operators.
#include "values/Expression.h"

#include "text/CodePage.h"
#include "text/Primitives.h"
#include "values/Numbers.h"
#include "values/ScanState.h"

namespace values {
namespace {

using text::operator""_cp;

enum class CharClass {
    Digit,
    Operator,
    Point,
    Quote,
    Reserved,
    Prefix,
    Bang,
    Bracket,
    Semicolon,
    Equals,
    Apostrophe,
    Other
};

constexpr unsigned char kNumero = 0xB9;  // "№" in the code page

struct OperatorInfo {
    std::int16_t code;
    std::int16_t priority;
};

constexpr OperatorInfo InfoOf(char c) {
    switch (c) {
        case '+':
            return {kAdd, 0};
        case '-':
            return {kSub, 0};
        case '*':
            return {kMul, 1};
        case '/':
            return {kDiv, 1};
        case '^':
            return {kPow, 2};
        case '&':
            return {kAnd, 3};
        case '|':
            return {kOr, 3};
        case '>':
            return {kGreater, 4};
        case '<':
            return {kLess, 4};
        case '#':
            return {kEqual, 4};
        case '~':
            return {kLike, 4};
        case '?':
            return {kDiffer, 4};
        default:
            return {kNone, 0};
    }
}

CharClass ClassOf(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= '0' && c <= '9') return CharClass::Digit;
    if (c == ' ' || InfoOf(ch).code != kNone) return CharClass::Operator;
    switch (c) {
        case '.':
            return CharClass::Point;
        case '"':
            return CharClass::Quote;
        case ',':
        case '(':
        case ')':
        case '\\':
        case '{':
        case '}':
        case ':':
        case kNumero:
            return CharClass::Reserved;
        case '@':
        case '$':
        case '%':
            return CharClass::Prefix;
        case '!':
            return CharClass::Bang;
        case '[':
        case ']':
            return CharClass::Bracket;
        case ';':
            return CharClass::Semicolon;
        case '=':
            return CharClass::Equals;
        case '\'':
            return CharClass::Apostrophe;
        default:
            return CharClass::Other;
    }
}

void Digit(Scan& s) {
    switch (s.state) {
        case State::InString:
        case State::InInteger:
        case State::InFloat:
        case State::InName:
            s.Extend();
            break;
        case State::AfterPostfix:
            s.Fail();
            break;
        case State::AfterString:
            break;
        default:
            s.state = State::InInteger;
            s.StartToken();
            s.IsVarOperand = false;
    }
}

void Point(Scan& s) {
    switch (s.state) {
        case State::InString:
        case State::InName:
            s.Extend();
            break;
        case State::InInteger:
            s.Extend();
            s.state = State::InFloat;
            break;
        case State::InFloat:
            s.Fail();
            break;
        case State::AfterString:
            break;
        default:  // ExpectFirst, ExpectOperand, AfterPostfix, AfterPrefix, AfterListItem
            s.state = State::InFloat;
            s.StartToken();
            s.IsVarOperand = false;
    }
}

void Quote(Scan& s) {
    switch (s.state) {
        case State::InString:
            s.state = State::AfterString;
            break;
        case State::InInteger:
        case State::InFloat:
        case State::InName:
            s.Fail();
            break;
        case State::AfterString:
            break;
        default:
            s.state = State::InString;
            s.tokenStart = static_cast<std::size_t>(s.i);  // just after the quote
            s.tokenLength = 0;
            s.IsVarOperand = false;
    }
}

void Other(Scan& s) {
    switch (s.state) {
        case State::InString:
        case State::InName:
            s.Extend();
            break;
        case State::InInteger:
        case State::InFloat:
            s.Extend();
            s.state = State::InName;  // "2x" is a name
            s.IsVarOperand = true;
            break;
        case State::AfterString:
        case State::AfterPostfix:
            s.Fail();
            break;
        default:
            s.state = State::InName;
            s.StartToken();
            s.IsVarOperand = true;
    }
}

void Bracket(Scan& s, char c) {
    if (s.state == State::InString) {
        s.Extend();
        return;
    }
    if (s.state != State::InName) {
        s.Fail();
        return;
    }
    if (c == '[') {
        if (s.InBracket)
            s.Fail();
        else
            s.InBracket = true;
    } else {
        if (s.InBracket)
            s.InBracket = false;
        else
            s.Fail();
    }
    s.Extend();
}

void Reserved(Scan& s, char c) {
    if (s.state == State::InString)
        s.Extend();
    else if (c == ':' && s.state == State::InName)
        s.ForceAssign = true;
    else
        s.Fail();
}

void Prefix(Scan& s, char c) {
    if (s.state == State::ExpectFirst || s.state == State::ExpectOperand)
        s.TypeOverride = c == '@' ? kFloat : c == '%' ? kInteger : kString;
    else if (s.state == State::InString)
        s.Extend();
    else
        s.Fail();
}

void Equals(Scan& s) {
    switch (s.state) {
        case State::InString:
            s.Extend();
            break;
        case State::InName: {
            std::string name(s.Token());
            s.in.AssignRow = FindOrAddVar(s.in, name);
            s.state = State::ExpectFirst;
            if (s.N != 0) s.Fail();  // only the first operand can be a target
            break;
        }
        case State::ExpectFirst:
        case State::AfterListItem:
            break;
        default:
            s.Fail();
    }
    if (s.state == State::AfterListItem || s.NameListGiven) {
        s.state = State::ExpectFirst;
        s.in.ListCount = 0;
    }
}

void OperatorChar(Scan& s, char c) {
    if (s.state == State::InString) {
        s.Extend();
        return;
    }
    const bool blank = c == ' ';
    // Close the operand being read.
    switch (s.state) {
        case State::InInteger:
        case State::InFloat:
        case State::AfterString:
            s.StoreLiteral(true);
            break;
        case State::InName:
            s.LoadVariable(true);
            if (s.InBracket) s.Fail();
            break;
        case State::AfterPostfix:
            s.ClosePostfix();
            break;
        case State::AfterPrefix:
            s.Fail();
            break;
        default:
            break;
    }
    if ((blank && s.NameListGiven) || s.state == State::AfterListItem) s.ListWriteBack();
    if (!blank && s.state == State::AfterListItem) s.Fail();

    if (s.state == State::ExpectOperand) {
        if (blank) {
            s.TrailingUpdate();
            s.ended = true;
            return;
        }
        const auto info = InfoOf(c);
        if (info.code == s.Opr(s.N).Code)
            s.Opr(s.N).Priority = static_cast<std::int16_t>(s.Opr(s.N).Priority + 5);
        else if (c == '-')
            s.state = State::ExpectFirst;  // a sign: read by the next step
        else
            s.Fail();
        s.OpFlag = 2;
    }
    if (s.state == State::ExpectFirst) {
        if (c == '-') {
            s.Op(s.N) = {"-1", std::string(kInteger)};
            s.OpFlag = 1;
        } else {
            // No operand yet: the left operand is the assignment target's current value.
            s.state = State::ExpectOperand;
            const auto& row = s.in.VarTable.Row(s.in.AssignRow);
            s.Op(s.N) = {row.Value, row.Type};
            if (blank) {
                s.ended = true;
                return;
            }
            if (!s.Advance()) return;
            s.Record(s.N, c);
            s.OpFlag = 2;
        }
    }
    if (s.OpFlag == 2) {
        s.OpFlag = 0;
        return;
    }
    // The blank that ends the expression only counts N on; any other operator needs a slot.
    ++s.N;
    s.state = State::ExpectOperand;
    if (blank) {
        s.ended = true;
        return;
    }
    if (s.N > kMaxSlot) {
        s.Fail();
        return;
    }
    s.Record(s.N, c);
    if (s.OpFlag == 1) {
        s.Opr(s.N) = {kMul, 100};  // unary minus: (-1) * operand, before everything else
        s.OpFlag = 0;
    }
}

}  // namespace

void Scan::Record(int k, char c) {
    const auto info = InfoOf(c);
    Opr(k) = {info.code, info.priority};
}

void Scan::StoreLiteral(bool applyOverride) {
    const std::string_view type = state == State::InInteger ? kInteger
                                  : state == State::InFloat ? kFloat
                                                            : kString;
    Operand& op = Op(N);
    op.Value.assign(Token());
    op.Type.assign(type);
    if (applyOverride && !TypeOverride.empty()) {
        op.Value = CoerceToType(op.Value, TypeOverride);
        op.Type = TypeOverride;
    }
}

void Scan::LoadVariable(bool applyOverride) {
    std::string name(Token());
    const int row = FindOrAddVar(in, name);
    Operand& op = Op(N);
    const auto& cells = in.VarTable.Row(row);
    op.Value = cells.Value;
    op.Type = cells.Type;
    if (applyOverride && !TypeOverride.empty()) {
        op.Value = CoerceToType(op.Value, TypeOverride);
        op.Type = TypeOverride;
        // "%x" makes x an integer for good, unless x is protected.
        if (row != 0 && Token().front() != '.') {
            auto& target = in.VarTable.Row(row);
            target.Value = op.Value;
            target.Type = TypeOverride;
        }
    }
}

const std::string& EvalExpression(runner::Interpreter& in, std::string_view expression) {
    if (in.ListsWritten) {
        for (auto& slot : in.ListNames) slot.clear();
        for (auto& slot : in.ListValues) slot.clear();
        in.ListsWritten = false;
    }
    in.ListCount = 0;
    in.ResultText.clear();

    // Statements arrive trimmed and followed by one blank already; others are made so.
    const bool shaped = expression.size() >= 2 && expression.front() != ' ' &&
                        expression.back() == ' ' && expression[expression.size() - 2] != ' ';
    std::string reshaped;
    if (!shaped) {
        reshaped.assign(text::TrimBlanks(expression));
        reshaped += ' ';
    }
    const std::string_view text = shaped ? expression : std::string_view(reshaped);
    in.AssignRow = 0;
    Scan s(in, text);
    s.Op(0);
    s.Opr(0);

    // At most one "=": a second one is an error at its position (after the first character
    // has been handled, which may itself be the error).
    if (const auto first = text.find('='); first != std::string::npos) {
        if (const auto second = text.find('=', first + 1); second != std::string::npos) {
            s.error = true;
            s.ErrorPos = static_cast<int>(second) + 1;
        }
    }
    const bool twoEquals = s.error;
    const int length = static_cast<int>(text.size());
    for (s.i = 1; s.i <= length; ++s.i) {
        const char c = text[static_cast<std::size_t>(s.i) - 1];
        switch (ClassOf(c)) {
            case CharClass::Digit:
                Digit(s);
                break;
            case CharClass::Operator:
                OperatorChar(s, c);
                break;
            case CharClass::Point:
                Point(s);
                break;
            case CharClass::Quote:
                Quote(s);
                break;
            case CharClass::Reserved:
                Reserved(s, c);
                break;
            case CharClass::Prefix:
                Prefix(s, c);
                break;
            case CharClass::Bang:
                s.Bang();
                break;
            case CharClass::Bracket:
                Bracket(s, c);
                break;
            case CharClass::Semicolon:
                s.Semicolon();
                break;
            case CharClass::Equals:
                Equals(s);
                break;
            case CharClass::Apostrophe:
                s.Apostrophe();
                break;
            case CharClass::Other:
                Other(s);
                break;
        }
        if (s.error || s.ended || twoEquals) break;
    }
    if (s.error) {
        in.ResultText =
            std::string("! Ошибка в строке выражения! Позиция: "_cp) + std::to_string(s.ErrorPos);
        return in.ResultText;
    }
    s.Reduce();
    return in.ResultText;
}

}  // namespace values
