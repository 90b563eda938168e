// SPDX-License-Identifier: Apache-2.0
#include "builtins/core/Dispatch.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "text/CodePage.h"
#include "text/Literals.h"
#include "text/Primitives.h"

namespace builtins {
namespace {

constexpr std::array kFamilies = {
    DialogBuiltins, NumberBuiltins, SelectionBuiltins, FileSystemBuiltins, DataFileBuiltins,
    ClockBuiltins,  StringBuiltins, MathBuiltins,      SettingsBuiltins,   CipherBuiltins};

// Every built-in's handler by row, and both keywords of every built-in with their row. No two
// keywords are equal, so the order of the families does not matter.
struct Table {
    std::vector<Handler> Rows;
    std::vector<bool> Pure;
    std::unordered_map<std::string_view, int> Keywords;
};

Table BuildTable() {
    Table table;
    for (Family family : kFamilies) {
        for (const Builtin& b : family()) {
            const int row = static_cast<int>(table.Rows.size());
            table.Rows.push_back(b.Run);
            table.Pure.push_back(b.Pure);
            table.Keywords.emplace(b.English, row);
            table.Keywords.emplace(b.Russian, row);
        }
    }
    return table;
}

const Table& Dispatch() {
    static const Table table = BuildTable();  // immutable after construction
    return table;
}

// Whether a built-in's result is data: a text read from outside, the value a choice took, or a
// quoted text made from data (a number never is).
bool ResultIsData(const Call& call) {
    if (call.Data || call.DecidesData) return call.Data;
    const std::string& result = call.in.ResultText;
    return call.AnyData && result.size() >= 2 && result.front() == '"' && result.back() == '"';
}

// Whether every argument of built-in statement S is a plain literal: blank, a number written in
// digits, or one quoted text. The entries of CASE and SWITCH ("label:result") count as two
// arguments each. Anything else (a name, an operator, an unclosed quote) may read a variable.
bool AllLiteral(std::string_view S) {
    std::size_t at = S.find(',');
    if (at == std::string_view::npos) return false;
    while (at < S.size()) {
        ++at;  // past the comma or colon
        while (at < S.size() && S[at] == ' ') ++at;
        if (at < S.size() && S[at] == '"') {
            const std::size_t close = S.find('"', at + 1);
            if (close == std::string_view::npos) return false;
            at = close + 1;
        } else {
            if (at < S.size() && S[at] == '-') ++at;
            while (at < S.size() && ((S[at] >= '0' && S[at] <= '9') || S[at] == '.')) ++at;
        }
        while (at < S.size() && S[at] == ' ') ++at;
        if (at < S.size() && S[at] != ',' && S[at] != ':') return false;
    }
    return true;
}

// A pure call's result is kept when a second run gives what the first gave.
constexpr std::size_t kKeptCallResult = 1024;

void KeepCall(const state::Interpreter& in, state::KeptCall& kept) {
    const bool keepable = !in.ResultData && in.ResultText.size() <= kKeptCallResult &&
                          !text::IsErrorResult(in.ResultText);
    if (!keepable) {
        kept.Seen = false;
        return;
    }
    if (kept.Seen && kept.Result == in.ResultText && kept.ScanPos == in.ScanPos) {
        kept.Kept = true;
        return;
    }
    kept.Seen = true;
    kept.Result = in.ResultText;
    kept.ScanPos = in.ScanPos;
}

}  // namespace

std::span<const Family> Families() {
    return kFamilies;
}

BuiltinLook LookUpBuiltin(std::string_view B) {
    BuiltinLook look;
    if (B.find(',') == std::string_view::npos)
        return look;  // no comma: no keyword (most expressions)
    look.WritesScanPos = true;
    int start = 0;
    const std::string keyword = text::UpperCase(text::ScanToken(B, start, " ", ",", look.ScanPos));
    if (keyword.empty()) return look;
    const auto it = Dispatch().Keywords.find(keyword);
    if (it != Dispatch().Keywords.end()) {
        look.Row = it->second;
        look.Pure = Dispatch().Pure[static_cast<std::size_t>(look.Row)];
    }
    return look;
}

void RunBuiltinRow(state::Interpreter& in, std::string& S, const BuiltinLook& look) {
    in.BuiltinHandled = true;
    if (look.WritesScanPos) in.ScanPos = look.ScanPos;
    if (look.Row < 0) {
        in.BuiltinHandled = false;
        return;
    }
    state::KeptCall* kept = nullptr;
    if (look.Pure && in.Config.Caches && !in.EchoRequested) {
        if (!look.Arguments) look.Arguments = std::make_shared<state::BuiltinArguments>();
        kept = &look.Arguments->Call;
        if (kept->Arguments == state::KeptCall::Literals::Unknown)
            kept->Arguments =
                AllLiteral(S) ? state::KeptCall::Literals::All : state::KeptCall::Literals::Not;
        if (kept->Arguments == state::KeptCall::Literals::Not) {
            kept = nullptr;
        } else if (kept->Kept) {
            in.ResultText = kept->Result;
            in.ResultData = false;
            in.ScanPos = kept->ScanPos;
            return;
        }
    }
    Call call{in, S};
    // The look outlives the call (a stored line's facts, a kept statement, the caller's), and
    // with it the texts that views read in place may be of.
    if (in.Config.Caches) {
        if (!look.Arguments) look.Arguments = std::make_shared<state::BuiltinArguments>();
        call.Kept = look.Arguments.get();
    }
    try {
        Dispatch().Rows[static_cast<std::size_t>(look.Row)](call);
        in.ResultData = ResultIsData(call);
        if (kept) KeepCall(in, *kept);
    } catch (const Failure&) {
        // Ends the built-in silently; ResultText keeps its last value, which may be the value of
        // a data argument.
        in.ResultData = call.Data || (call.ArgumentData && in.ResultText == call.LastDataValue);
        if (kept) kept->Seen = false;
    }
    in.BuiltinHandled = true;
}

void RunBuiltin(state::Interpreter& in, std::string& S, std::string_view B) {
    if (!in.Config.Caches || B.find(',') == std::string_view::npos) {
        RunBuiltinRow(in, S, LookUpBuiltin(B));
        return;
    }
    // A built-in statement met again (a loop's group) runs by what was kept of it.
    for (const state::KeptBuiltin& kept : in.KeptBuiltins) {
        if (kept.Statement == S && kept.Body == B) {
            RunBuiltinRow(in, S, kept.Look);
            return;
        }
    }
    const BuiltinLook look = LookUpBuiltin(B);
    if (look.Row >= 0) {
        state::KeptBuiltin& slot = in.KeptBuiltins[in.NextKeptBuiltin];
        in.NextKeptBuiltin = (in.NextKeptBuiltin + 1) % in.KeptBuiltins.size();
        slot.Statement = S;
        slot.Body = B;
        slot.Look = look;
        RunBuiltinRow(in, S, slot.Look);
        return;
    }
    RunBuiltinRow(in, S, look);
}

}  // namespace builtins
