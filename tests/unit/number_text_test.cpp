// SPDX-License-Identifier: Apache-2.0
// The number writer against a reference built the plain way (printf's correctly rounded
// "%.*e", then the digits laid out as strings), over a fixed table of edges and a seeded set of
// doubles of every magnitude; and what the texts read back as.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "values/Numbers.h"
#include "values/Types.h"

namespace {

// What a number's text is: at most `digits` significant digits, trailing zeros dropped, plain
// from 1E-4 up to below 1E15 (whole numbers below 1E15 with every digit at 15 digits), else
// mantissa, "E", sign and at least two exponent digits; not a number, infinities and zero "0".
std::string ReferenceText(double x, int digits) {
    if (!std::isfinite(x) || x == 0) return "0";
    char buf[128];
    if (digits == 15 && x == std::trunc(x) && std::fabs(x) < 1e15) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(x));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, x);
    std::string s(buf);
    for (char& c : s)
        if (c == ',') c = '.';  // whatever the locale, the reference speaks with a point
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    const int exponent = std::atoi(s.c_str() + e + 1);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string d;
    for (char c : mantissa)
        if (c != '.') d += c;
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) return out + "0." + std::string(-exponent - 1, '0') + d;
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (d.size() <= whole) return out + d + std::string(whole - d.size(), '0');
        return out + d.substr(0, whole) + "." + d.substr(whole);
    }
    out += d.substr(0, 1);
    if (d.size() > 1) out += "." + d.substr(1);
    std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + buf;
}

std::vector<double> EdgeTable() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {
        0.0,
        -0.0,
        std::nan(""),
        -std::nan(""),
        inf,
        -inf,
        DBL_MIN,
        -DBL_MIN,
        DBL_MAX,
        -DBL_MAX,
        DBL_TRUE_MIN,
        -DBL_TRUE_MIN,
        std::nextafter(DBL_MIN, 0.0),
        std::nextafter(DBL_MIN, 1.0),
        DBL_MIN / 3,
        1e15,
        -1e15,
        1e15 - 1,
        1e15 - 0.5,
        1e15 + 2,
        999999999999999.4,
        999999999999999.5,
        999999999999999.9,
        std::nextafter(1e15, 0.0),
        std::nextafter(1e15, inf),
        123456789012345.0,
        1234567890123456.0,
        12345678901234567.0,
        9007199254740993.0,
        1e-4,
        9.99999999999999e-5,
        9.999999999999995e-5,
        9.9999999999999995e-5,
        std::nextafter(1e-4, 0.0),
        std::nextafter(1e-4, 1.0),
        1e-5,
        0.00012345678901234567,
        9.9999999999999995,
        99999999999999.95,
        0.99999999999999995,
        9.99999999999999e14,
        0.1,
        0.2,
        0.1 + 0.2,
        0.3,
        1.0 / 3,
        2.0 / 3,
        -1.0 / 3,
        1.4142135623730951,
        M_PI,
        M_E,
        1e100,
        1e-100,
        1e300,
        1e-300,
        1e-307,
        1e-308,
        1e-310,
        1e-320,
        4.9e-324,
        1.5e-05,
        1e22,
        1e23,
        5e-324,
        1.7976931348623157e308,
        2.2250738585072014e-308,
        0.5,
        -0.5,
        1.5,
        2.5,
        1234.5,
        0.125,
        0.0625,
        1e-7,
        -1e-7,
        3.6052974,
        2500287500.0,
    };
    for (int k = 1; k <= 60; ++k) {  // halves and powers of two, both ways
        v.push_back(std::ldexp(1.0, k));
        v.push_back(std::ldexp(1.0, -k));
        v.push_back(std::ldexp(1.0, k) + 0.5);
        v.push_back(-std::ldexp(3.0, -k));
    }
    for (int e = -330; e <= 310; ++e) {  // powers of ten and their neighbours
        const double p = std::pow(10.0, e);
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0));
        v.push_back(std::nextafter(p, inf));
        v.push_back(p * 0.99999999999999995);
        v.push_back(-p * 5.000000000000005);
    }
    return v;
}

