// Statement evaluation: parenthesised groups innermost first, each a statement of its own
// whose result takes the group's place; then the flat statement, offered first to the
// built-ins and then to the expression evaluator.
#include <string>

#include "builtins/core/Dispatch.h"
#include "runner/Runner.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Expression.h"

namespace runner {

void EvalStatement(Interpreter& in, std::string_view text) {
    in.ResultText.clear();
    std::string statement(text::TrimBlanks(text));
    statement += ' ';
    const bool echo = statement[0] == '=';
    if (echo) in.EchoRequested = true;
    const std::string_view body =
        echo ? std::string_view(statement).substr(1) : std::string_view(statement);
    in.BuiltinHandled = false;
    builtins::RunBuiltin(in, statement, body);
    if (!in.BuiltinHandled) values::EvalExpression(in, statement);
}

namespace {

// More passes of the group loop than any statement's own groups need: only results that keep
// bringing new groups back get this far.
constexpr int kMaxGroupPasses = 100000;

// EvalNested; the result is copied out only for callers that use it.
bool EvalNestedInto(Interpreter& in, std::string& text, std::string* result) {
    if (text.empty() || text == " ") return false;
    const int index = FirstFreeBlock(in);
    const std::string_view trimmed = text::TrimBlanks(text);
    if (!trimmed.empty() && trimmed.front() == ':') {
        RunControl(in, text, index);
        return false;
    }
    int passes = 0;
    while (text.find('(') != std::string::npos) {
        // A ")" must follow the first "(" for narrowing to go inside a group.
        const bool closes = text.find(')', text.find('(')) != std::string::npos;
        std::string s = text;
        for (;;) {
            int start = 1;
            std::string t = text::ScanToken(s, start, "(", ")", in.ScanPos);
            if (t.find('(') == std::string::npos || !closes) break;
            s = std::move(t);
        }
        int start = 1;
        const std::string group = text::ScanToken(s, start, "(", ")", in.ScanPos);
        EvalStatement(in, group);
        if (text::IsErrorResult(in.ResultText)) {
            PrintOut(in, in.ResultText);
            return false;
        }
        const std::string whole = "(" + group + ")";
        const std::string before = text;
        text::ReplaceAllInPlace(text, whole, in.ResultText);
        // An unmatched "(" leaves the text as it was, and a result that holds its own group
        // would bring it back: either way the loop would never end, so the statement is
        // evaluated as it now stands. The pass limit ends any other loop a result could feed.
        const bool stuck = text == before || in.ResultText.find(whole) != std::string::npos ||
                           ++passes > kMaxGroupPasses;
        if (in.EchoRequested) {
            PrintOut(in, in.ResultText);
            in.EchoRequested = false;
        }
        if (stuck) break;
        if (in.Front.StopRequested()) return false;
    }
    EvalStatement(in, text);
    if (result) *result = in.ResultText;  // taken before printing renders it
    if (text::IsErrorResult(in.ResultText) || in.EchoRequested) {
        PrintOut(in, in.ResultText);
        in.EchoRequested = false;
    }
    return true;
}

}  // namespace

std::string EvalNested(Interpreter& in, std::string& text) {
    std::string result;
    EvalNestedInto(in, text, &result);
    return result;
}

void RunStatement(Interpreter& in, std::string& text) {
    EvalNestedInto(in, text, nullptr);
}

namespace {

// EvalNested of a flat statement by its facts; the result is copied out only for callers that
// use it.
void EvalFlatInto(Interpreter& in, const state::FlatStatement& flat, std::string* result,
                  bool replayed) {
    if (flat.Blank) return;
    // EvalStatement, with the trimming and the dispatcher's look already done.
    in.ResultText.clear();
    if (flat.Echo) in.EchoRequested = true;
    in.BuiltinHandled = false;
    if (flat.MaybeBuiltin) {
        std::string statement = flat.Shaped;
        const std::string_view body = std::string_view(statement).substr(flat.Echo ? 1 : 0);
        builtins::RunBuiltin(in, statement, body);
    }
    if (!in.BuiltinHandled) {
        // Unset again however the evaluation ends, an exception included.
        struct Unread {
            bool& flag;
            ~Unread() { flag = false; }
        } unread{in.ResultUnread};
        in.ResultUnread = replayed && !result && !flat.Echo;
        values::EvalExpression(in, flat.Shaped, flat.Scan);
    }
    if (result) *result = in.ResultText;  // taken before printing renders it
    if (text::IsErrorResult(in.ResultText) || in.EchoRequested) {
        PrintOut(in, in.ResultText);
        in.EchoRequested = false;
    }
}

}  // namespace

std::string EvalFlatStatement(Interpreter& in, const state::FlatStatement& flat) {
    std::string result;
    EvalFlatInto(in, flat, &result, false);
    return result;
}

void RunFlatStatement(Interpreter& in, const state::FlatStatement& flat, bool replayed) {
    EvalFlatInto(in, flat, nullptr, replayed);
}

}  // namespace runner
