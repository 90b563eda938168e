// SPDX-License-Identifier: Apache-2.0
// Statement evaluation: parenthesised groups innermost first, each a statement of its own
// whose result takes the group's place (runner/GroupScan.h); then the flat statement, offered
// first to the built-ins and then to the expression evaluator. Stored lines come with their
// facts: flat statements, and statements of one group, run by what is known of them.
#include <new>
#include <optional>
#include <string>

#include "builtins/core/Dispatch.h"
#include "runner/GroupScan.h"
#include "runner/LineCache.h"
#include "runner/Runner.h"
#include "text/CodePage.h"
#include "text/DataText.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Expression.h"
#include "values/TextLimit.h"

namespace runner {

void EvalStatement(Interpreter& in, std::string_view text) {
    in.ResultText.clear();
    in.ResultData = false;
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

using text::operator""_cp;

// More passes of the group loop than any statement's own groups need: only results that keep
// bringing new groups back get this far.
constexpr int kMaxGroupPasses = 100000;

// The longest group result whose statement a stored line of one group keeps.
constexpr std::size_t kKeptResult = 1024;

// What a group's result puts into the statement: the result itself, or a data result as a data
// literal (text::DataLiteral), which reads back as the same data and never as code. A quoted
// text result gives its text without the quotes.
const std::string& SplicedResult(const Interpreter& in, std::string& literal) {
    if (!in.ResultData) return in.ResultText;
    std::string_view data = in.ResultText;
    if (data.size() >= 2 && data.front() == '"' && data.back() == '"')
        data = data.substr(1, data.size() - 2);
    literal = text::DataLiteral(data);
    return literal;
}

// The group loop: each pass evaluates the innermost group and puts its result in the place of
// every copy of the group. When `evaluated`, the first pass has found and evaluated its group
// already. False when a group failed, the text would outgrow the text limit or a stop was asked
// for.
bool RunGroupLoop(Interpreter& in, GroupScan& scan, bool evaluated) {
    int passes = 0;
    for (; evaluated || scan.HasOpen(); evaluated = false) {
        if (!evaluated) EvalStatement(in, scan.Next(in.ScanPos));
        if (text::IsErrorResult(in.ResultText)) {
            PrintResult(in);
            return false;
        }
        std::string literal;
        const GroupScan::Outcome outcome =
            scan.Replace(SplicedResult(in, literal), state::kTextLimit);
        if (outcome == GroupScan::Outcome::TooLong) {
            values::TextFits(in, state::kTextLimit + 1);  // reported as every such refusal
            return false;
        }
        // An unmatched "(" leaves the text as it was, and a result that holds its own group
        // would bring it back: either way the loop would never end, so the statement is
        // evaluated as it now stands. The pass limit ends any other loop a result could feed.
        const bool stuck = outcome == GroupScan::Outcome::Stuck || ++passes > kMaxGroupPasses;
        if (in.EchoRequested) {
            PrintResult(in);
            in.EchoRequested = false;
        }
        if (stuck) break;
        if (in.Front.StopRequested()) return false;
    }
    return true;
}

// The group loop on text, which is left as the loop left it.
bool EvalGroups(Interpreter& in, std::string& text) {
    GroupScan scan(std::move(text));
    const bool going = RunGroupLoop(in, scan, false);
    text = scan.Take();
    return going;
}

// EvalStatement by a flat statement's facts, with the trimming and the dispatcher's look done.
// unread: nobody reads the result, so that an assignment may leave ResultText empty
// (values::ResultUse::Unread).
void EvalFlatFacts(Interpreter& in, const state::FlatStatement& flat, bool unread) {
    in.ResultText.clear();
    in.ResultData = false;
    if (flat.Echo) in.EchoRequested = true;
    in.BuiltinHandled = false;
    if (flat.MaybeBuiltin) {
        if (!flat.Builtin)
            flat.Builtin = builtins::LookUpBuiltin(std::string_view(flat.Shaped).substr(flat.Echo));
        std::string statement = flat.Shaped;
        builtins::RunBuiltinRow(in, statement, *flat.Builtin);
    }
    if (!in.BuiltinHandled) {
        // An echo still pending (a failed "=" group before this statement) reads the result.
        const bool nobodyReads = unread && !in.EchoRequested;
        values::EvalExpression(in, flat.Shaped, flat.Scan,
                               nobodyReads ? values::ResultUse::Unread : values::ResultUse::Read);
    }
}

// EvalNested; the result is copied out only for callers that use it.
bool EvalNestedInto(Interpreter& in, std::string& text, std::string* result) {
    if (text.empty() || text == " ") return false;
    const int index = FirstFreeBlock(in);
    const std::string_view trimmed = text::TrimBlanks(text);
    if (!trimmed.empty() && trimmed.front() == ':') {
        RunControl(in, text, index);
        return false;
    }
    if (text.find('(') != std::string::npos && !EvalGroups(in, text)) return false;
    EvalStatement(in, text);
    // Taken before printing renders it. Raw statement text (IF's then-text) leaves as a value
    // with its data shown as before, never as data literals.
    if (result)
        *result = in.ResultData || !text::MayHoldDataLiteral(in.ResultText)
                      ? in.ResultText
                      : text::DataLiteralsAsProtected(in.ResultText);
    if (text::IsErrorResult(in.ResultText) || in.EchoRequested) {
        PrintResult(in);
        in.EchoRequested = false;
    }
    return true;
}

void GuardedEvalNested(Interpreter& in, std::string& text, std::string* result) {
    try {
        EvalNestedInto(in, text, result);
    } catch (const std::bad_alloc&) {
        EndOutOfMemory(in);
        if (result) result->clear();
    }
}

}  // namespace

void EndOutOfMemory(Interpreter& in) noexcept {
    in.ResultText.clear();
    in.ResultData = false;
    in.EchoRequested = false;
    in.BuiltinHandled = false;
    try {
        PrintError(in, "! Не хватает памяти!"_cp);
    } catch (const std::bad_alloc&) {
        // Not even the error line fits: the statement still ends, and the run goes on.
    }
}

std::string EvalNested(Interpreter& in, std::string& text) {
    std::string result;
    GuardedEvalNested(in, text, &result);
    return result;
}

void RunStatement(Interpreter& in, std::string& text) {
    GuardedEvalNested(in, text, nullptr);
}

namespace {

// EvalNested of a flat statement by its facts; the result is copied out only for callers that
// use it.
void EvalFlatInto(Interpreter& in, const state::FlatStatement& flat, std::string* result,
                  bool replayed) {
    if (flat.Blank) return;
    EvalFlatFacts(in, flat, replayed && !result && !flat.Echo);
    if (result) *result = in.ResultText;  // taken before printing renders it
    if (text::IsErrorResult(in.ResultText) || in.EchoRequested) {
        PrintResult(in);
        in.EchoRequested = false;
    }
}

// A "(" or ")" in a group's result, read a character at a time: results are mostly short.
bool HasBracket(std::string_view result) {
    for (const char c : result)
        if (c == '(' || c == ')') return true;
    return false;
}

bool IsDigitRun(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The statement a grouped statement leaves with a new result, kept as its last one. A result
// of digits after one of digits (a counter, an index) changes the statement's scan only in the
// tokens holding them, so the recorded scan is carried over; other results that change on
// every pass are recorded only once they come again, and so never replayed.
void ReadLastStatement(const state::GroupedStatement& grouped, const std::string& result) {
    state::FlatStatement& last = grouped.LastStatement;
    const bool digits = IsDigitRun(result);
    const bool carries = digits && grouped.HasLast && IsDigitRun(grouped.LastResult);
    state::ScanSlot scan = carries ? std::move(last.Scan) : state::ScanSlot{};
    grouped.Joined.assign(grouped.Before).append(result).append(grouped.After);
    ReadFlatStatementInto(last, grouped.Joined);
    // The run cannot be trimmed away, so only blanks of Before are.
    const auto trimmed =
        static_cast<std::size_t>(text::TrimBlanks(grouped.Joined).data() - grouped.Joined.data());
    if (carries && !last.MaybeBuiltin &&
        values::CarryScanOver(scan, last.Shaped, grouped.Before.size() - trimmed,
                              grouped.LastResult.size(), result.size()))
        last.Scan = std::move(scan);
    else
        last.Scan.RecordLater = !digits;
    grouped.LastResult = result;
    grouped.HasLast = true;
}

// RunStatement of a statement of one group: the first pass by the facts, and the statement it
// leaves by the flat form kept for the last result, when the result is the same.
void RunGroupedInto(Interpreter& in, const state::GroupedStatement& grouped,
                    std::string_view text) {
    in.ScanPos = grouped.ScanPos;
    EvalFlatFacts(in, grouped.Group, false);
    std::string literal;
    const std::string& result = SplicedResult(in, literal);
    if (!text::IsErrorResult(result) && HasBracket(result)) {
        // Brackets in the result: the group loop goes on from the first pass.
        GroupScan scan{std::string(text)};
        int unused = 0;
        scan.Next(unused);
        if (!RunGroupLoop(in, scan, true)) return;
        EvalStatement(in, scan.Take());
        if (text::IsErrorResult(in.ResultText) || in.EchoRequested) {
            PrintResult(in);
            in.EchoRequested = false;
        }
        return;
    }
    if (text::IsErrorResult(result)) {
        PrintResult(in);
        return;
    }
    if (!values::TextFits(in, grouped.Before.size() + grouped.After.size(), result.size())) return;
    // A long result is not kept: the line would hold its text for as long as it is stored.
    std::optional<state::FlatStatement> once;
    if (result.size() > kKeptResult) {
        once = ReadFlatStatement(grouped.Before + result + grouped.After);
        grouped.HasLast = false;
    } else if (!grouped.HasLast || grouped.LastResult != result) {
        ReadLastStatement(grouped, result);
    }
    if (in.EchoRequested) {
        PrintResult(in);
        in.EchoRequested = false;
    }
    if (in.Front.StopRequested()) return;
    const state::FlatStatement& flat = once ? *once : grouped.LastStatement;
    if (!flat.Blank) {
        EvalFlatInto(in, flat, nullptr, false);
        return;
    }
    EvalStatement(in, flat.Shaped);  // a blank statement is evaluated all the same
    if (text::IsErrorResult(in.ResultText) || in.EchoRequested) {
        PrintResult(in);
        in.EchoRequested = false;
    }
}

void GuardedEvalFlat(Interpreter& in, const state::FlatStatement& flat, std::string* result,
                     bool replayed) {
    try {
        EvalFlatInto(in, flat, result, replayed);
    } catch (const std::bad_alloc&) {
        EndOutOfMemory(in);
        if (result) result->clear();
    }
}

}  // namespace

std::string EvalFlatStatement(Interpreter& in, const state::FlatStatement& flat) {
    std::string result;
    GuardedEvalFlat(in, flat, &result, false);
    return result;
}

void RunFlatStatement(Interpreter& in, const state::FlatStatement& flat, bool replayed) {
    GuardedEvalFlat(in, flat, nullptr, replayed);
}

void RunGroupedStatement(Interpreter& in, const state::GroupedStatement& grouped,
                         std::string_view text) {
    try {
        RunGroupedInto(in, grouped, text);
    } catch (const std::bad_alloc&) {
        EndOutOfMemory(in);
    }
}

}  // namespace runner
