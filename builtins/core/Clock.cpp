// The current date and time.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"

namespace builtins {
namespace {

using text::operator""_cp;

void Date(Call&) {}  // not built yet
void Time(Call&) {}  // not built yet

constexpr std::array kRows = {
    Builtin{"DATE", "ДАТА"_cp, Date},
    Builtin{"TIME", "ВРЕМЯ"_cp, Time},
};

}  // namespace

std::span<const Builtin> ClockBuiltins() { return kRows; }

}  // namespace builtins
