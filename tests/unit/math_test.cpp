// SPDX-License-Identifier: Apache-2.0
// The mathematical built-ins: fifteen significant digits, and "0" outside each domain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace {

struct Case {
    std::string line;
    std::string expected;
};

TEST(Math, ValuesAndDomainFailures) {
    const std::vector<Case> cases = {
        {"=SIN,0", "0"},
        {"=COS,0", "1"},
        {"=TAN,0", "0"},
        {"=ATN,0", "0"},
        {"=EXP,0", "1"},
        {"=LOG,1", "0"},
        {"=SQR,16", "4"},
        {"=SQR,2", "1.4142135623731"},
        {"=EXP,1", "2.71828182845905"},
        {"=ATN,1", "0.785398163397448"},
        {"=LOG,10", "2.30258509299405"},
        {"=SIN,1", "0.841470984807897"},
        {"=COS,1", "0.54030230586814"},
        {"=TAN,1", "1.5574077246549"},
        {R"(=ATN,"-1E300")", "-1.5707963267949"},
        {"=SQR,2.25", "1.5"},
        {"=EXP,-1", "0.367879441171442"},
        {"=EXP,709", "8.21840746155497E+307"},
        {R"(=SQR,"1E-10")", "1E-05"},
        {"=SQR,-4", "0"},
        {R"(=SQR,"-1E-300")", "0"},
        {"=LOG,0", "0"},
        {"=LOG,-1", "0"},
        {"=EXP,1000", "0"},
        {"=EXP,710", "0"},
        {"=EXP,-1000", "0"},  // underflows to 0, which is a value
        {R"(=SIN,"abc")", "0"},
        {R"(=SQR,"9 apples")", "3"},
        {"=SIN,", "0"},
        {"=SQR,16,99", "4"},  // further arguments are not read
        {"=SQR,(SQR,16)+5", "3"},
        {"=КОР,81", "9"},
        {"=ЛОГ,1", "0"},
        {"=ЭКС,0", "1"},
        {"=ТАН,0", "0"},
        {"=СИН,0", "0"},
        {"=КОС,0", "1"},
        {"=АТН,1", "0.785398163397448"},
        {"=кор,-1", "0"},
    };
    for (const Case& c : cases) {
        testing_support::Orsel o;
        EXPECT_EQ(o.Eval(c.line), c.expected) << c.line;
    }
}

TEST(Math, ResultReadsBackAsANumber) {
    testing_support::Orsel o;
    o.Type({"x=(SQR,16)*2"});
    EXPECT_EQ(o.Var("x"), "8");
}

}  // namespace
