// SPDX-License-Identifier: Apache-2.0
// Numbers are read and written the same under a comma-decimal process locale (the window sets
// the process locale from the environment, and Russian desktops use a decimal comma).
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"

namespace {

using testing_support::Orsel;

// The number cases every front end must answer alike, whatever the locale.
const std::vector<std::pair<std::string, std::string>> kNumberCases = {
    {"=SWITCH,0.5:\"a\",ELSE:\"b\"", "a"},
    {"=CHR,\" 66.0 \"", "B"},
    {"=ABS,\"1.5E400\"", "1.79769313486232E+308"},
    {"=ABS,\"-1.5E-400\"", "0"},
    {"=CHR,\"6.5D1\"", "A"},
    {"=2.5+0.25", "2.75"},
    {"=@\"1,5\"+1", "2.0"},  // a comma ends the number: 1 + 1
    {"=ROUND,2.5", "2"},
    {"=SQR,2.25", "1.5"},
};

class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
            GTEST_SKIP() << "the ru_RU.UTF-8 locale is not generated (scripts/setup.sh does it)";
        const std::lconv* conventions = std::localeconv();
        ASSERT_EQ(std::string(conventions->decimal_point), ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocale, NumbersIgnoreTheProcessLocale) {
    for (const auto& [line, printed] : kNumberCases) {
        Orsel o;
        EXPECT_EQ(o.Eval(line), printed) << line;
    }
}

}  // namespace
