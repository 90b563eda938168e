// SPDX-License-Identifier: Apache-2.0
#include "builtins/core/Arguments.h"

#include "text/DataText.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Expression.h"
#include "values/Numbers.h"

namespace builtins {

void PrepareArguments(Call& call, Protection protection) {
    std::string& s = call.S;
    // Most statements hold no quote character, which both protections begin with.
    if (s.find('\'') != std::string::npos) {
        text::ReplaceAllInPlace(s, "','", "'|'");
        if (protection.colons) text::ReplaceAllInPlace(s, "':'", "';'");
    }
    text::ReplaceAllInPlace(s, ",,", ", ,");
    if (protection.dollars) text::ReplaceAllInPlace(s, "$", "\r\n");
    call.in.ScanPos = 1;
}

std::string NextArgument(Call& call) {
    return text::ScanToken(call.S, call.in.ScanPos, ",", ",", call.in.ScanPos);
}

std::string Evaluate(Call& call, std::string_view raw) {
    std::string value = values::EvalExpression(call.in, raw);
    call.ArgumentData = call.in.ResultData;
    if (text::IsErrorResult(value)) throw Failure{};
    if (call.ArgumentData) {
        call.AnyData = true;
        call.LastDataValue = value;
    }
    return value;
}

std::string RestoreCommas(std::string_view text) {
    return text::ReplaceAll(text, "'|'", ",");
}

std::string TextArgument(Call& call) {
    std::string value = Evaluate(call, NextArgument(call));
    // RestoreCommas, without a second copy. Not in data, whose commas are its own and whose
    // protected forms may meet a "|" (text::RestoreData turns its forms back in order).
    if (!call.ArgumentData) text::ReplaceAllInPlace(value, "'|'", ",");
    return value;
}

std::int32_t NumberArgument(Call& call) {
    const auto n = values::RoundToInt32(values::TextToNumber(Evaluate(call, NextArgument(call))));
    if (!n) throw Failure{};
    return *n;
}

std::int16_t Number16Argument(Call& call) {
    const auto n = values::RoundToInt16(values::TextToNumber(Evaluate(call, NextArgument(call))));
    if (!n) throw Failure{};
    return *n;
}

std::string OutgoingArgument(Call& call) {
    std::string value = TextArgument(call);
    return call.ArgumentData ? text::RestoreData(value) : value;
}

std::string PlainArgument(Call& call) {
    const std::string value = TextArgument(call);
    return call.ArgumentData ? text::RestoreData(value) : text::RestoreLiterals(value);
}

void SetDataResult(Call& call, std::string_view text) {
    std::string data = text::ProtectData(text);
    if (data.size() + 2 > state::kTextLimit) throw Failure{};
    call.in.ResultText = Quoted(data);
    call.Data = true;
}

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

}  // namespace builtins
