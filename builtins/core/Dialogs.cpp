// Dialog and process built-ins: message and input boxes, program start, window
// activation and keystrokes.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"

namespace builtins {
namespace {

using text::operator""_cp;

void Msg(Call&) {}  // not built yet
void In(Call&) {}  // not built yet
void Shell(Call&) {}  // not built yet
void Active(Call&) {}  // not built yet
void Key(Call&) {}  // not built yet

constexpr std::array kRows = {
    Builtin{"MSG", "ИНФО"_cp, Msg},
    Builtin{"IN", "ВВОД"_cp, In},
    Builtin{"SHELL", "ПУСК"_cp, Shell},
    Builtin{"ACTIVE", "АКТИВ"_cp, Active},
    Builtin{"KEY", "КЛАВ"_cp, Key},
};

}  // namespace

std::span<const Builtin> DialogBuiltins() { return kRows; }

}  // namespace builtins
