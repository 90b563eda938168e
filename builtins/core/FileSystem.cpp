// SPDX-License-Identifier: Apache-2.0
// File-system built-ins: directories, renaming, copying, deleting, attributes, dates
// and lengths, each a thin layer over the platform. Every one reads its first argument, a path
// or pattern, as text; a failure of the platform ends it with its preset result.
#include <array>
#include <optional>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"
#include "text/Literals.h"
#include "values/Numbers.h"

namespace builtins {
namespace {

using text::operator""_cp;

std::string FirstPath(Call& call) {
    PrepareArguments(call);
    return PathArgument(call);
}

// The optional attribute number of *DIR and +ATTR; 0 when absent.
int OptionalAttributes(Call& call) {
    return MoreArguments(call) ? NumberArgument(call) : 0;
}

// An action on one path: "0", the action, "1".
template <bool (platform::System::*Action)(std::string_view)>
void PathAction(Call& call) {
    const std::string path = FirstPath(call);
    call.in.ResultText = "0";
    if (!(call.in.System.*Action)(path)) throw Failure{};
    call.in.ResultText = "1";
}

// An action from one path to another; "0" when the second path is missing.
template <bool (platform::System::*Action)(std::string_view, std::string_view)>
void TwoPathAction(Call& call) {
    const std::string from = FirstPath(call);
    call.in.ResultText = "0";
    if (!MoreArguments(call)) return;
    const std::string to = PathArgument(call);
    call.in.ResultText = "0";
    if (!(call.in.System.*Action)(from, to)) throw Failure{};
    call.in.ResultText = "1";
}

void MakeDir(Call& call) {
    PathAction<&platform::System::MakeDirectory>(call);
}
void RemoveDir(Call& call) {
    PathAction<&platform::System::RemoveDirectory>(call);
}
// "KILL,pattern": a pattern that matches the open data file deletes nothing.
void Kill(Call& call) {
    const std::string pattern = FirstPath(call);
    call.in.ResultText = "0";
    if (!call.in.System.DeleteFiles(pattern, call.in.DataFile.get())) throw Failure{};
    call.in.ResultText = "1";
}
void Name(Call& call) {
    TwoPathAction<&platform::System::Rename>(call);
}
void Copy(Call& call) {
    TwoPathAction<&platform::System::CopyFile>(call);
}

// "*DIR,pattern[,attributes]": the matching names, each followed by "|", as data.
void ListDir(Call& call) {
    const std::string pattern = FirstPath(call);
    const int attributes = OptionalAttributes(call);
    call.in.ResultText = text::kEmptyLiteral;
    const auto names = call.in.System.ListDirectory(pattern, attributes);
    if (!names) throw Failure{};
    std::string listing;
    for (const auto& name : *names) (listing += name) += '|';
    SetDataResult(call, listing);
}

// A number about one path: "0", then the number.
template <typename Number>
void PathNumber(Call& call, std::optional<Number> (platform::System::*query)(std::string_view)) {
    const std::string path = FirstPath(call);
    call.in.ResultText = "0";
    const auto number = (call.in.System.*query)(path);
    if (!number) throw Failure{};
    call.in.ResultText = values::NumberToText(static_cast<double>(*number));
}

void Attr(Call& call) {
    PathNumber(call, &platform::System::GetAttributes);
}
void FileLength(Call& call) {
    PathNumber(call, &platform::System::FileLength);
}

void SetAttr(Call& call) {
    const std::string path = FirstPath(call);
    const int attributes = OptionalAttributes(call);
    call.in.ResultText = "0";
    if (!call.in.System.SetAttributes(path, attributes)) throw Failure{};
    call.in.ResultText = "1";
}

void FileDate(Call& call) {
    const std::string path = FirstPath(call);
    call.in.ResultText = text::kEmptyLiteral;
    const auto when = call.in.System.FileDateTime(path);
    if (!when) throw Failure{};
    call.in.ResultText = Quoted(*when);
}

constexpr std::array kRows = {
    Builtin{"DIR", "КАТ"_cp, MakeDir},      Builtin{"-DIR", "-КАТ"_cp, RemoveDir},
    Builtin{"*DIR", "*КАТ"_cp, ListDir},    Builtin{"NAME", "ИМЯ"_cp, Name},
    Builtin{"COPY", "КОПИЯ"_cp, Copy},      Builtin{"KILL", "СТЕР"_cp, Kill},
    Builtin{"ATTR", "АТР"_cp, Attr},        Builtin{"+ATTR", "+АТР"_cp, SetAttr},
    Builtin{"FDATE", "ФДАТА"_cp, FileDate}, Builtin{"FLEN", "ФДЛ"_cp, FileLength},
};

}  // namespace

std::span<const Builtin> FileSystemBuiltins() {
    return kRows;
}

}  // namespace builtins
