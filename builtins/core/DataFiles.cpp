// SPDX-License-Identifier: Apache-2.0
// The data file built-ins: one file open at a time, read or written line by line, and
// whole-file reads and writes. Files are taken byte for byte: the bytes are the interpreter's
// own code page 1251 characters, so what is written reads back character for character.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"
#include "text/DataText.h"
#include "text/Literals.h"
#include "values/Numbers.h"

namespace builtins {
namespace {

using text::operator""_cp;
using platform::DataFileMode;

constexpr std::string_view kLineEnd = "\r\n";
// The read-only attribute protects a file from every writing built-in alike.
bool IsReadOnly(Call& call, std::string_view path) {
    const auto attributes = call.in.System.GetAttributes(path);
    return attributes && (*attributes & platform::kReadOnly);
}

// OPEN, APPEND, SAVE: "KEYWORD,path". A file already open stays open, and the new one is not
// opened.
void OpenDataFile(Call& call, DataFileMode mode) {
    PrepareArguments(call);
    const std::string path = PathArgument(call);
    call.in.ResultText = "0";
    platform::System& system = call.in.System;
    if (call.in.DataFile) throw Failure{};
    if (mode == DataFileMode::Reading ? !system.FileExists(path) : IsReadOnly(call, path))
        throw Failure{};
    call.in.DataFile = system.OpenDataFile(path, mode);
    call.in.DataLineRest.reset();
    if (!call.in.DataFile) throw Failure{};
    call.in.ResultText = "1";
}

void Open(Call& call) {
    OpenDataFile(call, DataFileMode::Reading);
}
void Append(Call& call) {
    OpenDataFile(call, DataFileMode::Appending);
}
void Save(Call& call) {
    OpenDataFile(call, DataFileMode::Writing);
}

platform::DataFile& OpenFile(Call& call) {
    if (!call.in.DataFile) throw Failure{};
    return *call.in.DataFile;
}

// The length of the longest first part of a line whose data literal fits a statement within the
// text limit, whatever its characters (text::MostDataLiteralBytes), with room for the statement
// around it ("l=(READ,)" and more).
std::size_t UsablePiece(std::string_view line) {
    constexpr std::size_t kRoom = state::kTextLimit - 1024;
    constexpr std::size_t kMostBytes = 6;  // of any character (text::MostDataLiteralBytes)
    if (line.size() <= kRoom / kMostBytes) return line.size();  // fits whatever it holds
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        bytes += text::MostDataLiteralBytes(line[i]);
        if (bytes > kRoom) return i;
    }
    return line.size();
}

// "READ,": the next line, as data. A line too long to be used in a statement comes in pieces,
// each of which can be.
void Read(Call& call) {
    call.in.ResultText = text::kEmptyLiteral;
    platform::DataFile& file = OpenFile(call);
    std::string line;
    if (call.in.DataLineRest) {
        line = std::move(*call.in.DataLineRest);
        call.in.DataLineRest.reset();
    } else {
        auto read = file.ReadLine();
        if (!read) throw Failure{};
        line = std::move(*read);
    }
    if (const std::size_t piece = UsablePiece(line); piece < line.size()) {
        call.in.DataLineRest = line.substr(piece);
        line.resize(piece);
    }
    SetDataResult(call, line);
}

// WRITE and *WRITE: "KEYWORD,text"; every "$" of the statement is a line break.
void WriteLine(Call& call, bool quoted) {
    PrepareArguments(call, {.dollars = true});
    // OutgoingArgument, read in place: a data text as the characters it stands for.
    const std::string_view& text = InPlaceTextArgument(call);
    std::string restored;
    if (call.ArgumentData) restored = text::RestoreData(text);
    const std::string_view line = call.ArgumentData ? std::string_view(restored) : text;
    call.in.ResultText = "0";
    platform::DataFile& file = OpenFile(call);
    std::string whole;  // one text, handed to the system at once
    whole.reserve(line.size() + 4);
    if (quoted) whole += '"';
    whole += line;
    if (quoted) whole += '"';
    whole += kLineEnd;
    if (!file.WriteLine(whole)) throw Failure{};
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
    const auto atEnd = OpenFile(call).AtEnd();
    if (!atEnd) throw Failure{};
    call.in.ResultText = *atEnd && !call.in.DataLineRest ? "True" : "False";
}

void Lof(Call& call) {
    call.in.ResultText = "0";
    const auto length = OpenFile(call).Length();
    if (!length) throw Failure{};
    call.in.ResultText = values::NumberToText(static_cast<double>(*length));
}

void Close(Call& call) {
    call.in.ResultText = "0";
    const bool closed = !call.in.DataFile || call.in.DataFile->Close();
    call.in.DataFile.reset();
    call.in.DataLineRest.reset();
    if (!closed) throw Failure{};
    call.in.ResultText = "1";
}

// "@SAVE,path[,text]": the file holds the text and a line end; "$" is a line break.
void SaveWhole(Call& call) {
    PrepareArguments(call, {.dollars = true});
    const std::string path = PathArgument(call);
    const std::string content = MoreArguments(call) ? OutgoingArgument(call) : std::string();
    call.in.ResultText = "0";
    if (IsReadOnly(call, path)) throw Failure{};
    if (!call.in.System.WriteWholeFile(path, content + std::string(kLineEnd))) throw Failure{};
    call.in.ResultText = "1";
}

// "@OPEN,path": the whole file, line ends included, as data.
void OpenWhole(Call& call) {
    PrepareArguments(call);
    const std::string path = PathArgument(call);
    call.in.ResultText = text::kEmptyLiteral;
    const auto content = call.in.System.ReadWholeFile(path);
    if (!content) throw Failure{};
    SetDataResult(call, *content);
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
