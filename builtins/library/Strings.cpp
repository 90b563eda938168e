// The string built-ins.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"

namespace builtins {
namespace {

using text::operator""_cp;

void Instr(Call&) {}  // not built yet
void LCase(Call&) {}  // not built yet
void UCase(Call&) {}  // not built yet
void Str(Call&) {}  // not built yet
void Len(Call&) {}  // not built yet
void Left(Call&) {}  // not built yet
void Right(Call&) {}  // not built yet
void Mid(Call&) {}  // not built yet
void Trim(Call&) {}  // not built yet
void LTrim(Call&) {}  // not built yet
void RTrim(Call&) {}  // not built yet
void Ors(Call&) {}  // not built yet
void ReplaceText(Call&) {}  // not built yet
void ReplaceCode(Call&) {}  // not built yet
void Asc(Call&) {}  // not built yet
void Chr(Call&) {}  // not built yet
void Path(Call&) {}  // not built yet

constexpr std::array kRows = {
    Builtin{"INSTR", "ПОИСК"_cp, Instr},
    Builtin{"LCASE", "НРЕГ"_cp, LCase},
    Builtin{"UCASE", "ВРЕГ"_cp, UCase},
    Builtin{"STR", "СТР"_cp, Str},
    Builtin{"LEN", "ДЛ"_cp, Len},
    Builtin{"LEFT", "ЛЕВ"_cp, Left},
    Builtin{"RIGHT", "ПРАВ"_cp, Right},
    Builtin{"MID", "СЕР"_cp, Mid},
    Builtin{"TRIM", "ПРОБ"_cp, Trim},
    Builtin{"LTRIM", "ЛПРОБ"_cp, LTrim},
    Builtin{"RTRIM", "ППРОБ"_cp, RTrim},
    Builtin{"@ORS", "/ВЗ"_cp, Ors},
    Builtin{"@STR", "/СТР"_cp, ReplaceText},
    Builtin{"@KEY", "/КЛАВ"_cp, ReplaceCode},
    Builtin{"ASC", "СИМ"_cp, Asc},
    Builtin{"CHR", "КОД"_cp, Chr},
    Builtin{"PATH", "ПУТЬ"_cp, Path},
};

}  // namespace

std::span<const Builtin> StringBuiltins() { return kRows; }

}  // namespace builtins
