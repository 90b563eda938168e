// SPDX-License-Identifier: Apache-2.0
// Variable lookup by name, with the two rewritten name forms: "[]" is "[0]", and "[a..b]"
// stands for every name from a to b.
#include <algorithm>
#include <optional>

#include "text/CodePage.h"
#include "text/Primitives.h"
#include "values/Expression.h"
#include "values/Numbers.h"
#include "values/Print.h"

namespace values {
namespace {

using text::operator""_cp;

int PlainLookup(state::Interpreter& in, std::string_view name) {
    if (const int row = in.VarTable.Find(name)) return row;
    const int row = in.VarTable.Add(name);
    if (row == 0) PrintError(in, "! Слишком много переменных!"_cp);
    return row;
}

int RangeBound(std::string_view text) {
    const double r = RoundHalfEven(TextToNumber(text));
    return static_cast<int>(std::clamp(r, -32768.0, 32767.0));
}

// Expands a range: each element is the name with the range text replaced by one number.
int ExpandRange(state::Interpreter& in, std::string& name, const std::string& inner) {
    const std::string unexpanded = name;
    in.ListsWritten = true;
    int start = 0, scanPos = 0;
    const std::string lowText = text::ScanToken(inner, start, "..", "..", scanPos);
    start = scanPos;
    const std::string highText = text::ScanToken(inner, start, "..", "..", scanPos);
    const int low = RangeBound(lowText);
    const int high = RangeBound(highText);
    const int step = low > high ? -1 : 1;
    int row = 0;
    int slot = 0;
    for (int n = low;; n += step) {
        if (slot == state::kListSlots) {
            PrintError(in, "! Диапазон длиннее 101 элемента!"_cp);
            break;
        }
        name = text::ReplaceAll(unexpanded, inner, std::to_string(n));
        row = PlainLookup(in, name);
        in.ListNames[static_cast<std::size_t>(slot++)] = name;
        if (n == high) break;
    }
    return row;
}

// The inner text of the first bracket whose text holds "..", as the bracket scan reads it:
// from each "[" (a run of them counts as one) to the next "]", or to the end when none
// follows. The next "]" and the next ".." are found once for all brackets, so a name of many
// brackets costs one pass. A stop request ends the search as if no range were found.
std::optional<std::string> FindRange(state::Interpreter& in, std::string_view name) {
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t close = 0, dots = 0;
    bool closeKnown = false, dotsKnown = false;
    int brackets = 0;
    for (std::size_t open = name.find('['); open != kNone; open = name.find('[', open)) {
        if (++brackets % 4096 == 0 && in.Front.StopRequested()) break;
        while (open < name.size() && name[open] == '[') ++open;
        if (!closeKnown || (close != kNone && close < open)) {
            close = name.find(']', open);
            closeKnown = true;
        }
        if (!dotsKnown || (dots != kNone && dots < open)) {
            dots = name.find("..", open);
            dotsKnown = true;
        }
        const std::size_t end = close == kNone ? name.size() : close;
        if (dots != kNone && dots + 2 <= end) return std::string(name.substr(open, end - open));
    }
    return std::nullopt;
}

}  // namespace

int FindOrAddVar(state::Interpreter& in, std::string& name) {
    const std::size_t open = name.find('[');
    if (open != std::string::npos) {
        // One pass from the first "[" for both forms (writing "[0]" makes no "..").
        bool empty = false, dots = false;
        for (std::size_t i = open; i + 1 < name.size(); ++i) {
            empty = empty || (name[i] == '[' && name[i + 1] == ']');
            dots = dots || (name[i] == '.' && name[i + 1] == '.');
        }
        // Every "[]" is "[0]". The first "[" comes before all of them, so they are rewritten
        // before any bracket is read.
        if (empty) text::ReplaceAllInPlace(name, "[]", "[0]");
        // Only a name with ".." can hold a range; any other needs no bracket scan.
        if (dots)
            if (const auto inner = FindRange(in, name)) return ExpandRange(in, name, *inner);
    }
    return PlainLookup(in, name);
}

}  // namespace values
