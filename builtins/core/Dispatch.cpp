#include "builtins/core/Dispatch.h"

#include <unordered_map>
#include <vector>

#include "text/CodePage.h"
#include "text/Primitives.h"

namespace builtins {
namespace {

using KeywordIndex = std::unordered_map<std::string_view, Handler>;

std::vector<Builtin> BuildList() {
    std::vector<Builtin> all;
    for (auto family :
         {DialogBuiltins, NumberBuiltins, SelectionBuiltins, FileSystemBuiltins, DataFileBuiltins,
          ClockBuiltins, StringBuiltins, MathBuiltins, SettingsBuiltins, CipherBuiltins}) {
        const std::span<const Builtin> rows = family();
        all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
}

// Both keywords of every built-in. No two keywords are equal, so the order of the families
// does not matter.
KeywordIndex BuildIndex() {
    KeywordIndex index;
    for (const Builtin& b : AllBuiltins()) {
        index.emplace(b.English, b.Run);
        index.emplace(b.Russian, b.Run);
    }
    return index;
}

const KeywordIndex& Index() {
    static const KeywordIndex index = BuildIndex();  // immutable after construction
    return index;
}

}  // namespace

std::span<const Builtin> AllBuiltins() {
    static const std::vector<Builtin> all = BuildList();  // immutable after construction
    return all;
}

void RunBuiltin(runner::Interpreter& in, std::string& S, std::string_view B) {
    in.BuiltinHandled = true;
    if (B.find(',') == std::string_view::npos) {  // no comma: no keyword (most expressions)
        in.BuiltinHandled = false;
        return;
    }
    int start = 0;
    const std::string keyword = text::UpperCase(text::ScanToken(B, start, " ", ",", in.ScanPos));
    const auto it = keyword.empty() ? Index().end() : Index().find(keyword);
    if (it == Index().end()) {
        in.BuiltinHandled = false;
        return;
    }
    Call call{in, S};
    try {
        it->second(call);
    } catch (const Failure&) {
        // Ends the built-in silently; ResultText keeps its last value.
    }
    in.BuiltinHandled = true;
}

}  // namespace builtins
