// SPDX-License-Identifier: Apache-2.0
// The string built-ins: searching, case mapping, repetition, length, excerpts, trimming,
// character codes, delimited extraction, replacement and the program's own folder.
//
// Every body reads its arguments in order, then presets its empty result ("" for texts, "0"
// for numbers), then applies the "0" rule: a first argument whose value is exactly "0" (an
// empty argument, an empty literal, the number 0, the text 0) counts as empty and gives the
// empty result. A failure after the preset ends the body with the empty result in place.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Numbers.h"

namespace builtins {
namespace {

using text::operator""_cp;

constexpr std::string_view kNoNumber = "0";

// STR repeats a text at most this many times.
constexpr std::int32_t kMaxRepeats = 10000;

bool CountsAsEmpty(std::string_view value) {
    return value == "0";
}

bool IsCharCode(std::int32_t code) {
    return code >= 0 && code <= 255;
}

// A required argument that is not there ends the body with its empty result.
bool Missing(Call& call, std::string_view emptyResult) {
    if (MoreArguments(call)) return false;
    call.in.ResultText.assign(emptyResult);
    return true;
}

// A character code argument of @KEY: evaluated, commas restored, then read as a number and
// rounded (halves to even) to 16 bits.
std::int16_t CodeArgument(Call& call) {
    const auto code = values::RoundToInt16(values::TextToNumber(TextArgument(call)));
    if (!code) throw Failure{};
    return *code;
}

// The bodies that take one text and give it back changed.
void TransformText(Call& call, std::string (*transform)(std::string_view)) {
    PrepareArguments(call);
    const std::string_view& text = InPlaceTextArgument(call);
    call.in.ResultText = text::kEmptyLiteral;
    if (CountsAsEmpty(text)) return;
    call.in.ResultText = Quoted(transform(text));
}

std::string_view WithoutLeadingSpaces(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view WithoutTrailingSpaces(std::string_view s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

std::string TrimBoth(std::string_view s) {
    return std::string(WithoutTrailingSpaces(WithoutLeadingSpaces(s)));
}
std::string TrimLeading(std::string_view s) {
    return std::string(WithoutLeadingSpaces(s));
}
std::string TrimTrailing(std::string_view s) {
    return std::string(WithoutTrailingSpaces(s));
}

// An upper bound for the length of ReplaceAll's result when the replacement is longer than
// find: every occurrence grows the text by the difference.
std::size_t GrownLength(std::string_view text, std::string_view find,
                        std::string_view replacement) {
    if (replacement.size() <= find.size()) return text.size();
    std::size_t occurrences = 0;
    for (auto p = text.find(find); p != std::string_view::npos;
         p = text.find(find, p + find.size()))
        ++occurrences;
    return text.size() + occurrences * (replacement.size() - find.size());
}

// INSTR,text,start,find: the position of find in text at or after start; no "0" rule.
void Instr(Call& call) {
    PrepareArguments(call);
    const std::string_view& text = InPlaceTextArgument(call);
    if (Missing(call, kNoNumber)) return;
    const std::int32_t start = NumberArgument(call);
    if (Missing(call, kNoNumber)) return;
    const std::string_view& find = InPlaceTextArgument(call);
    call.in.ResultText = kNoNumber;
    if (start < 1 || static_cast<std::size_t>(start) > text.size()) return;
    const auto at = text.find(find, static_cast<std::size_t>(start) - 1);
    if (at != std::string_view::npos) call.in.ResultText = std::to_string(at + 1);
}

void LCase(Call& call) {
    TransformText(call, text::LowerCase);
}
void UCase(Call& call) {
    TransformText(call, text::UpperCase);
}

// STR,text,count: the text count times over, the count capped at 10000.
void Str(Call& call) {
    PrepareArguments(call);
    const std::string_view& text = InPlaceTextArgument(call);
    if (Missing(call, text::kEmptyLiteral)) return;
    const std::int32_t count = std::min(NumberArgument(call), kMaxRepeats);
    call.in.ResultText = text::kEmptyLiteral;
    if (CountsAsEmpty(text) || count <= 0) return;
    const auto copies = static_cast<std::size_t>(count);
    if (text.size() * copies > state::kTextLimit) throw Failure{};  // rather than exhaust memory
    std::string out;
    out.reserve(text.size() * copies + 2);
    out += '"';
    for (std::size_t i = 0; i < copies; ++i) out += text;
    out += '"';
    call.in.ResultText = std::move(out);
}

void Len(Call& call) {
    PrepareArguments(call);
    const std::string_view& text = InPlaceTextArgument(call);
    call.in.ResultText = CountsAsEmpty(text) ? std::string(kNoNumber) : std::to_string(text.size());
}

// LEFT and RIGHT: the first or last count characters; a negative count fails.
void TakeEnd(Call& call, bool last) {
    PrepareArguments(call);
    const std::string_view& text = InPlaceTextArgument(call);
    if (Missing(call, text::kEmptyLiteral)) return;
    const std::int32_t count = NumberArgument(call);
    call.in.ResultText = text::kEmptyLiteral;
    if (CountsAsEmpty(text)) return;
    if (count < 0) throw Failure{};
    const std::size_t n = std::min(static_cast<std::size_t>(count), text.size());
    call.in.ResultText = Quoted(last ? text.substr(text.size() - n) : text.substr(0, n));
}

void Left(Call& call) {
    TakeEnd(call, false);
}
void Right(Call& call) {
    TakeEnd(call, true);
}

// MID,text,start[,length]: a length of 0, or none, means one character.
void Mid(Call& call) {
    PrepareArguments(call);
    const std::string_view& text = InPlaceTextArgument(call);
    if (Missing(call, text::kEmptyLiteral)) return;
    const std::int32_t start = NumberArgument(call);
    // Read whether or not it is there: a read past the last argument gives 0.
    const std::int16_t length = Number16Argument(call);
    call.in.ResultText = text::kEmptyLiteral;
    if (CountsAsEmpty(text)) return;
    if (start < 1 || length < 0) throw Failure{};
    if (static_cast<std::size_t>(start) > text.size()) return;
    const std::size_t taken = length == 0 ? 1 : static_cast<std::size_t>(length);
    call.in.ResultText = Quoted(text.substr(static_cast<std::size_t>(start) - 1, taken));
}

void Trim(Call& call) {
    TransformText(call, TrimBoth);
}
void LTrim(Call& call) {
    TransformText(call, TrimLeading);
}
void RTrim(Call& call) {
    TransformText(call, TrimTrailing);
}

// @ORS,text,position,opening[,closing]: the delimited-text scanner itself. Its moving start
// position stays local and is not handed back to the script.
void Ors(Call& call) {
    PrepareArguments(call);
    const std::string_view& text = InPlaceTextArgument(call);
    const bool hasPosition = MoreArguments(call);
    // Read whether or not it is there: a read past the last argument gives 0.
    const std::int32_t position = NumberArgument(call);
    const bool hasOpening = hasPosition && MoreArguments(call);
    std::string opening, closing;
    if (hasOpening) {
        opening = TextArgument(call);
        closing = MoreArguments(call) ? TextArgument(call) : opening;
    }
    call.in.ResultText = text::kEmptyLiteral;
    if (!hasOpening || CountsAsEmpty(text)) return;
    int start = position;
    int stoppedAt = 0;
    call.in.ResultText = Quoted(text::ScanToken(text, start, opening, closing, stoppedAt));
}

// @STR,text,find[,replacement]: every occurrence replaced, left to right.
void ReplaceText(Call& call) {
    PrepareArguments(call);
    const std::string_view& text = InPlaceTextArgument(call);
    if (Missing(call, text::kEmptyLiteral)) return;
    const std::string find = TextArgument(call);
    const std::string replacement = MoreArguments(call) ? TextArgument(call) : std::string();
    call.in.ResultText = text::kEmptyLiteral;
    if (CountsAsEmpty(text)) return;
    if (GrownLength(text, find, replacement) > state::kTextLimit) throw Failure{};
    call.in.ResultText = Quoted(text::ReplaceAll(text, find, replacement));
}

// @KEY,text,code[,new code]: every character of one code turned into another (a space when no
// new code is given).
void ReplaceCode(Call& call) {
    PrepareArguments(call);
    const std::string_view& text = InPlaceTextArgument(call);
    if (Missing(call, text::kEmptyLiteral)) return;
    const std::int16_t oldCode = CodeArgument(call);
    const std::int16_t newCode = MoreArguments(call) ? CodeArgument(call) : std::int16_t{32};
    call.in.ResultText = text::kEmptyLiteral;
    if (CountsAsEmpty(text)) return;
    if (!IsCharCode(oldCode) || !IsCharCode(newCode)) throw Failure{};
    call.in.ResultText = Quoted(text::ReplaceChar(text, static_cast<unsigned char>(oldCode),
                                                  static_cast<unsigned char>(newCode)));
}

// ASC,text: the code of the first character; the text 0 gives 0, not the digit's code.
void Asc(Call& call) {
    PrepareArguments(call);
    const std::string_view& text = InPlaceTextArgument(call);
    call.in.ResultText = kNoNumber;
    if (CountsAsEmpty(text) || text.empty()) return;
    call.in.ResultText = std::to_string(static_cast<unsigned char>(text.front()));
}

// CHR,code: the whole value must be a number (blanks around it allowed); 0 to 255.
void Chr(Call& call) {
    PrepareArguments(call);
    const std::string codeText = TextArgument(call);
    call.in.ResultText = text::kEmptyLiteral;
    if (CountsAsEmpty(codeText)) return;
    const auto number = values::WholeTextAsNumber(codeText);
    if (!number) throw Failure{};
    const auto code = values::RoundToInt32(*number);
    if (!code || !IsCharCode(*code)) throw Failure{};
    call.in.ResultText = Quoted(std::string(1, static_cast<char>(*code)));
}

// PATH,: the program's folder with the separator behind it ("/" alone for the root), as data.
void Path(Call& call) {
    SetDataResult(call, call.in.System.ProgramDirectory() + "/");
}

constexpr std::array kRows = {
    Builtin{"INSTR", "ПОИСК"_cp, Instr, kPure}, Builtin{"LCASE", "НРЕГ"_cp, LCase, kPure},
    Builtin{"UCASE", "ВРЕГ"_cp, UCase, kPure},  Builtin{"STR", "СТР"_cp, Str, kPure},
    Builtin{"LEN", "ДЛ"_cp, Len, kPure},        Builtin{"LEFT", "ЛЕВ"_cp, Left, kPure},
    Builtin{"RIGHT", "ПРАВ"_cp, Right, kPure},  Builtin{"MID", "СЕР"_cp, Mid, kPure},
    Builtin{"TRIM", "ПРОБ"_cp, Trim, kPure},    Builtin{"LTRIM", "ЛПРОБ"_cp, LTrim, kPure},
    Builtin{"RTRIM", "ППРОБ"_cp, RTrim, kPure}, Builtin{"@ORS", "/ВЗ"_cp, Ors},
    Builtin{"@STR", "/СТР"_cp, ReplaceText},    Builtin{"@KEY", "/КЛАВ"_cp, ReplaceCode},
    Builtin{"ASC", "СИМ"_cp, Asc, kPure},       Builtin{"CHR", "КОД"_cp, Chr, kPure},
    Builtin{"PATH", "ПУТЬ"_cp, Path},
};

}  // namespace

std::span<const Builtin> StringBuiltins() {
    return kRows;
}

}  // namespace builtins
