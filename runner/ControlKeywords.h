// The keywords of the control lines (":GO", ":IF", ...), for code that reads scripts without
// running them. Independent of the interpreter record.
#pragma once

#include <span>
#include <string_view>

namespace runner {

struct ControlKeywordNames {
    std::string_view English;
    std::string_view Russian;  // code page 1251
};

// GO, MODUL, IF, ELSE, DO, DOUNTIL with their Russian forms, in the order RunControl tries
// them; the same table RunControl dispatches on.
std::span<const ControlKeywordNames> ControlKeywords();

}  // namespace runner
