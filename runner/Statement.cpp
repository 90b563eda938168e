// SPDX-License-Identifier: Apache-2.0
// The statement pipeline, the one way a statement runs: its parenthesised groups innermost
// first, each a statement of its own whose result takes the group's place (runner/GroupScan.h);
// then the statement they leave, offered first to the built-ins and then to the expression
// evaluator; then the one print step. A stored statement runs by its kept stages
// (runner/KeptStages.h) for as far as they are kept, and by the group loop from there on.
#include <new>
#include <string>

#include "builtins/core/Dispatch.h"
#include "runner/GroupScan.h"
#include "runner/KeptStages.h"
#include "runner/LineCache.h"
#include "runner/Runner.h"
#include "text/CodePage.h"
#include "text/DataText.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Expression.h"
#include "values/TextLimit.h"

namespace runner {
namespace {

using text::operator""_cp;
using values::ResultUse;

// More passes of the group loop than any statement's own groups need: only results that keep
// bringing new groups back get this far.
constexpr int kMaxGroupPasses = 100000;

// What the caller of a statement needs of it: whether it reads the result, and where the result
// is copied to (a copied result is read).
struct Need {
    ResultUse Use = ResultUse::Read;
    std::string* Copy = nullptr;
};

// The print step: an error line (`failed`) or an echoed result is printed. A failed group ends
// its statement with its echo still pending, so that the next statement prints its result.
void PrintStep(Interpreter& in, bool ofGroup, bool failed) {
    if (!failed && !in.EchoRequested) return;
    PrintResult(in);
    if (!failed || !ofGroup) in.EchoRequested = false;
}

// Runs a flat statement with a comma as the built-in it names, when it names one; kept out of
// EvalFlat, whose expressions need none of its storage.
[[gnu::noinline]] bool OfferToBuiltins(Interpreter& in, const state::FlatStatement& flat,
                                       const state::ScanSlot* slot) {
    std::string statement = flat.Shaped;
    const std::string_view body = std::string_view(flat.Shaped).substr(flat.Echo);
    if (!slot) {
        builtins::RunBuiltin(in, statement, body);  // by the dispatcher's memo of texts
    } else {
        if (!flat.Builtin) flat.Builtin = builtins::LookUpBuiltin(body);
        builtins::RunBuiltinRow(in, statement, *flat.Builtin);
    }
    return in.BuiltinHandled;
}

// A flat statement into ResultText: a built-in when one claims it, else an expression, by the
// statement's kept scan (slot) or, without one, by the text memo.
void EvalFlat(Interpreter& in, const state::FlatStatement& flat, state::ScanSlot* slot,
              ResultUse use) {
    in.ResultText.clear();
    in.ResultData = false;
    if (flat.Echo) in.EchoRequested = true;
    in.BuiltinHandled = false;
    if (flat.MaybeBuiltin && OfferToBuiltins(in, flat, slot)) return;
    if (!slot) {
        values::EvalExpression(in, flat.Shaped);
        return;
    }
    // An echo still pending (a failed "=" group before this statement) reads the result.
    values::EvalExpression(in, flat.Shaped, *slot, in.EchoRequested ? ResultUse::Read : use);
}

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

enum class PassEnd {
    Going,  // on to the next group
    Last,   // the statement is evaluated as it now stands
    Ended,  // the statement ends: a group failed, the text would outgrow the limit, a stop
};

// The rest of a pass of the group loop, once its group is evaluated: `replace` puts the result
// into the statement, then the group's print step. An unmatched "(" leaves the text as it was,
// and a result that holds its own group would bring it back: either way the loop would never
// end, so the statement is evaluated as it now stands. The pass limit ends any other loop a
// result could feed.
template <class Replace>
PassEnd EndPass(Interpreter& in, int& passes, Replace replace) {
    if (text::IsErrorResult(in.ResultText)) {
        PrintStep(in, true, true);
        return PassEnd::Ended;
    }
    std::string literal;
    const GroupScan::Outcome outcome = replace(SplicedResult(in, literal));
    if (outcome == GroupScan::Outcome::TooLong) {
        values::TextFits(in, state::kTextLimit + 1);  // reported as every such refusal
        return PassEnd::Ended;
    }
    const bool stuck = outcome == GroupScan::Outcome::Stuck || ++passes > kMaxGroupPasses;
    PrintStep(in, true, false);
    if (stuck) return PassEnd::Last;
    return in.Front.StopRequested() ? PassEnd::Ended : PassEnd::Going;
}

// The result as a caller receives it, taken before printing renders it. Raw statement text
// (IF's then-text) leaves as a value with its data shown as before, never as data literals.
[[gnu::noinline]] void CopyResult(const Interpreter& in, std::string& copy) {
    copy = in.ResultData || !text::MayHoldDataLiteral(in.ResultText)
               ? in.ResultText
               : text::DataLiteralsAsProtected(in.ResultText);
}

// The statement as its groups left it: evaluated, its result copied out, the print step.
void EvalLast(Interpreter& in, const state::FlatStatement& flat, state::ScanSlot* slot, Need need) {
    EvalFlat(in, flat, slot, need.Copy ? ResultUse::Read : need.Use);
    if (need.Copy) CopyResult(in, *need.Copy);
    PrintStep(in, false, text::IsErrorResult(in.ResultText));
}

// The pipeline from `text` on, where no stage is kept: the group loop, then the statement it
// leaves. text is left as the loop left it.
void RunLoose(Interpreter& in, std::string& text, int passes, Need need) {
    state::FlatStatement flat;  // each group in turn, then the statement
    if (text.find('(') != std::string::npos) {
        GroupScan scan(std::move(text));
        bool going = true;
        while (going && scan.HasOpen()) {
            ReadFlatStatementInto(flat, scan.Next(in.ScanPos));
            EvalFlat(in, flat, nullptr, ResultUse::Read);
            const PassEnd end = EndPass(in, passes, [&](std::string_view result) {
                return scan.Replace(result, state::kTextLimit);
            });
            if (end == PassEnd::Ended) {
                text = scan.Take();
                return;
            }
            going = end == PassEnd::Going;
        }
        text = scan.Take();
    }
    ReadFlatStatementInto(flat, text);
    EvalLast(in, flat, nullptr, need);
}

// The pipeline by a statement's kept stages, then loose from where they end.
void RunKept(Interpreter& in, state::KeptStatement& statement, Need need) {
    state::StatementStage* stage = &statement.First;
    if (!stage->Grouped && stage->Statement.Blank) return;
    int passes = 0;
    while (stage->Grouped) {
        if (stage->WritesScanPos) in.ScanPos = stage->ScanPos;
        EvalFlat(in, stage->Statement, stage->Met ? &stage->Statement.Scan : nullptr,
                 ResultUse::Read);
        stage->Met = true;
        FollowedStage followed;
        const PassEnd end = EndPass(in, passes, [&](std::string_view result) {
            followed = FollowStage(statement, *stage, result);
            return followed.Outcome;
        });
        if (end == PassEnd::Ended) return;
        if (!followed.Next || (end == PassEnd::Last && followed.Next->Grouped)) {
            // Not kept, or a pass limit met while a group is left.
            if (followed.Next) followed.Text = followed.Next->Text;
            if (end == PassEnd::Last) {
                state::FlatStatement flat = ReadFlatStatement(followed.Text);
                EvalLast(in, flat, nullptr, need);
            } else {
                RunLoose(in, followed.Text, passes, need);
            }
            return;
        }
        stage = followed.Next;
    }
    EvalLast(in, stage->Statement, stage->Met ? &stage->Statement.Scan : nullptr, need);
    stage->Met = true;
}

// The pipeline for statement text as a caller hands it over: nothing for a blank one, the
// control statements for a control line.
void RunText(Interpreter& in, std::string& text, Need need) {
    if (text.empty() || text == " ") return;
    const std::string_view trimmed = text::TrimBlanks(text);
    if (!trimmed.empty() && trimmed.front() == ':') {
        RunControl(in, text, FirstFreeBlock(in));
        return;
    }
    RunLoose(in, text, 0, need);
}

// Stored line `at` by the group loop, as it stands.
[[gnu::noinline]] void RunLineAsItStands(Interpreter& in, std::size_t at, ResultUse use) {
    std::string line(in.ProgramLines[at]);
    RunText(in, line, {use, nullptr});
}

// Runs `run`; a statement that runs out of memory ends as EndOutOfMemory says, and what the
// caller receives is empty.
template <class Run>
void Guarded(Interpreter& in, std::string* copy, Run run) {
    try {
        run();
    } catch (const std::bad_alloc&) {
        EndOutOfMemory(in);
        if (copy) copy->clear();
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
    Guarded(in, &result, [&] { RunText(in, text, {ResultUse::Read, &result}); });
    return result;
}

void RunStatement(Interpreter& in, std::string& text) {
    Guarded(in, nullptr, [&] { RunText(in, text, {}); });
}

std::string EvalFlatStatement(Interpreter& in, const state::FlatStatement& flat) {
    std::string result;
    Guarded(in, &result, [&] {
        if (!flat.Blank) EvalLast(in, flat, &flat.Scan, {ResultUse::Read, &result});
    });
    return result;
}

void RunStoredStatement(Interpreter& in, state::KeptStatement& statement, std::size_t at,
                        ResultUse use) {
    try {
        if (in.Config.Caches && !statement.Loose)
            RunKept(in, statement, {use, nullptr});
        else
            RunLineAsItStands(in, at, use);
    } catch (const std::bad_alloc&) {
        // A stage may have been left half carried over: none is kept.
        statement.First.Results.clear();
        statement.Stages = 1;
        EndOutOfMemory(in);
    }
}

}  // namespace runner
