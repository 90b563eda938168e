// The data file built-ins: one file open at a time, read or written line by line, and
// whole-file reads and writes.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"

namespace builtins {
namespace {

using text::operator""_cp;

void Lof(Call&) {}  // not built yet
void Open(Call&) {}  // not built yet
void Append(Call&) {}  // not built yet
void Save(Call&) {}  // not built yet
void SaveWhole(Call&) {}  // not built yet
void OpenWhole(Call&) {}  // not built yet
void Read(Call&) {}  // not built yet
void Write(Call&) {}  // not built yet
void WriteQuoted(Call&) {}  // not built yet
void Eof(Call&) {}  // not built yet
void Close(Call&) {}  // not built yet

constexpr std::array kRows = {
    Builtin{"LOF", "ФБАЙТ"_cp, Lof},
    Builtin{"OPEN", "ОТКР"_cp, Open},
    Builtin{"APPEND", "ПРОДОЛЖ"_cp, Append},
    Builtin{"SAVE", "СОХР"_cp, Save},
    Builtin{"@SAVE", "/СОХР"_cp, SaveWhole},
    Builtin{"@OPEN", "/ОТКР"_cp, OpenWhole},
    Builtin{"READ", "ЧИТ"_cp, Read},
    Builtin{"WRITE", "ЗАП"_cp, Write},
    Builtin{"*WRITE", "*ЗАП"_cp, WriteQuoted},
    Builtin{"EOF", "ЧИТКОН"_cp, Eof},
    Builtin{"CLOSE", "ЗАКР"_cp, Close},
};

}  // namespace

std::span<const Builtin> DataFileBuiltins() { return kRows; }

}  // namespace builtins
