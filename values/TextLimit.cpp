#include "values/TextLimit.h"

#include "text/CodePage.h"
#include "text/TextLimit.h"
#include "values/Print.h"

namespace values {

using text::operator""_cp;

bool TextFits(state::Interpreter& in, std::size_t size) {
    if (size <= text::kMaxTextLength) return true;
    if (!in.TextLimitReported) {
        in.TextLimitReported = true;
        PrintError(in, "! Слишком длинный текст!"_cp);
    }
    return false;
}

}  // namespace values
