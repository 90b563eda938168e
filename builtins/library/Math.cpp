// The mathematical built-ins.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"

namespace builtins {
namespace {

using text::operator""_cp;

void Atn(Call&) {}  // not built yet
void Cos(Call&) {}  // not built yet
void Sin(Call&) {}  // not built yet
void Tan(Call&) {}  // not built yet
void Exp(Call&) {}  // not built yet
void Log(Call&) {}  // not built yet
void Sqr(Call&) {}  // not built yet

constexpr std::array kRows = {
    Builtin{"ATN", "АТН"_cp, Atn},
    Builtin{"COS", "КОС"_cp, Cos},
    Builtin{"SIN", "СИН"_cp, Sin},
    Builtin{"TAN", "ТАН"_cp, Tan},
    Builtin{"EXP", "ЭКС"_cp, Exp},
    Builtin{"LOG", "ЛОГ"_cp, Log},
    Builtin{"SQR", "КОР"_cp, Sqr},
};

}  // namespace

std::span<const Builtin> MathBuiltins() { return kRows; }

}  // namespace builtins
