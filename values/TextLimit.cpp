// SPDX-License-Identifier: Apache-2.0
#include "values/TextLimit.h"

#include "text/CodePage.h"
#include "values/Print.h"

namespace values {

using text::operator""_cp;

bool TextFits(state::Interpreter& in, std::size_t size) {
    if (size <= state::kTextLimit) return true;
    if (!in.TextLimitReported) {
        in.TextLimitReported = true;
        PrintError(in, "! Слишком длинный текст!"_cp);
    }
    return false;
}

}  // namespace values
