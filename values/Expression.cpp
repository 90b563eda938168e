// SPDX-License-Identifier: Apache-2.0
// The expression evaluator: a text's compiled form (values/Compiler.h), kept or made now, run by
// the executor (values/Executor.h).
#include "values/Expression.h"

#include <memory>
#include <optional>
#include <utility>

#include "text/CodePage.h"
#include "text/DataText.h"
#include "text/Primitives.h"
#include "values/Compiler.h"
#include "values/DataIndex.h"
#include "values/Executor.h"
#include "values/ScanMemo.h"
#include "values/ScanState.h"

namespace values {
namespace {

using text::operator""_cp;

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

}  // namespace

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

// EvalExpression: the text's kept form executed, or the text compiled, executed, and kept in
// slot when there is one, else in the memo.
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
    Scan s(in);
    s.resultUnread = use == ResultUse::Unread;
    s.Op(0);
    const bool caches = in.Config.Caches;
    if (state::ScannedExpression* kept = !caches ? nullptr
                                         : slot  ? slot->Scanned.get()
                                                 : FindScanned(in, text)) {
        Execute(s, *kept, text);
        return in.ResultText;
    }
    // Data that names one plain element between an index's brackets is written as that name.
    // Only here: a text that holds a data literal is never kept.
    if (text::MayHoldDataLiteral(text))
        if (const auto indexed = DataIndexesAsNames(text))
            return Evaluate(in, *indexed, nullptr, use);
    state::ScannedExpression& form = in.ScanMemo.Scratch;
    Compile(text, form);
    const bool keeps = caches && !form.holdsData &&
                       (slot ? !slot->Unreplayable && !std::exchange(slot->RecordLater, false)
                             : WorthRecording(in, text));
    if (slot && form.holdsData) slot->Unreplayable = true;
    Execute(s, form, text);
    if (!keeps) return in.ResultText;
    if (slot)
        slot->Scanned = std::make_unique<state::ScannedExpression>(std::move(form));
    else
        KeepScan(in, text) = std::move(form);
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
