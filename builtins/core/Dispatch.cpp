#include "builtins/core/Dispatch.h"

#include <array>
#include <unordered_map>

#include "text/CodePage.h"
#include "text/Primitives.h"

namespace builtins {
namespace {

using KeywordIndex = std::unordered_map<std::string_view, Handler>;

constexpr std::array kFamilies = {
    DialogBuiltins, NumberBuiltins, SelectionBuiltins, FileSystemBuiltins, DataFileBuiltins,
    ClockBuiltins,  StringBuiltins, MathBuiltins,      SettingsBuiltins,   CipherBuiltins};

// Both keywords of every built-in. No two keywords are equal, so the order of the families
// does not matter.
KeywordIndex BuildIndex() {
    KeywordIndex index;
    for (Family family : kFamilies) {
        for (const Builtin& b : family()) {
            index.emplace(b.English, b.Run);
            index.emplace(b.Russian, b.Run);
        }
    }
    return index;
}

const KeywordIndex& Index() {
    static const KeywordIndex index = BuildIndex();  // immutable after construction
    return index;
}

}  // namespace

std::span<const Family> Families() {
    return kFamilies;
}

void RunBuiltin(state::Interpreter& in, std::string& S, std::string_view B) {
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
