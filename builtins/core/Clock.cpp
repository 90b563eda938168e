// SPDX-License-Identifier: Apache-2.0
// The current date and time: the short date and the long time of the user's locale, as
// quoted texts. Nothing after the keyword's comma is read.
#include <array>
#include <string>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"
#include "text/Literals.h"

namespace builtins {
namespace {

using text::operator""_cp;

template <std::string (platform::System::*Now)()>
void ClockText(Call& call) {
    call.in.ResultText = text::kEmptyLiteral;
    const std::string now = (call.in.System.*Now)();
    if (now.empty()) throw Failure{};
    call.in.ResultText = Quoted(now);
}

void Date(Call& call) {
    ClockText<&platform::System::CurrentDate>(call);
}
void Time(Call& call) {
    ClockText<&platform::System::CurrentTime>(call);
}

constexpr std::array kRows = {
    Builtin{"DATE", "ДАТА"_cp, Date},
    Builtin{"TIME", "ВРЕМЯ"_cp, Time},
};

}  // namespace

std::span<const Builtin> ClockBuiltins() {
    return kRows;
}

}  // namespace builtins
