// SPDX-License-Identifier: Apache-2.0
// The expression scanner: one pass over the characters, a switch on the character class and
// the scanner state, collecting operands and prioritised operators.
#include "values/Expression.h"

#include <optional>
#include <utility>

#include "text/CodePage.h"
#include "text/DataText.h"
#include "text/Primitives.h"
#include "values/CharTable.h"
#include "values/DataIndex.h"
#include "values/Numbers.h"
#include "values/ScanMemo.h"
#include "values/ScanState.h"
#include "values/Types.h"

namespace values {
namespace {

using text::operator""_cp;

// A name the lookup rewrites ("[]") or expands (a range): its lookup is not a plain one that
// a replay may remember.
bool IsRewrittenName(std::string_view name) {
    return name.find('[') != std::string_view::npos &&
           (name.find("[]") != std::string_view::npos || name.find("..") != std::string_view::npos);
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
    if (s.state == State::ExpectFirst || s.state == State::ExpectOperand) {
        s.TypeOverride = c == '@' ? kFloat : c == '%' ? kInteger : kString;
        s.NotReplayable();
    } else if (s.state == State::InString)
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
            if (IsRewrittenName(name))
                s.NotReplayable();
            else
                s.RecordToken(state::ScanStep::Kind::Target);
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

// Closes the operand being read when an operator or the final blank arrives.
void CloseOperand(Scan& s) {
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
}

// An operator right after another: the same one doubled raises its priority, "-" is a sign.
// False when the blank ended the expression with a trailing update.
bool SecondOperator(Scan& s, char c, bool blank) {
    if (blank) {
        s.TrailingUpdate();
        s.ended = true;
        return false;
    }
    if (CharInfoOf(c).op == s.Opr(s.N).Code)
        s.Opr(s.N).Priority = static_cast<std::int16_t>(s.Opr(s.N).Priority + 5);
    else if (c == '-')
        s.state = State::ExpectFirst;  // a sign: read by the next step
    else
        s.Fail();
    s.OpFlag = 2;
    return true;
}

// An operator before any operand: "-" is a sign; any other takes the assignment target's
// current value as its left operand. False when the expression ended here.
bool FirstOperator(Scan& s, char c, bool blank) {
    if (c == '-') {
        s.RecordStep(state::ScanStep::Kind::Literal, "-1", kInteger);
        s.Op(s.N) = {"-1", std::string(kInteger)};
        s.OpFlag = 1;
        return true;
    }
    s.state = State::ExpectOperand;
    s.RecordStep(state::ScanStep::Kind::TargetValue);
    const auto& row = s.in.VarTable.Row(s.in.AssignRow);
    s.Op(s.N) = {row.Value, row.Type};
    s.Op(s.N).Data = row.Data;
    if (blank) {
        s.ended = true;
        return false;
    }
    if (!s.Advance()) return false;
    s.Record(s.N, c);
    s.OpFlag = 2;
    return true;
}

// An operator after an operand: the next slot. The blank that ends the expression only
// counts N on.
void NextOperator(Scan& s, char c, bool blank) {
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

void OperatorChar(Scan& s, char c) {
    if (s.state == State::InString) {
        s.Extend();
        return;
    }
    const bool blank = c == ' ';
    CloseOperand(s);
    if ((blank && s.NameListGiven) || s.state == State::AfterListItem) s.ListWriteBack();
    if (!blank && s.state == State::AfterListItem) s.Fail();

    if (s.state == State::ExpectOperand && !SecondOperator(s, c, blank)) return;
    if (s.state == State::ExpectFirst && !FirstOperator(s, c, blank)) return;
    if (s.OpFlag == 2) {
        s.OpFlag = 0;
        return;
    }
    NextOperator(s, c, blank);
}

// One character of the expression, dispatched on its class.
void ScanChar(Scan& s, char c) {
    switch (CharInfoOf(c).charClass) {
        case CharClass::Digit:
            return Digit(s);
        case CharClass::Operator:
            return OperatorChar(s, c);
        case CharClass::Point:
            return Point(s);
        case CharClass::Quote:
            return Quote(s);
        case CharClass::Reserved:
            return Reserved(s, c);
        case CharClass::Prefix:
            return Prefix(s, c);
        case CharClass::Bang:
            return s.Bang();
        case CharClass::Bracket:
            return Bracket(s, c);
        case CharClass::Semicolon:
            return s.Semicolon();
        case CharClass::Equals:
            return Equals(s);
        case CharClass::Apostrophe:
            return s.Apostrophe();
        case CharClass::Other:
            return Other(s);
    }
}

// Empties what the previous evaluation left: list slots, the result.
void StartEvaluation(Interpreter& in) {
    if (in.ListsWritten) {
        for (auto& slot : in.ListNames) slot.clear();
        for (auto& slot : in.ListValues) slot.clear();
        in.ListData.fill(false);
        in.ListsWritten = false;
    }
    in.ListCount = 0;
    in.ResultText.clear();
    in.ResultData = false;
    in.AssignRow = 0;
}

// At most one "=": a second one is an error at its position (after the first character
// has been handled, which may itself be the error).
void CheckSecondEquals(Scan& s, std::string_view text) {
    if (const auto first = text.find('='); first != std::string::npos) {
        if (const auto second = text.find('=', first + 1); second != std::string::npos) {
            s.error = true;
            s.ErrorPos = static_cast<int>(second) + 1;
        }
    }
}

}  // namespace

void Scan::Record(int k, char c) {
    const CharInfo& info = CharInfoOf(c);
    Opr(k) = {info.op, info.priority};
}

void Scan::StoreLiteral(bool applyOverride) {
    const std::string_view type = state == State::InInteger ? kInteger
                                  : state == State::InFloat ? kFloat
                                                            : kString;
    if (applyOverride && !TypeOverride.empty())
        NotReplayable();
    else
        RecordToken(state::ScanStep::Kind::Literal, type);
    Operand& op = Op(N);
    op.Value.clear();  // emptied and appended to: cheaper than a replacing assign
    op.Data = type == kString && text::IsDataLiteral(Token());
    if (op.Data) {
        // A group's data result: read back as the same data text, and never replayed, as the
        // text changes with every result.
        NotReplayable();
        op.Value = text::ReadDataLiteral(Token());
    } else {
        op.Value.append(Token());
    }
    SetTypeCode(op.Type, type);
    if (applyOverride && !TypeOverride.empty()) {
        op.Value = CoerceToType(op.Value, TypeOverride);
        op.Type = TypeOverride;
        op.Data = StaysData(op.Data, op.Value, op.Type);
    }
}

void Scan::LoadVariable(bool applyOverride) {
    std::string name(Token());
    if ((applyOverride && !TypeOverride.empty()) || IsRewrittenName(name))
        NotReplayable();
    else
        RecordToken(state::ScanStep::Kind::Variable);
    const int row = FindOrAddVar(in, name);
    Operand& op = Op(N);
    const auto& cells = in.VarTable.Row(row);
    op.Value = cells.Value;
    op.Type = cells.Type;
    op.Number = cells.Number;
    op.Data = cells.Data;
    if (applyOverride && !TypeOverride.empty()) {
        op.Value = CoerceToType(op.Value, TypeOverride);
        op.Type = TypeOverride;
        op.Data = StaysData(op.Data, op.Value, op.Type);
        // "%x" makes x an integer for good, unless x is protected.
        if (row != 0 && Token().front() != '.') {
            auto& target = in.VarTable.Row(row);
            target.Value = op.Value;
            target.Type = TypeOverride;
            target.Data = op.Data;
        }
    }
}

std::string SyntaxErrorMessage(int position) {
    return std::string("! Ошибка в строке выражения! Позиция: "_cp) + std::to_string(position);
}

namespace {

// The text of an expression that is one plain text literal and nothing else ("abc" and the
// blank after it), as the scan would leave it in ResultText: no quote, no "=" and none of the
// characters that mark the lists inside it, and not empty (which reads as 0). A built-in's
// arguments are often such literals, read without a scan or a memo search.
std::optional<std::string_view> PlainTextLiteral(std::string_view text) {
    if (text.size() < 4 || text.front() != '"' || text[text.size() - 2] != '"' ||
        text.back() != ' ')
        return std::nullopt;
    const std::string_view inner = text.substr(1, text.size() - 3);
    if (inner.find_first_of("\";!'=") != std::string_view::npos) return std::nullopt;
    return inner;
}

// EvalExpression, with the recorded scan kept in slot when there is one, else in the memo.
const std::string& Evaluate(Interpreter& in, std::string_view expression, state::ScanSlot* slot,
                            ResultUse use) {
    StartEvaluation(in);
    // Statements arrive trimmed and followed by one blank already; others are made so.
    const bool shaped = expression.size() >= 2 && expression.front() != ' ' &&
                        expression.back() == ' ' && expression[expression.size() - 2] != ' ';
    std::string reshaped;
    if (!shaped) {
        reshaped.assign(text::TrimBlanks(expression));
        reshaped += ' ';
    }
    const std::string_view text = shaped ? expression : std::string_view(reshaped);
    if (const auto literal = PlainTextLiteral(text)) {
        if (text::IsDataLiteral(*literal)) {
            in.ResultData = true;
            return in.ResultText = text::ReadDataLiteral(*literal);
        }
        return in.ResultText.assign(*literal);
    }
    Scan s(in, text);
    s.resultUnread = use == ResultUse::Unread;
    s.Op(0);
    s.Opr(0);
    if (state::ScannedExpression* scanned = slot ? slot->Scanned.get() : FindScanned(in, text)) {
        if (ReplayScan(s, *scanned)) return in.ResultText;
        // A replayed trailing update may end the evaluation as the scan did.
        if (!s.failure.empty()) return in.ResultText.assign(s.failure);
        if (!s.refused) s.Reduce();
        return in.ResultText;
    }
    // Data that names one plain element between an index's brackets is written as that name.
    // Only here: a text that holds a data literal in an index is never kept for a replay.
    if (text::MayHoldDataLiteral(text))
        if (const auto indexed = DataIndexesAsNames(text))
            return Evaluate(in, *indexed, nullptr, use);
    ScanRecorder recorder;
    const bool records = slot ? !slot->Unreplayable && !std::exchange(slot->RecordLater, false)
                              : WorthRecording(in, text);
    if (records) s.recorder = &recorder;

    CheckSecondEquals(s, text);
    const bool twoEquals = s.error;
    const int length = static_cast<int>(text.size());
    for (s.i = 1; s.i <= length; ++s.i) {
        ScanChar(s, text[static_cast<std::size_t>(s.i) - 1]);
        if (s.error || s.ended || twoEquals) break;
    }
    if (slot && !recorder.replayable) slot->Unreplayable = true;
    if (s.error) {
        // Counted in the statement with its data shown as quoted texts, not in the data
        // literals' escapes.
        in.FailedPosition = s.ErrorPos;
        in.FailedStatement = text::DataLiteralsShown(text, in.FailedPosition);
        in.ResultText = SyntaxErrorMessage(in.FailedPosition);
        return in.ResultText;
    }
    if (!s.failure.empty()) return in.ResultText.assign(s.failure);
    if (s.refused) return in.ResultText;
    if (slot)
        KeepScanIn(*slot, s);
    else
        KeepScan(in, text, s);
    s.Reduce();
    return in.ResultText;
}

}  // namespace

const std::string& EvalExpression(Interpreter& in, std::string_view expression) {
    return Evaluate(in, expression, nullptr, ResultUse::Read);
}

const std::string& EvalExpression(Interpreter& in, std::string_view expression,
                                  state::ScanSlot& slot, ResultUse use) {
    return Evaluate(in, expression, &slot, use);
}

}  // namespace values
