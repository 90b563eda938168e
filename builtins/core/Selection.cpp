// SPDX-License-Identifier: Apache-2.0
// Selection and exit built-ins. IF, CASE and SWITCH choose a value (they are expressions, not
// the ":IF" control line); EXIT stops a replay; END closes every block and ends the program.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"
#include "text/DataText.h"
#include "text/Primitives.h"
#include "values/Expression.h"
#include "values/Numbers.h"
#include "values/Types.h"

namespace builtins {
namespace {

using text::operator""_cp;

// The data text of a raw argument that is one group's data result alone (a data literal).
std::optional<std::string> DataAlone(std::string_view raw) {
    if (!text::MayHoldDataLiteral(raw)) return {};
    const std::string_view written = text::TrimBlanks(raw);
    if (written.size() < 2 || written.front() != '"' || written.back() != '"') return {};
    const std::string_view inner = written.substr(1, written.size() - 2);
    if (!text::IsDataLiteral(inner) || inner.find('"') != std::string_view::npos) return {};
    return text::ReadDataLiteral(inner);
}

// "IF,condition,then,else": the condition is a number as written (or a group already replaced
// by its value: data is read as the number it holds); the then-text is returned as written,
// the else-part is evaluated.
void If(Call& call) {
    PrepareArguments(call);
    const std::string conditionText = NextArgument(call);
    const std::optional<std::string> conditionData = DataAlone(conditionText);
    const double condition =
        std::floor(values::TextToNumber(conditionData ? *conditionData : conditionText));
    if (!(condition >= -2147483648.0 && condition <= 2147483647.0)) throw Failure{};
    const std::string thenText = RestoreCommas(NextArgument(call));
    std::string elseValue;
    bool elseData = false;
    if (MoreArguments(call)) {
        elseValue = TextArgument(call);
        elseData = call.ArgumentData;
    }
    call.DecidesData = true;
    if (condition > 0) {
        // A then-part that is a group's data result alone is that data; other then-text keeps
        // its data literals, so that an enclosing statement reads them as data.
        std::optional<std::string> data = DataAlone(thenText);
        call.Data = data.has_value();
        call.in.ResultText = data ? std::move(*data) : thenText;
    } else {
        call.Data = elseData;
        call.in.ResultText = elseValue;
    }
}

// Undoes the protection of commas and colons in a label, selector or result value.
std::string Restore(std::string_view value) {
    return text::ReplaceAll(RestoreCommas(value), "';'", ":");
}

bool IsElseLabel(std::string_view label) {
    const std::string upper = text::UpperCase(label);
    return upper == "ELSE" || upper == "ИНАЧЕ"_cp;
}

bool CaseMatches(std::string_view label, std::string_view selector) {
    if (label == selector) return true;
    return values::InferType(label) != values::kString &&
           values::InferType(selector) != values::kString &&
           values::TextToNumber(label) == values::TextToNumber(selector);
}

enum class Selected { Nothing, Entry, Fallback };

// The entry list shared by CASE and SWITCH: "label:result" entries after the selector (CASE)
// or right after the keyword (SWITCH). `chooses` evaluates a label and tells whether it
// selects its entry; it may end the built-in.
template <typename Chooses>
void SelectEntry(Call& call, Chooses chooses) {
    Selected state = Selected::Nothing;
    int& scanPos = call.in.ScanPos;
    const std::string_view arguments = ArgumentsText(call);
    const int length = static_cast<int>(arguments.size());
    while (scanPos != 0 && state == Selected::Nothing) {
        const std::string label = text::ScanToken(arguments, scanPos, ",", ":", scanPos);
        if (IsElseLabel(label)) {
            state = Selected::Fallback;
            break;
        }
        const bool selects = chooses(label);
        if (scanPos == 0 || scanPos >= length) break;
        if (selects) state = Selected::Entry;
    }
    const std::string resultText = text::ScanToken(arguments, scanPos, ":", ",", scanPos);
    std::string value = Evaluate(call, resultText);
    if (!call.ArgumentData) value = Restore(value);
    call.DecidesData = true;
    call.Data = state != Selected::Nothing && call.ArgumentData;
    call.in.ResultText = state == Selected::Nothing ? "0" : value;
}

// Evaluates a label or condition; a value holding a comma is a malformed operand.
std::string EvaluateEntryLabel(Call& call, std::string_view label, std::string_view message) {
    std::string value = Evaluate(call, label);
    if (value.find(',') != std::string::npos) {
        call.in.ResultText.assign(message);
        throw Failure{};
    }
    return value;
}

void Case(Call& call) {
    PrepareArguments(call, {.colons = true});
    const std::string selector = text::ReplaceAll(TextArgument(call), "';'", ":");
    SelectEntry(call, [&](std::string_view label) {
        const std::string value =
            Restore(EvaluateEntryLabel(call, label, "! Ошибка в операнде CASE!"_cp));
        return CaseMatches(value, selector);
    });
}

void Switch(Call& call) {
    PrepareArguments(call, {.colons = true});
    SelectEntry(call, [&](std::string_view condition) {
        const std::string value =
            EvaluateEntryLabel(call, condition, "! Ошибка в операнде SWITCH!"_cp);
        const auto number = values::WholeTextAsNumber(value);
        if (!number) throw Failure{};  // ResultText holds the value
        return *number > 0;
    });
}

void Exit(Call& call) {
    call.in.ProgramCounter = call.in.LineCount;
    call.in.ResultText = "1";
}

void End(Call& call) {
    for (auto& block : call.in.BlockStack) block.Clear();
    call.in.ProgramCounter = call.in.LineCount;
    call.in.ResultText = "1";
}

constexpr std::array kSelection = {
    Builtin{"IF", "ЕСЛИ"_cp, If, kPure},
    Builtin{"CASE", "СЛУЧАЙ"_cp, Case, kPure},
    Builtin{"SWITCH", "УСЛ"_cp, Switch, kPure},
    Builtin{"EXIT", "ВЫХОД"_cp, Exit},
    Builtin{"END", "КОНЕЦ"_cp, End},
};

}  // namespace

std::span<const Builtin> SelectionBuiltins() {
    return kSelection;
}

}  // namespace builtins
