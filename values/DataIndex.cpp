// SPDX-License-Identifier: Apache-2.0
#include "values/DataIndex.h"

#include "text/DataText.h"
#include "values/CharTable.h"

namespace values {
namespace {

// A byte a name may hold that carries no meaning of its own: no point (ranges, protected
// names), no control byte, not the data guard.
bool PlainNameByte(char c) {
    const auto code = static_cast<unsigned char>(c);
    const CharClass kind = CharInfoOf(c).charClass;
    return (kind == CharClass::Digit || kind == CharClass::Other) && code >= 0x20 &&
           c != text::kDataApostrophe;
}

bool PlainElementName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!PlainNameByte(c)) return false;
    return true;
}

// The name a data literal's inner text stands for, when it is one plain element name.
std::optional<std::string> PlainIndex(std::string_view inner) {
    if (!text::IsDataLiteral(inner)) return std::nullopt;
    std::string name = text::RestoreData(text::ReadDataLiteral(inner));
    if (!PlainElementName(name)) return std::nullopt;
    return name;
}

}  // namespace

std::optional<std::string> DataIndexesAsNames(std::string_view expression) {
    std::optional<std::string> out;
    std::size_t copied = 0;  // expression[0, copied) is in out
    for (std::size_t i = expression.find('"'); i != std::string_view::npos;
         i = expression.find('"', i + 1)) {
        const std::size_t close = expression.find('"', i + 1);
        if (close == std::string_view::npos) break;
        // Alone between the brackets of a name: "x[" before it, "]" after it.
        const bool bracketed = i >= 2 && expression[i - 1] == '[' &&
                               PlainNameByte(expression[i - 2]) && close + 1 < expression.size() &&
                               expression[close + 1] == ']';
        if (const auto name =
                bracketed ? PlainIndex(expression.substr(i + 1, close - i - 1)) : std::nullopt) {
            if (!out) out.emplace();
            out->append(expression.substr(copied, i - copied));
            out->append(*name);
            copied = close + 1;
        }
        i = close;
    }
    if (out) out->append(expression.substr(copied));
    return out;
}

}  // namespace values
