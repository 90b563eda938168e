// SPDX-License-Identifier: Apache-2.0
#include "values/Print.h"

#include "text/DataText.h"
#include "text/Literals.h"
#include "values/Expression.h"

namespace values {
namespace {

// The line being run as it was written, and for the syntax error the scanner just gave, the
// statement it rejected: what the error report points at.
state::ErrorContext ContextOf(const state::Interpreter& in, std::string_view message) {
    state::ErrorContext context;
    if (in.ActiveLine >= 0 && in.ProgramLines.Holds(static_cast<std::size_t>(in.ActiveLine)))
        context.Written = in.ProgramLines.Written(static_cast<std::size_t>(in.ActiveLine));
    if (in.FailedPosition > 0 && message == SyntaxErrorMessage(in.FailedPosition)) {
        context.Evaluated = in.FailedStatement;
        context.Position = in.FailedPosition;
    }
    return context;
}

// Where the line being run came from: its stored origin, read only when an error is reported
// (a replayed line would otherwise copy it on every pass).
state::Origin ActiveOrigin(const state::Interpreter& in) {
    if (in.ActiveLine >= 0 && in.ProgramLines.Holds(static_cast<std::size_t>(in.ActiveLine)))
        return in.ProgramLines.OriginOf(static_cast<std::size_t>(in.ActiveLine));
    return {};
}

}  // namespace

namespace {

void Show(state::Interpreter& in, const std::string& text) {
    in.Front.Print(text);
    if (text::IsErrorResult(text))
        in.Front.ReportErrorIn(ActiveOrigin(in), text, ContextOf(in, text));
}

}  // namespace

void PrintOut(state::Interpreter& in, std::string& text) {
    // Raw statement text (IF's then-text) shows its data as statements showed it before.
    if (text::MayHoldDataLiteral(text)) text = text::DataLiteralsAsProtected(text);
    text = text::RenderOutput(text);
    Show(in, text);
}

void PrintResult(state::Interpreter& in) {
    if (!in.ResultData) {
        PrintOut(in, in.ResultText);
        return;
    }
    in.ResultText = text::RenderData(in.ResultText);
    in.ResultData = false;  // what is left is the shown text
    Show(in, in.ResultText);
}

void PrintError(state::Interpreter& in, std::string_view message) {
    std::string line(message);
    PrintOut(in, line);
}

}  // namespace values
