// File-system built-ins: directories, renaming, copying, deleting, attributes, dates
// and lengths, each a thin layer over the platform.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"

namespace builtins {
namespace {

using text::operator""_cp;

void MakeDir(Call&) {}  // not built yet
void RemoveDir(Call&) {}  // not built yet
void ListDir(Call&) {}  // not built yet
void Name(Call&) {}  // not built yet
void Copy(Call&) {}  // not built yet
void Kill(Call&) {}  // not built yet
void Attr(Call&) {}  // not built yet
void SetAttr(Call&) {}  // not built yet
void FileDate(Call&) {}  // not built yet
void FileLength(Call&) {}  // not built yet

constexpr std::array kRows = {
    Builtin{"DIR", "КАТ"_cp, MakeDir},
    Builtin{"-DIR", "-КАТ"_cp, RemoveDir},
    Builtin{"*DIR", "*КАТ"_cp, ListDir},
    Builtin{"NAME", "ИМЯ"_cp, Name},
    Builtin{"COPY", "КОПИЯ"_cp, Copy},
    Builtin{"KILL", "СТЕР"_cp, Kill},
    Builtin{"ATTR", "АТР"_cp, Attr},
    Builtin{"+ATTR", "+АТР"_cp, SetAttr},
    Builtin{"FDATE", "ФДАТА"_cp, FileDate},
    Builtin{"FLEN", "ФДЛ"_cp, FileLength},
};

}  // namespace

std::span<const Builtin> FileSystemBuiltins() { return kRows; }

}  // namespace builtins
