// SPDX-License-Identifier: Apache-2.0
#include "values/Operators.h"

#include <array>
#include <cmath>

#include "text/CodePage.h"
#include "text/Primitives.h"
#include "values/CharTable.h"
#include "values/Numbers.h"
#include "values/TextLimit.h"
#include "values/Types.h"

namespace values {
namespace {

using text::operator""_cp;
using Kind = FormResult::Kind;
using state::Interpreter;

// The value goes out unchecked: an overflow such as 1E308 * 10 leaves here as infinity, and
// ApplyOnNumbers turns it down with std::isfinite.
constexpr FormResult Number(double value) {
    return {Kind::Number, value};
}
constexpr FormResult Truth(bool holds) {
    return {Kind::Truth, holds ? 1.0 : 0.0};
}
constexpr FormResult Text() {
    return {};
}
// The draw is left to the caller, since a number form gets no interpreter to draw with;
// ApplyOnNumbers answers it by giving the expression back to the reduction.
constexpr FormResult Pick() {
    return {Kind::Pick, 0};
}
constexpr FormResult Refused() {
    return {Kind::Refused, 0};
}
constexpr FormResult DivisionByZero() {
    return {Kind::Error, 0};
}

bool LooksNumeric(std::string_view x) {
    const std::string_view type = InferType(x);
    return !type.empty() && type != kString;
}

// x grown by y at its end; refused beyond the text limit.
FormResult Append(Interpreter& in, std::string& x, std::string_view y) {
    // Tested before x is touched, here and in the other text forms that grow x, so a refusal
    // leaves the left operand as it was.
    if (!TextFits(in, x.size(), y.size())) return Refused();
    x += y;
    return Text();
}

// The code takes no part in the lookup; it is there for InCodeOrder to check the row's position.
struct Row {
    OpCode code;
    OperatorForms forms;
};

// One row per operator, in the order of the codes.
constexpr std::array<Row, 12> kRows = {{
    {kAdd,
     {[](double x, double y, bool) { return Number(x + y); },
      [](Interpreter& in, std::string& x, std::string_view y) { return Append(in, x, y); }}},
    {kSub,
     {[](double x, double y, bool) { return Number(x - y); },
      [](Interpreter& in, std::string& x, std::string_view y) {
          if (!TextFits(in, x.size(), y.size())) return Refused();
          // The right text goes in front: "ab" - "c" gives "cab".
          x.insert(0, y);
          return Text();
      }}},
    {kMul,
     {[](double x, double y, bool) { return Number(x * y); },
      [](Interpreter& in, std::string& x, std::string_view y) {
          if (!TextFits(in, x.size(), y.size() + 1)) return Refused();
          x += ' ';
          x += y;
          return Text();
      }}},
    {kDiv,
     {[](double x, double y, bool) { return y == 0 ? DivisionByZero() : Number(x / y); },
      [](Interpreter& in, std::string& x, std::string_view y) {
          if (!TextFits(in, x.size(), y.size() + 1)) return Refused();
          // The blank goes in first and y then lands before it: "ab" / "c" gives "c ab".
          x.insert(0, 1, ' ');
          x.insert(0, y);
          return Text();
      }}},
    {kPow,
     {[](double x, double y, bool) {
          // std::pow would give infinity for zero to a negative power; caught here, it ends as a
          // division by zero instead.
          return x == 0 && y < 0 ? DivisionByZero() : Number(std::pow(x, y));
      },
      [](Interpreter& in, std::string& x, std::string_view y) {
          // y is added at both ends, hence twice its size: "b" ^ "a" gives "aba".
          if (!TextFits(in, x.size(), 2 * y.size())) return Refused();
          x.insert(0, y);
          x += y;
          return Text();
      }}},
    {kGreater,
     {[](double x, double y, bool) { return Truth(x > y); },
      [](Interpreter&, std::string& x, std::string_view y) { return Truth(x.size() > y.size()); }}},
    {kLess,
     {[](double x, double y, bool) { return Truth(x < y); },
      [](Interpreter&, std::string& x, std::string_view y) {
          // Not the mirror of kGreater, which compares lengths: here the numbers at the start of
          // the texts count, and a text without one reads as 0, so "abc" < "1" holds.
          return Truth(TextToNumber(x) < TextToNumber(y));
      }}},
    {kEqual,
     {[](double x, double y, bool) { return Truth(x == y); },
      [](Interpreter&, std::string& x, std::string_view y) { return Truth(x == y); }}},
    {kLike,
     {[](double x, double y, bool) { return Truth(RoundHalfEven(x) == RoundHalfEven(y)); },
      [](Interpreter&, std::string& x, std::string_view y) {
          return Truth(text::UpperCase(text::TrimBlanks(x)) ==
                       text::UpperCase(text::TrimBlanks(y)));
      }}},
    // The texts differ, whatever their type: "1.0" and "1" differ as floats too.
    {kDiffer,
     {nullptr, [](Interpreter&, std::string& x, std::string_view y) { return Truth(x != y); }}},
    {kAnd,
     {[](double x, double y, bool integers) {
          // Integers 2 and 3 give the truth value 1, while floats 2.5 and 1 add up to 3.5.
          return integers ? Truth(x != 0 && y != 0) : Number(x + y);
      },
      [](Interpreter& in, std::string& x, std::string_view y) {
          // Two numeric texts are added even in the text form, "2" and "3" giving 5; if either is
          // not numeric, they are joined.
          if (LooksNumeric(x) && LooksNumeric(y)) return Number(TextToNumber(x) + TextToNumber(y));
          return Append(in, x, y);
      }}},
    {kOr,
     {[](double x, double y, bool integers) {
          // An integer operand may still carry a fraction from an earlier division: 0.5 is within
          // the range and counts as true, whereas 2 leads to a pick.
          return integers && x >= 0 && x <= 1 && y >= 0 && y <= 1 ? Truth(x != 0 || y != 0)
                                                                  : Pick();
      },
      [](Interpreter&, std::string&, std::string_view) { return Pick(); }}},
}};

constexpr bool InCodeOrder() {
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].code != static_cast<int>(i) + kAdd) return false;
    return true;
}
// FormsOf indexes by code without searching, so a misplaced row would run another operator's
// forms. A missing row fails too, as its zeroed code is kNone.
static_assert(InCodeOrder(), "one row per operator code, in order");

}  // namespace

std::string_view FormResult::ErrorLine() const {
    // The text is fixed whatever the result holds, so a second kind of error would need a way to
    // tell them apart.
    return "! Деление на ноль!"_cp;
}

// The code is not checked: kNone or anything above kOr would index outside the table.
const OperatorForms& FormsOf(std::int16_t code) {
    return kRows[static_cast<std::size_t>(code - kAdd)].forms;
}

}  // namespace values
