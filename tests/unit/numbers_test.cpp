// SPDX-License-Identifier: Apache-2.0
// Number conversions, type codes and reshaping.
#include "values/Numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "values/Types.h"

namespace {

TEST(TextToNumber, ReadsTheLeadingNumber) {
    const std::pair<const char*, double> cases[] = {
        {"12abc", 12}, {"3.5.1", 3.5}, {"-2", -2},    {"abc", 0},     {".5", 0.5},
        {" 1 2", 12},  {"", 0},        {"1e3", 1000}, {"2D2", 200},   {"1E", 1},
        {"+7", 7},     {"1\t\n5", 15}, {"-", 0},      {"1E+2x", 100},
    };
    for (const auto& [t, x] : cases) EXPECT_DOUBLE_EQ(values::TextToNumber(t), x) << t;
    EXPECT_EQ(values::TextToNumber("1E999"), DBL_MAX);  // saturates instead of overflowing
}

TEST(TextToNumber, BeyondTheRangeOfDoubles) {
    const std::pair<std::string, double> cases[] = {
        {"-1E999", -DBL_MAX},
        {"1E-999", 0},
        {"-1D-999", 0},
        {"1" + std::string(400, '0'), DBL_MAX},
        {"0." + std::string(400, '0') + "1E+50", 0},
        {"0." + std::string(300, '0') + "1E+700", DBL_MAX},
        {"1.7976931348623157E308", DBL_MAX},
        {"4.9E-324", 4.9E-324},
    };
    for (const auto& [t, x] : cases) EXPECT_EQ(values::TextToNumber(t), x) << t;
}

TEST(NumberToText, FifteenDigitsAndTheTwoNotations) {
    const std::pair<double, const char*> cases[] = {
        {3, "3"},
        {-4, "-4"},
        {0.25, "0.25"},
        {0.0001, "0.0001"},
        {1e15, "1E+15"},
        {1.5e-05, "1.5E-05"},
        {0, "0"},
        {2.5, "2.5"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.9, "1E+15"},
        {-1e-7, "-1E-07"},
        {1e100, "1E+100"},
        {1.4142135623730951, "1.4142135623731"},
    };
    for (const auto& [x, t] : cases) EXPECT_EQ(values::NumberToText(x), t) << x;
    EXPECT_EQ(values::NumberToText(3.6052974, 7), "3.605297");
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(values::RoundToInt32(2.5), 2);
    EXPECT_EQ(values::RoundToInt32(3.5), 4);
    EXPECT_EQ(values::RoundToInt32(-2.5), -2);
    EXPECT_FALSE(values::RoundToInt32(3e9));
    EXPECT_EQ(values::RoundToInt16(32767.4), 32767);
    EXPECT_FALSE(values::RoundToInt16(32767.5));
}

TEST(TypeCodes, InferAndCoerce) {
    const std::pair<const char*, const char*> inferred[] = {
        {"42", "1"},    {"4.2", "2"}, {"", ""},   {" 5", "300"},  {"-5", "300"},
        {"1E5", "300"}, {"5.", "2"},  {".", "2"}, {"1.2.3", "2"},
    };
    for (const auto& [v, t] : inferred) EXPECT_EQ(values::InferType(v), t) << v;

    const struct {
        const char *value, *type, *result;
    } coerced[] = {
        {"7.9", "1", "7"},   {"-0.5", "1", "-1"}, {"-3.5", "1", "-4"},   {"abc", "1", "0"},
        {"12", "2", "12.0"}, {"abc", "2", "0.0"}, {"2.50", "2", "2.50"}, {"1E+20", "2", "1E+20.0"},
        {"x", "300", "x"},   {"x", "", "x"},      {"x", "9", "x"},
    };
    for (const auto& c : coerced)
        EXPECT_EQ(values::CoerceToType(c.value, c.type), c.result) << c.value;
}

TEST(WholeText, MustBeANumberThroughout) {
    EXPECT_EQ(values::WholeTextAsNumber(" 65 "), 65);
    EXPECT_EQ(values::WholeTextAsNumber("-1.5"), -1.5);
    EXPECT_FALSE(values::WholeTextAsNumber("x"));
    EXPECT_FALSE(values::WholeTextAsNumber("12a"));
    EXPECT_FALSE(values::WholeTextAsNumber(""));
    EXPECT_FALSE(values::WholeTextAsNumber("inf"));
    EXPECT_FALSE(values::WholeTextAsNumber("0x10"));
    EXPECT_FALSE(values::WholeTextAsNumber("nan"));
    EXPECT_FALSE(values::WholeTextAsNumber("1E"));
    EXPECT_FALSE(values::WholeTextAsNumber("1 2"));
    EXPECT_FALSE(values::WholeTextAsNumber("."));
}

TEST(WholeText, TakesEveryExponentAndTheWholeRange) {
    const std::pair<const char*, double> cases[] = {
        {"6.5D1", 65},      {"1d2", 100},
        {"2e-1", 0.2},      {"+5", 5},
        {"5.", 5},          {".5E+1", 5},
        {"1E400", DBL_MAX}, {"-1E400", -DBL_MAX},
        {"1E-400", 0},      {"1E00000000000002", 100},
    };
    for (const auto& [t, x] : cases) EXPECT_EQ(values::WholeTextAsNumber(t), x) << t;
}

}  // namespace
