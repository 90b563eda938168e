// SPDX-License-Identifier: Apache-2.0
// DATE and TIME, and the locale forms behind them and behind FDATE.
#include <gtest/gtest.h>
#include <locale.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "Harness.h"
#include "platform/posix/PosixClock.h"
#include "unit/ScratchDirectory.h"

namespace {

using testing_support::Orsel;
using testing_support::ScopedEnvironment;

bool Matches(const std::string& s, const char* pattern) {
    return std::regex_match(s, std::regex(pattern));
}

constexpr const char* kPlainDate = R"(\d\d\.\d\d\.\d{4})";
constexpr const char* kPlainTime = R"(\d\d:\d\d:\d\d)";

std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 2024 - 1900, t.tm_mon = 2, t.tm_mday = 5;
    t.tm_hour = 13, t.tm_min = 4, t.tm_sec = 5, t.tm_wday = 2, t.tm_yday = 64;
    return t;
}

class Clock : public ::testing::Test {
protected:
    ScopedEnvironment all_{"LC_ALL", "C"};
};

TEST_F(Clock, DateAndTimeInTheCLocale) {
    Orsel o;
    struct Case {
        const char* line;
        const char* pattern;
    };
    const std::vector<Case> cases = {
        {"=DATE,", kPlainDate},    {"=ДАТА,", kPlainDate},  {"=date,", kPlainDate},
        {"=дата,", kPlainDate},    {"= DATE,", kPlainDate}, {"=DATE,\"x\"", kPlainDate},
        {"=TIME,", kPlainTime},    {"=ВРЕМЯ,", kPlainTime}, {"=time,", kPlainTime},
        {"=TIME,1,2", kPlainTime},
    };
    for (const auto& c : cases) EXPECT_TRUE(Matches(o.Eval(c.line), c.pattern)) << c.line;
}

TEST_F(Clock, ResultsAreStringValues) {
    Orsel o;
    o.Type({"d=(DATE,)", "t=(TIME,)"});
    EXPECT_EQ(o.Type("d"), state::kString);
    EXPECT_EQ(o.Type("t"), state::kString);
    EXPECT_TRUE(Matches(o.Var("d"), kPlainDate));
    EXPECT_TRUE(Matches(o.Var("t"), kPlainTime));
}

TEST_F(Clock, PlainFormsOfAFixedTime) {
    EXPECT_EQ(platform::LocaleDate(FixedTime()), "05.03.2024");
    EXPECT_EQ(platform::LocaleTime(FixedTime()), "13:04:05");
}

TEST_F(Clock, PlainLocalesAndMissingOnes) {
    for (const char* name : {"POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        ScopedEnvironment all("LC_ALL", name);
        EXPECT_EQ(platform::LocaleDate(FixedTime()), "05.03.2024") << name;
        EXPECT_EQ(platform::LocaleTime(FixedTime()), "13:04:05") << name;
    }
}

// The forms of real locales, where the system has them installed.
struct LocaleCase {
    const char* name;
    const char* date;
    const char* time;
};

TEST_F(Clock, InstalledLocales) {
    const std::vector<LocaleCase> cases = {
        {"ru_RU.UTF-8", "05.03.2024", "13:04:05"},
        {"de_DE.UTF-8", "05.03.2024", "13:04:05"},
        {"en_US.UTF-8", "03/05/2024", "01:04:05 PM"},
        {"en_GB.UTF-8", "05/03/2024", "13:04:05"},  // its own form has a two-digit year
    };
    int tried = 0;
    for (const auto& c : cases) {
        const locale_t probe = newlocale(LC_TIME_MASK, c.name, locale_t{});
        if (!probe) continue;
        freelocale(probe);
        ++tried;
        {
            ScopedEnvironment all("LC_ALL", c.name);
            EXPECT_EQ(platform::LocaleDate(FixedTime()), c.date) << c.name;
            EXPECT_EQ(platform::LocaleTime(FixedTime()), c.time) << c.name;
        }
        // LC_TIME comes before LANG.
        ScopedEnvironment all("LC_ALL", std::nullopt);
        ScopedEnvironment time("LC_TIME", c.name);
        ScopedEnvironment language("LANG", "C");
        EXPECT_EQ(platform::LocaleTime(FixedTime()), c.time) << c.name;
    }
    if (tried == 0) GTEST_SKIP() << "no locale of the list is installed";
}

TEST(ClockFormats, TwoDigitYearsBecomeFourDigit) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"%d.%m.%y", "%d.%m.%Y"}, {"%D", "%m/%d/%Y"}, {"%d.%m.%Y", "%d.%m.%Y"},
        {"%%y", "%%y"},           {"%y%", "%Y%"},     {"", ""},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(platform::WithFullYear(format), expected) << format;
}

}  // namespace
