// SPDX-License-Identifier: Apache-2.0
// List assignment ("a;b;=1;2;"), fills ("=0!"), wildcard names ("x!"), the apostrophe forms
// ("x'", "x''", "'x") and trailing updates ("x+ " ... "x^ "). All of it happens during the
// scan and writes the variable table directly.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>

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

}  // namespace

void Scan::Semicolon() {
    auto& lists = in;
    in.ListsWritten = true;
    if (state != State::InString) NotReplayable();
    switch (state) {
        case State::InString:
            Extend();
            break;
        case State::InInteger:
        case State::InFloat:
        case State::AfterString:
            StoreLiteral(false);
            state = State::AfterListItem;
            if (lists.ListCount < state::kListSlots) {
                lists.ListValues[lists.ListCount] = Op(N).Value;
                lists.ListData[lists.ListCount] = Op(N).Data;
            }
            if (lists.ListCount < state::kListSlots) ++lists.ListCount;
            break;
        case State::InName:
            state = State::AfterListItem;
            NameListGiven = true;
            if (lists.ListCount < state::kListSlots)
                lists.ListNames[lists.ListCount] = std::string(Token());
            LoadVariable(false);  // a range rewrites ListNames from slot 0
            if (lists.ListCount < state::kListSlots) ++lists.ListCount;
            break;
        case State::AfterListItem:
            break;  // ";;" is ";"
        default:
            Fail();
    }
}

void Scan::Bang() {
    in.ListsWritten = true;
    if (state != State::InString) NotReplayable();
    switch (state) {
        case State::InString:
            Extend();
            return;
        case State::InInteger:
        case State::InFloat:
        case State::AfterString:
            StoreLiteral(false);
            break;
        case State::InName: {
            // Wildcard: every existing variable whose name begins with the token; none created.
            const std::string_view prefix = Token();
            const int rows = in.VarTable.Count();
            for (int row = 1; row <= rows && in.ListCount < state::kListSlots; ++row) {
                const std::string& name = in.VarTable.Row(row).Name;
                if (name.compare(0, prefix.size(), prefix) == 0)
                    in.ListNames[in.ListCount++] = name;
            }
            break;
        }
        default:
            Fail();
            return;
    }
    // Fill: every empty value slot receives the operand just read.
    const std::string& value = Op(N).Value;
    for (std::size_t m = 0; m < in.ListValues.size(); ++m) {
        if (!in.ListValues[m].empty()) continue;
        in.ListValues[m] = value;
        in.ListData[m] = Op(N).Data;
    }
    state = State::AfterListItem;
    if (in.ListCount < state::kListSlots) ++in.ListCount;
}

void Scan::Apostrophe() {
    if (state != State::InString) NotReplayable();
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
            Op(N) =
                quote ? Operand{" ", std::string(kString)} : Operand{"-1", std::string(kInteger)};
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
        case State::AfterPostfix: {
            // A further apostrophe stores the value plus one (a text gains a blank).
            if (!IsVarOperand || Protected(Token())) break;
            std::string name(Token());
            const int row = FindOrAddVar(in, name);
            if (row == 0) break;
            auto& cells = in.VarTable.Row(row);
            if (Op(N).Type == kString) {
                if (TextFits(in, cells.Value.size(), 1)) cells.Value += ' ';
            } else
                cells.Value = NumberToText(TextToNumber(Op(N).Value) + 1);
            if (cells.Type.empty()) in.VarTable.NoteMaybeUntyped(row);
            break;
        }
        case State::AfterPrefix:
            Fail();
            break;
        case State::AfterListItem:
            break;
        default:
            Fail();
    }
}

void Scan::ClosePostfix() {
    NotReplayable();
    // "x'" is x + 1: an implicit addition of the highest priority.
    if (!Advance()) return;
    Opr(N) = {kAdd, 100};
    const bool textual = Op(N - 1).Type == kString;
    Op(N) = {textual ? " " : "1", ""};
}

void Scan::ListWriteBack() {
    NotReplayable();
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

void Scan::TrailingUpdate() {
    const int k = N;
    const std::int16_t code = Opr(k).Code;
    if (code < kAdd || code > kPow || k < 1) return;
    // Recorded with the variable's name when the update writes one, so that a replay repeats it.
    const bool writes = IsVarOperand && !Protected(Token());
    if (writes)
        RecordToken(state::ScanStep::Kind::TrailingUpdate);
    else
        RecordStep(state::ScanStep::Kind::TrailingUpdate);
    UpdateInPlace(k, code,
                  writes ? std::function<int()>([this] {
                      std::string name(Token());
                      return FindOrAddVar(in, name);
                  })
                         : std::function<int()>());
}

std::optional<double> Scan::UpdateInPlace(int k, std::int16_t code,
                                          const std::function<int()>& targetRow) {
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
        if (r == std::trunc(r) && std::fabs(r) < 1e15) {
            // Written in place as NumberToText writes it: every digit.
            char digits[24];
            const auto [end, ec] =
                std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(r));
            (void)ec;
            left.Value.assign(digits, end);
            whole = r == 0 ? 0.0 : r;
            left.Number.Remember(left.Value, *whole);
        } else {
            left.Value = NumberToText(r);
        }
    }
    if (!targetRow) return whole;
    const int row = targetRow();
    if (row == 0) return whole;
    auto& cells = in.VarTable.Row(row);
    cells.Value.assign(left.Value);
    if (whole) cells.Number.Remember(cells.Value, *whole);
    if (cells.Type.empty()) in.VarTable.NoteMaybeUntyped(row);
    return whole;
}

}  // namespace values
