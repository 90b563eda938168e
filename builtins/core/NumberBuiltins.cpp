// SPDX-License-Identifier: Apache-2.0
// Random numbers, rounding to a step and absolute values.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"
#include "text/DataText.h"
#include "values/Numbers.h"

namespace builtins {
namespace {

using text::operator""_cp;

// An RND bound: the evaluated text's number, floored into 16 bits.
std::int16_t EvaluateBound(Call& call, std::string_view raw) {
    const double x = std::floor(values::TextToNumber(Evaluate(call, raw)));
    if (!(x >= -32768.0 && x <= 32767.0)) throw Failure{};
    return static_cast<std::int16_t>(x);
}

struct Bounds {
    std::int16_t low = 0;
    std::int16_t high = 0;
};

// "low..high" is split before anything is evaluated: the low text runs from the first
// non-blank up to the first "..", the high text from behind that ".." (and any ".." right
// after it) up to the next blank. Both are evaluated on their own; their evaluation may move
// the argument cursor, which is put back.
Bounds ReadRange(Call& call, std::string_view argument) {
    const int cursor = call.in.ScanPos;
    const std::size_t dots = text::FindOutsideDataLiterals(argument, "..");
    const std::size_t first = std::min(argument.find_first_not_of(' '), dots);
    std::size_t from = dots + 2;
    while (argument.substr(from, 2) == "..") from += 2;
    const std::size_t blank = text::FindOutsideDataLiterals(argument, " ", from);
    const std::string_view highText = argument.substr(
        from, blank == std::string_view::npos ? std::string_view::npos : blank - from);
    Bounds bounds;
    bounds.low = EvaluateBound(call, argument.substr(first, dots - first));
    bounds.high = EvaluateBound(call, highText);
    call.in.ScanPos = cursor;
    return bounds;
}

// RND,high or RND,low..high: a single-precision number in the half-open interval from the
// smaller bound (excluded) to the larger (included). The platform's generator is seeded once
// when the program starts; re-seeding from the clock before each draw would repeat the same
// number for every draw within one clock tick.
void Rnd(Call& call) {
    PrepareArguments(call);
    const std::string argument = NextArgument(call);
    Bounds bounds;
    // Dots inside data are the data's own.
    if (text::FindOutsideDataLiterals(argument, "..") != std::string::npos)
        bounds = ReadRange(call, argument);
    else
        bounds.high = EvaluateBound(call, argument);
    const std::int16_t max = std::max(bounds.low, bounds.high);
    const std::int16_t min = std::min(bounds.low, bounds.high);
    const int span = min - max;
    if (span < -32768) throw Failure{};
    // A double draw just below 1 can round up to 1 in single precision; keep r below 1.
    const float r =
        std::min(static_cast<float>(call.in.System.Random()), std::nextafter(1.0f, 0.0f));
    const auto result = static_cast<float>(max + static_cast<double>(r) * span);
    call.in.ResultText = values::NumberToText(result, 7);
}

// ROUND,value[,step]: value rounded to a multiple of step (default 1; 0 counts as 1), the
// quotient's halves going to the even neighbour. A quotient or a result beyond the range of
// numbers is a failure: the value of the argument read last stays.
void Round(Call& call) {
    PrepareArguments(call);
    const double x = values::TextToNumber(TextArgument(call));
    double step = 1;
    if (MoreArguments(call)) step = values::TextToNumber(TextArgument(call));
    if (step == 0) step = 1;
    const double quotient = x / step;
    const double rounded = step * values::RoundHalfEven(quotient);
    if (!std::isfinite(quotient) || !std::isfinite(rounded)) throw Failure{};
    call.in.ResultText = values::NumberToText(rounded);
}

void Abs(Call& call) {
    PrepareArguments(call);
    call.in.ResultText = values::NumberToText(std::fabs(values::TextToNumber(TextArgument(call))));
}

constexpr std::array kRows = {
    Builtin{"RND", "ЛЮБОЕ"_cp, Rnd},
    Builtin{"ROUND", "ОКР"_cp, Round, kPure},
    Builtin{"ABS", "МОД"_cp, Abs, kPure},
};

}  // namespace

std::span<const Builtin> NumberBuiltins() {
    return kRows;
}

}  // namespace builtins
