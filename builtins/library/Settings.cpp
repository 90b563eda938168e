// Persistent settings addressed by application, section and key.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"

namespace builtins {
namespace {

using text::operator""_cp;

void SaveReg(Call&) {}  // not built yet
void GetReg(Call&) {}  // not built yet
void DelReg(Call&) {}  // not built yet

constexpr std::array kRows = {
    Builtin{"SAVEREG", "СОХРРЕГ"_cp, SaveReg},
    Builtin{"GETREG", "ВЗЯТРЕГ"_cp, GetReg},
    Builtin{"DELREG", "СТЕРРЕГ"_cp, DelReg},
};

}  // namespace

std::span<const Builtin> SettingsBuiltins() { return kRows; }

}  // namespace builtins
