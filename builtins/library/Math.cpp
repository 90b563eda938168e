// SPDX-License-Identifier: Apache-2.0
// The mathematical built-ins: one argument, a function of it in double precision, the result
// as number text. A value outside the function's domain (and an EXP too large for a double)
// gives "0".
#include <array>
#include <cmath>
#include <string_view>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"
#include "values/Numbers.h"

namespace builtins {
namespace {

using text::operator""_cp;

constexpr std::string_view kFailed = "0";

// Reads x (a text that is no number reads as 0) and stores f(x). Domain failures show up as a
// result that is not finite: NaN for SQR of a negative or LOG of a negative, minus infinity
// for LOG of 0, infinity for EXP beyond the largest double.
void Apply(Call& call, double (*f)(double)) {
    PrepareArguments(call);
    const std::string value = TextArgument(call);
    call.in.ResultText = std::string(kFailed);
    const double y = f(values::TextToNumber(value));
    if (!std::isfinite(y)) throw Failure{};
    call.in.ResultText = values::NumberToText(y);
}

void Atn(Call& call) {
    Apply(call, [](double x) { return std::atan(x); });
}
void Cos(Call& call) {
    Apply(call, [](double x) { return std::cos(x); });
}
void Sin(Call& call) {
    Apply(call, [](double x) { return std::sin(x); });
}
void Tan(Call& call) {
    Apply(call, [](double x) { return std::tan(x); });
}
void Exp(Call& call) {
    Apply(call, [](double x) { return std::exp(x); });
}
void Log(Call& call) {
    Apply(call, [](double x) { return std::log(x); });
}
void Sqr(Call& call) {
    Apply(call, [](double x) { return std::sqrt(x); });
}

constexpr std::array kRows = {
    Builtin{"ATN", "АТН"_cp, Atn, kPure}, Builtin{"COS", "КОС"_cp, Cos, kPure},
    Builtin{"SIN", "СИН"_cp, Sin, kPure}, Builtin{"TAN", "ТАН"_cp, Tan, kPure},
    Builtin{"EXP", "ЭКС"_cp, Exp, kPure}, Builtin{"LOG", "ЛОГ"_cp, Log, kPure},
    Builtin{"SQR", "КОР"_cp, Sqr, kPure},
};

}  // namespace

std::span<const Builtin> MathBuiltins() {
    return kRows;
}

}  // namespace builtins