// Doubles of every magnitude: random bit patterns (subnormals and the largest included) and
// random decimals of 1 to 17 digits, which land on and beside 15-digit boundaries.
std::vector<double> GeneratedSet() {
    std::mt19937_64 random(20270104);
    std::vector<double> v;
    for (int k = 0; k < 150000; ++k) {
        const std::uint64_t bits = random();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        v.push_back(x);
    }
    std::uniform_int_distribution<int> digitCount(1, 17), exponent(-326, 309), digit(0, 9);
    for (int k = 0; k < 150000; ++k) {
        std::string t = random() % 2 ? "-" : "";
        const int n = digitCount(random);
        t += static_cast<char>('1' + digit(random) % 9);
        t += '.';
        for (int d = 1; d < n; ++d) t += static_cast<char>('0' + digit(random));
        t += "e" + std::to_string(exponent(random));
        v.push_back(std::strtod(t.c_str(), nullptr));
    }
    return v;
}

std::string Bits(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", x);
    return buf;
}

TEST(NumberText, WritesWhatTheReferenceWrites) {
    for (const auto& set : {EdgeTable(), GeneratedSet()}) {
        for (const double x : set) {
            ASSERT_EQ(values::NumberToText(x), ReferenceText(x, 15)) << Bits(x);
            for (const int digits : {1, 7, 14, 16, 17})
                ASSERT_EQ(values::NumberToText(x, digits), ReferenceText(x, digits))
                    << Bits(x) << " at " << digits;
        }
    }
}

// The number a text is remembered with is what the text reads back as, bit for bit (a zero as
// +0), and writing that number gives the same text: so a result may be carried as a number
// and written only at the end.
TEST(NumberText, TellsWhatItsTextReadsBackAs) {
    for (const auto& set : {EdgeTable(), GeneratedSet()}) {
        for (const double x : set) {
            char out[values::kNumberTextSize];
            double back = -1;
            const std::string text(out, values::WriteNumberText(x, out, &back));
            const double read = values::TextToNumber(text);
            ASSERT_EQ(Bits(back), Bits(read)) << text;
            ASSERT_EQ(values::NumberToText(back), text) << Bits(x);
        }
    }
}

// Plain decimals, as number texts mostly are, read as the C library reads them.
TEST(NumberText, ReadsPlainDecimalsAsTheLibraryDoes) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> length(1, 24), digit(0, 9);
    for (int k = 0; k < 100000; ++k) {
        std::string t = random() % 3 == 0 ? "-" : "";
        const int n = length(random);
        const int point = static_cast<int>(random() % static_cast<unsigned>(n + 1));
        for (int d = 0; d < n; ++d) {
            if (d == point) t += '.';
            t += static_cast<char>('0' + digit(random));
        }
        ASSERT_EQ(Bits(values::TextToNumber(t)), Bits(std::strtod(t.c_str(), nullptr))) << t;
    }
}

// A float's text that is already what shaping makes of it is left alone without being read:
// the shortcut agrees with the shaping for the writer's every fraction and for random decimals
// (leading and trailing zeros, 14 to 17 digits, below 1E-4).
TEST(NumberText, FractionsTheShapingLeavesAlone) {
    for (const auto& set : {EdgeTable(), GeneratedSet()}) {
        for (const double x : set) {
            const std::string t = values::NumberToText(x);
            const bool plainFraction =
                t.find('.') != std::string::npos && t.find('E') == std::string::npos;
            ASSERT_EQ(values::IsCanonicalDecimal(t), plainFraction) << t;
        }
    }
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> whole(0, 17), places(0, 18), digit(0, 9);
    for (int k = 0; k < 100000; ++k) {
        std::string t = random() % 3 == 0 ? "-" : "";
        const int w = whole(random), p = places(random);
        for (int d = 0; d < w; ++d)
            t += static_cast<char>('0' + (d == 0 && w > 1 && random() % 2 ? 0 : digit(random)));
        if (random() % 8 != 0) t += '.';
        for (int d = 0; d < p; ++d)
            t += static_cast<char>('0' + digit(random) % (d < 4 && random() % 2 ? 1 : 10));
        std::string shaped = t;
        values::CoerceInPlace(shaped, "2");
        ASSERT_EQ(shaped, values::CoerceToType(t, "2")) << t;
        if (values::IsCanonicalDecimal(t)) {
            ASSERT_EQ(values::NumberToText(values::TextToNumber(t)), t);
        }
    }
}

}  // namespace
