// SPDX-License-Identifier: Apache-2.0
#include "builtins/core/ArgumentForm.h"

#include "text/DataText.h"
#include "text/Primitives.h"
#include "values/CharTable.h"
#include "values/Types.h"

namespace builtins {
namespace {

using state::ArgumentForm;
using values::CharClass;

// A name the scanner reads as one variable and looks up as it stands: it begins as a name does,
// and holds nothing but name characters, digits and points (no brackets, which may be
// rewritten, and no operator, quote or mark).
bool IsPlainName(std::string_view s) {
    if (values::CharInfoOf(s.front()).charClass != CharClass::Other) return false;
    for (const char c : s) {
        const CharClass k = values::CharInfoOf(c).charClass;
        if (k != CharClass::Other && k != CharClass::Digit && k != CharClass::Point) return false;
    }
    return true;
}

// The inner text of a text literal the evaluator reads without a scan: not empty, and none of
// the characters that end it or mark the lists inside it.
bool IsPlainLiteral(std::string_view s) {
    if (s.size() < 3 || s.front() != '"' || s.back() != '"') return false;
    return s.substr(1, s.size() - 2).find_first_of("\";!'=") == std::string_view::npos;
}

}  // namespace

ArgumentForm ClassifyArgument(std::string_view raw, std::string& plain, bool& data) {
    data = false;
    const std::string_view s = text::TrimBlanks(raw);
    if (s.empty()) return ArgumentForm::Blank;
    if (IsPlainLiteral(s)) {
        const std::string_view inner = s.substr(1, s.size() - 2);
        data = text::IsDataLiteral(inner);
        plain = data ? text::ReadDataLiteral(inner) : std::string(inner);
        return ArgumentForm::Text;
    }
    if (s.front() >= '0' && s.front() <= '9' && values::IsCanonicalInteger(s)) {
        plain.assign(s);
        return ArgumentForm::Number;
    }
    if (IsPlainName(s)) {
        plain.assign(s);
        return ArgumentForm::Name;
    }
    plain.assign(s);
    plain += ' ';
    return ArgumentForm::Expression;
}

bool IsPureArgument(std::string_view raw) {
    std::string plain;
    bool data = false;
    return ClassifyArgument(raw, plain, data) != ArgumentForm::Expression;
}

}  // namespace builtins
