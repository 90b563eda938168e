// The data file built-ins: one file open at a time, read or written line by line, and
// whole-file reads and writes. Files are taken byte for byte: the bytes are the interpreter's
// own code page 1251 characters, so what is written reads back character for character.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"
#include "values/Numbers.h"

namespace builtins {
namespace {

using text::operator""_cp;
using Mode = DataFile::Mode;

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEmptyText = "\"\"";

// A NUL in a path would cut the name short on its way to the system and name another file.
bool IsUsablePath(std::string_view path) {
    return path.find('\0') == std::string_view::npos;
}

// The read-only attribute protects a file from every writing built-in alike.
bool IsReadOnly(Call& call, std::string_view path) {
    const auto attributes = call.in.Host.GetAttributes(path);
    return attributes && (*attributes & platform::kReadOnly);
}

struct OpenMode {
    Mode mode;
    const char* fopenMode;
};

// OPEN, APPEND, SAVE: "KEYWORD,path". A file already open stays open, and the new one is not
// opened.
void OpenDataFile(Call& call, OpenMode how) {
    PrepareArguments(call);
    const std::string path = TextArgument(call);
    call.in.ResultText = "0";
    DataFile& file = call.in.DataFile;
    platform::Platform& host = call.in.Host;
    if (file.IsOpen() || !IsUsablePath(path)) throw Failure{};
    if (how.mode == Mode::Reading ? !host.FileExists(path) : IsReadOnly(call, path))
        throw Failure{};
    std::FILE* stream = host.OpenFile(path, how.fopenMode);
    if (!stream) throw Failure{};
    file.Attach(stream, how.mode);
    call.in.ResultText = "1";
}

void Open(Call& call) {
    OpenDataFile(call, {Mode::Reading, "rb"});
}
void Append(Call& call) {
    OpenDataFile(call, {Mode::Appending, "ab"});
}
void Save(Call& call) {
    OpenDataFile(call, {Mode::Writing, "wb"});
}

// "READ,": the next line in quoted-literal form.
void Read(Call& call) {
    call.in.ResultText = kEmptyText;
    const auto line = call.in.DataFile.ReadLine();
    if (!line) throw Failure{};
    call.in.ResultText = Quoted(*line);
}

// WRITE and *WRITE: "KEYWORD,text"; every "$" of the statement is a line break.
void WriteLine(Call& call, bool quoted) {
    PrepareArguments(call, {.dollars = true});
    const std::string line = TextArgument(call);
    call.in.ResultText = "0";
    if (!call.in.DataFile.Write((quoted ? Quoted(line) : line) + std::string(kLineEnd)))
        throw Failure{};
    call.in.ResultText = "1";
}

void Write(Call& call) {
    WriteLine(call, false);
}
void WriteQuoted(Call& call) {
    WriteLine(call, true);
}

void Eof(Call& call) {
    call.in.ResultText = "0";
    const auto atEnd = call.in.DataFile.AtEnd();
    if (!atEnd) throw Failure{};
    call.in.ResultText = *atEnd ? "True" : "False";
}

void Lof(Call& call) {
    call.in.ResultText = "0";
    const auto length = call.in.DataFile.Length();
    if (!length) throw Failure{};
    call.in.ResultText = values::NumberToText(static_cast<double>(*length));
}

void Close(Call& call) {
    call.in.ResultText = "0";
    if (!call.in.DataFile.Close()) throw Failure{};
    call.in.ResultText = "1";
}

// "@SAVE,path[,text]": the file holds the text and a line end; "$" is a line break.
void SaveWhole(Call& call) {
    PrepareArguments(call, {.dollars = true});
    const std::string path = TextArgument(call);
    const std::string content = MoreArguments(call) ? TextArgument(call) : std::string();
    call.in.ResultText = "0";
    if (!IsUsablePath(path) || IsReadOnly(call, path)) throw Failure{};
    if (!call.in.Host.WriteWholeFile(path, content + std::string(kLineEnd))) throw Failure{};
    call.in.ResultText = "1";
}

// "@OPEN,path": the whole file, line ends included, in quoted-literal form.
void OpenWhole(Call& call) {
    PrepareArguments(call);
    const std::string path = TextArgument(call);
    call.in.ResultText = kEmptyText;
    if (!IsUsablePath(path)) throw Failure{};
    const auto content = call.in.Host.ReadWholeFile(path);
    if (!content) throw Failure{};
    call.in.ResultText = Quoted(*content);
}

constexpr std::array kRows = {
    Builtin{"LOF", "ФБАЙТ"_cp, Lof},           Builtin{"OPEN", "ОТКР"_cp, Open},
    Builtin{"APPEND", "ПРОДОЛЖ"_cp, Append},   Builtin{"SAVE", "СОХР"_cp, Save},
    Builtin{"@SAVE", "/СОХР"_cp, SaveWhole},   Builtin{"@OPEN", "/ОТКР"_cp, OpenWhole},
    Builtin{"READ", "ЧИТ"_cp, Read},           Builtin{"WRITE", "ЗАП"_cp, Write},
    Builtin{"*WRITE", "*ЗАП"_cp, WriteQuoted}, Builtin{"EOF", "ЧИТКОН"_cp, Eof},
    Builtin{"CLOSE", "ЗАКР"_cp, Close},
};

}  // namespace

std::span<const Builtin> DataFileBuiltins() {
    return kRows;
}

}  // namespace builtins
