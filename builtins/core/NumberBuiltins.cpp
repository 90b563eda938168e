// Random numbers, rounding to a step and absolute values.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"

namespace builtins {
namespace {

using text::operator""_cp;

void Rnd(Call&) {}  // not built yet
void Round(Call&) {}  // not built yet
void Abs(Call&) {}  // not built yet

constexpr std::array kRows = {
    Builtin{"RND", "ЛЮБОЕ"_cp, Rnd},
    Builtin{"ROUND", "ОКР"_cp, Round},
    Builtin{"ABS", "МОД"_cp, Abs},
};

}  // namespace

std::span<const Builtin> NumberBuiltins() { return kRows; }

}  // namespace builtins
