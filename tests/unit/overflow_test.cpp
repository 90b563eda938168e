// SPDX-License-Identifier: Apache-2.0
// Results beyond the range of numbers: every path that computes a number reports
// "! Переполнение!" (or fails, for a built-in) and leaves its target as it was, instead of
// writing the "0" that an infinite number would turn into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace {

using testing_support::Orsel;

constexpr const char* kOverflow = "! Переполнение!";

TEST(Overflow, TrailingUpdatesAndTheAndOfNumberTextsKeepTheTarget) {
    const std::string nines(309, '9');  // a number text just beyond the largest double
    const struct {
        std::string start, line, printed, after;
    } cases[] = {
        {"x=@\"1E200\"", "=x^", kOverflow, "1E+200.0"},
        {"x=@\"1E200\"", "x^ ", kOverflow, "1E+200.0"},
        {"x=@\"1E308\"", "x* ", kOverflow, "1E+308.0"},
        {"x=@\"1E308\"", "=x* ", kOverflow, "1E+308.0"},
        {"x=\"" + nines + "\"", "=x&x", kOverflow, nines},
        {"x=\"" + nines + "\"", "y=x&x", kOverflow, nines},
        // Within the range nothing changes.
        {"x=@\"1E200\"", "=x* ", "2E+200.0", "2E+200"},
        {"x=\"1E3\"", "=x&x", "1E31E3", "1E3"},
    };
    for (const auto& c : cases) {
        Orsel o;
        o.Eval(c.start);
        EXPECT_EQ(o.Eval(c.line), c.printed) << c.start << " then " << c.line;
        EXPECT_EQ(o.Var("x"), c.after) << c.start << " then " << c.line;
        EXPECT_NE(o.Var("y"), "0") << c.line;  // an error assigns nothing
    }
}

TEST(Overflow, RoundFailsWithTheArgumentReadLast) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"=ROUND,\"1E308\",0.5", "0.5"},            // the quotient overflows
        {"=ROUND,\"1.7E308\",\"1E308\"", "1E308"},  // the multiple of the step does
        {"=ROUND,\"1E308\",3", "1E+308"},
    };
    for (const auto& [line, printed] : cases) {
        Orsel o;
        EXPECT_EQ(o.Eval(line), printed) << line;
    }
}

}  // namespace
