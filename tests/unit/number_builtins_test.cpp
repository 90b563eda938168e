// SPDX-License-Identifier: Apache-2.0
// RND, ROUND and ABS. RND is tested through its bounds by forcing the platform's draws.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "values/Numbers.h"

namespace {

struct Draw {
    std::string line;
    double r;
    std::string expected;
};

TEST(Rnd, ResultForAForcedDraw) {
    const std::vector<Draw> cases = {
        {"=RND,1..6", 0.0, "6"},  // r = 0 gives the larger bound
        {"=RND,1..6", 0.5, "3.5"},
        {"=RND,1..6", 0.9999999, "1.000001"},  // r close to 1 stays above the smaller bound
        {"=RND,6..1", 0.5, "3.5"},
        {"=RND,6..1", 0.0, "6"},
        {"=RND,6", 0.0, "6"},
        {"=RND,6", 0.25, "4.5"},
        {"=RND,6", 0.39924, "3.60456"},
        {"=RND,4..4", 0.7, "4"},
        {"=RND,-3", 0.0, "0"},
        {"=RND,-3", 0.5, "-1.5"},
        {"=RND,-1", 0.99999999999, "-0.9999999"},  // a draw that rounds to 1 in single precision
        {"=RND,6.9", 0.0, "6"},                    // bounds are floored
        {"=RND,-2.5..0", 0.0, "0"},
        {"=RND,-2.5..0", 0.5, "-1.5"},
        {"=RND,1.. 6", 0.5, "0.5"},  // a blank right after ".." leaves the high text empty
        {"=RND,1....6", 0.0, "6"},   // a run of ".." counts as one
        {"=RND,2*2..3+3", 0.5, "5"},
        {"=RND,0", 0.3, "0"},
        {"=RND,", 0.3, "0"},
        {"=RND,32767", 0.0, "32767"},
        {"=RND,-32767..0", 0.5, "-16383.5"},
        {"=RND,100000", 0.1, "100000"},        // failure: the value evaluated last stays
        {"=RND,-32768..32767", 0.1, "32767"},  // the span overflows 16 bits
        {"=RND,1..40000", 0.1, "40000"},
        {"=ЛЮБОЕ,1..6", 0.5, "3.5"},
        {"=любое,10", 0.5, "5"},
    };
    for (const Draw& c : cases) {
        testing_support::Orsel o;
        o.host.Draws = {c.r};
        EXPECT_EQ(o.Eval(c.line), c.expected) << c.line << " with r = " << c.r;
    }
}

TEST(Rnd, RangeBoundsAreExpressionsOfVariables) {
    testing_support::Orsel o;
    o.Type({"lo=2", "hi=lo+4"});
    o.host.Draws = {0.0, 0.5};
    EXPECT_EQ(o.Eval("=RND,lo..hi"), "6");
    EXPECT_EQ(o.Eval("=RND,hi..lo"), "4");
}

TEST(Rnd, RealDrawsStayInTheIntervalAndVary) {
    testing_support::Orsel o;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string text = o.Eval("=RND,1..6");
        const double x = values::TextToNumber(text);
        EXPECT_GT(x, 1.0) << text;
        EXPECT_LE(x, 6.0) << text;
        seen.insert(text);
    }
    // The generator is seeded once: draws within one clock tick differ.
    EXPECT_GT(seen.size(), 150u);
}

struct Case {
    std::string line;
    std::string expected;
};

TEST(RoundAndAbs, Values) {
    // clang-format off
    const std::vector<Case> cases = {
        {"=ROUND,2.5", "2"},
        {"=ROUND,3.5", "4"},
        {"=ROUND,-2.5", "-2"},
        {"=ROUND,2.4", "2"},
        {"=ROUND,-2.6", "-3"},
        {"=ROUND,17,5", "15"},
        {"=ROUND,17.5,5", "20"},
        {"=ROUND,12.5,5", "10"},  // the quotient 2.5 goes to the even 2
        {"=ROUND,7,0", "7"},
        {"=ROUND,3.14159,0.01", "3.14"},
        {"=ROUND,17,-5", "15"},
        {R"(=ROUND,"abc")", "0"},
        {"=ROUND,", "0"},
        {"=ОКР,2.5", "2"},
        {"=ОКР,23,10", "20"},
        {"=ABS,-2.5", "2.5"},
        {"=ABS,7", "7"},
        {"=ABS,0", "0"},
        {R"(=ABS,"abc")", "0"},
        {R"(=ABS,"-4 m")", "4"},
        {R"(=ABS,"-1E300")", "1E+300"},
        {"=МОД,-7", "7"},
        {"=мод,-0.5", "0.5"},
    };
    // clang-format on
    for (const Case& c : cases) {
        testing_support::Orsel o;
        EXPECT_EQ(o.Eval(c.line), c.expected) << c.line;
    }
}

}  // namespace
