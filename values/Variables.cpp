// Variable lookup by name, with the two rewritten name forms: "[]" is "[0]", and "[a..b]"
// stands for every name from a to b.
#include <algorithm>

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

}  // namespace

int FindOrAddVar(state::Interpreter& in, std::string& name) {
    // Only a name with ".." can hold a range; any other needs no bracket scan.
    if (name.find('[') != std::string::npos && name.find("..") == std::string::npos) {
        if (name.find("[]") != std::string::npos) text::ReplaceAllInPlace(name, "[]", "[0]");
    } else if (name.find('[') != std::string::npos) {
        // The bracket scan keeps a cursor of its own: evaluating a built-in argument that names
        // x[1] must not move the argument cursor ScanPos.
        int start = 1, scanPos = 0;
        for (;;) {
            const auto open = name.find('[', static_cast<std::size_t>(start) - 1);
            if (open == std::string::npos) break;
            start = static_cast<int>(open) + 1;
            if (name.find("[]", open) != std::string::npos)
                text::ReplaceAllInPlace(name, "[]", "[0]");
            const std::string inner = text::ScanToken(name, start, "[", "]", scanPos);
            if (inner.find("..") != std::string::npos) return ExpandRange(in, name, inner);
        }
    }
    return PlainLookup(in, name);
}

}  // namespace values
