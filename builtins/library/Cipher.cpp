// SPDX-License-Identifier: Apache-2.0
// The keyed text cipher. Each text character is shifted by an amount that depends on the key
// character it is paired with and on that character's position in the key; the key is used
// from its start again for as long as the text lasts. CRIPT enciphers its argument, UNCRIPT
// deciphers a file. Spaces travel as code 160, so that an enciphered text shows no word gaps.
#include <array>
#include <cmath>

#include "builtins/core/Arguments.h"
#include "builtins/library/CipherShift.h"
#include "text/CodePage.h"
#include "text/DataText.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Numbers.h"

namespace builtins {

int CipherShift(int keyCode, int position) {
    if (position % 2 != 0)
        return static_cast<int>(std::floor(keyCode / kOddDivisor) -
                                values::RoundHalfEven(std::sqrt(static_cast<double>(position))));
    return static_cast<int>(values::RoundHalfEven(keyCode / kEvenDivisor));
}

namespace {

std::optional<unsigned char> CodeInRange(int code) {
    if (code < 0 || code > 255) return std::nullopt;
    return static_cast<unsigned char>(code);
}

}  // namespace

std::optional<unsigned char> EncipherCode(unsigned char textCode, int keyCode, int position) {
    return CodeInRange(textCode - CipherShift(keyCode, position));
}

std::optional<unsigned char> DecipherCode(unsigned char textCode, int keyCode, int position) {
    return CodeInRange(textCode + CipherShift(keyCode, position));
}

namespace {

using text::operator""_cp;

constexpr std::size_t kMaxTextLength = 32000;
constexpr std::size_t kMaxKeyLength = 256;
constexpr unsigned char kSpace = 32;
constexpr unsigned char kSpaceGuard = 160;

using CodeFunction = std::optional<unsigned char> (*)(unsigned char, int, int);

// The key argument when one follows, the configured default key otherwise; cut to its first
// 256 characters. An empty key (possible only as an empty text literal or an empty setting)
// cannot pair with any text character and is a failure.
std::string ReadKey(Call& call) {
    std::string key =
        MoreArguments(call) ? OutgoingArgument(call) : call.in.System.CipherDefaultKey();
    if (key.size() > kMaxKeyLength) key.resize(kMaxKeyLength);
    if (key.empty()) {
        call.in.ResultText = text::kEmptyLiteral;
        throw Failure{};
    }
    return key;
}

// Runs `code` over the text with the key repeated. On a code outside 0..255 the built-in ends
// with `partial` receiving the characters done before it.
std::string Transform(std::string_view source, std::string_view key, CodeFunction code,
                      std::string* partial) {
    std::string out;
    out.reserve(source.size());
    for (std::size_t p = 0; p < source.size(); ++p) {
        const std::size_t i = p % key.size();
        const auto n = code(static_cast<unsigned char>(source[p]),
                            static_cast<unsigned char>(key[i]), static_cast<int>(i) + 1);
        if (!n) {
            if (partial) *partial = std::move(out);
            throw Failure{};
        }
        out += static_cast<char>(*n);
    }
    return out;
}

// "CRIPT,text[,key]": the enciphered text, quoted, as data: it may hold any character. A data
// text is enciphered as the characters it stands for.
void Cript(Call& call) {
    PrepareArguments(call);
    std::string plain = text::ReplaceChar(OutgoingArgument(call), kSpace, kSpaceGuard);
    if (plain.size() > kMaxTextLength) plain.resize(kMaxTextLength);
    const std::string key = ReadKey(call);
    call.in.ResultText = text::kEmptyLiteral;
    if (plain == "0") return;
    SetDataResult(call, Transform(plain, key, EncipherCode, nullptr));
}

// "UNCRIPT,file[,key]": the file's content deciphered, with codes 160 back to spaces, as data.
// On a code outside 0..255 the characters deciphered so far are left, unquoted, as data.
void Uncript(Call& call) {
    PrepareArguments(call);
    const std::string fileName = PathArgument(call);
    const std::string key = ReadKey(call);
    call.in.ResultText = text::kEmptyLiteral;
    std::optional<std::string> content = call.in.System.ReadWholeFile(fileName);
    if (!content) throw Failure{};
    if (content->size() > kMaxTextLength) content->resize(kMaxTextLength);
    if (*content == "0") return;
    std::string partial, plain;
    try {
        plain = Transform(*content, key, DecipherCode, &partial);
    } catch (const Failure&) {
        call.in.ResultText = text::ProtectData(partial);
        call.Data = true;
        throw;
    }
    SetDataResult(call, text::ReplaceChar(plain, kSpaceGuard, kSpace));
}

constexpr std::array kRows = {
    Builtin{"CRIPT", "ШИФР"_cp, Cript},
    Builtin{"UNCRIPT", "РАСШИФР"_cp, Uncript},
};

}  // namespace

std::span<const Builtin> CipherBuiltins() {
    return kRows;
}

}  // namespace builtins
