// SPDX-License-Identifier: Apache-2.0
// A stored line evaluated again from what its first scan recorded gives what a fresh scan
// gives: the same printed lines and the same variables. The same lines run as a loop, where
// every pass after the first replays them, and written out pass by pass, where every line is
// scanned once.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "CaseNames.h"
#include "Harness.h"

namespace {

using testing_support::Orsel;

struct Case {
    std::vector<std::string_view> setup;  // typed once
    std::vector<std::string_view> body;   // typed again and again
};

std::string Describe(const Case& c) {
    return c.body.empty() ? std::string() : std::string(c.body.front());
}

class Replay : public testing::TestWithParam<Case> {};

std::string Script(const Case& c, bool looped) {
    constexpr int kPasses = 6;
    std::string script;
    for (auto line : c.setup) (script += line) += '\n';
    if (looped) script += ":DO,1," + std::to_string(kPasses - 1) + "\n";  // N + 1 passes
    for (int pass = 0; pass < (looped ? 1 : kPasses); ++pass)
        for (auto line : c.body) (script += line) += '\n';
    if (looped) script += ".\n";
    return script;
}

TEST_P(Replay, GivesWhatAFreshScanGives) {
    Orsel replaying, scanning;
    runner::RunScriptText(replaying.in, Script(GetParam(), true), "loop.osl", "loop.osl");
    runner::RunScriptText(scanning.in, Script(GetParam(), false), "flat.osl", "flat.osl");

    EXPECT_EQ(replaying.Printed(), scanning.Printed());
    EXPECT_EQ(replaying.in.VarTable.Count(), scanning.in.VarTable.Count());
    for (int row = 1; row <= scanning.in.VarTable.Count(); ++row) {
        const auto& want = scanning.in.VarTable.Row(row);
        EXPECT_EQ(replaying.Var(want.Name), scanning.Var(want.Name)) << want.Name;
        EXPECT_EQ(replaying.Type(want.Name), scanning.Type(want.Name)) << want.Name;
    }
}

// Integer arithmetic computed on numbers, and every way out of that: results that are not
// whole, too large, division by zero, operands of other types, protected targets.
const Case kCases[] = {
    {{"x=5"}, {"x=x*3-1", "=x"}},
    {{"a=2", "b=3", "c=4"}, {"d=a+b*c-a*b/c+a", "=d", "a=a+1", "=a*b-c*a+b/a"}},
    {{"x=100"}, {"x=x/2", "=x", "=x/4*4"}},
    {{"z=0", "x=5"}, {"=x/z", "x=x-1", "=z/x"}},
    {{"x=1000"}, {"x=x*1000", "=x", "=x+x"}},
    {{"x=3"}, {"x=x-1", "y=0*x", "=y", "=x*-1", "=0-x"}},
    {{"i=0"}, {"=i<3", "=i>2", "=i#2", "=i&1", "=i?2", "=i~2", "=i^2", "i=i+1"}},
    {{"f=1.5", "t=\"ab\"", "n=2"}, {"=n+f", "=n+t", "n=n+1", "=t+n", "f=f+n"}},
    {{"v=1"}, {"w=v+1", "=w", "v=v+\"1\"", "=v+1"}},
    {{".p=1"}, {".p=.p+1", "=.p", ".p:=.p+1", "=.p+1"}},
    {{}, {"=q+1", "q=q+2", "=r<1"}},
    {{"x=007"}, {"=x+1", "=x?7", "=x#7", "x=x+0"}},
    {{}, {"=99999999999999999999+1", "=x<99999999999999999999", "=999999999999999*10"}},
    {{"k=1"}, {"=k=k+1", "k=k*2", "=+k", "=k+"}},
    {{"x=3", "t=\"ab\"", ".p:=1"},
     {"x+ ", "=x", "x* ", "x^ ", "t* ", "t/ ", ".p+ ", "=.p", "y=x- ", "=5+ "}},
    {{"x=007", "n=5"}, {"y=x", "=y", "m=n", "=m", "n=n-5", "z=-0", "=z", "w=0", "=007"}},
};

// A statement of one group whose result is a run of digits: the scan of the statement with the
// last result carried over to the next one, wherever the digits fall.
const Case kGroupedCases[] = {
    {{"i=0"}, {"a[(i)]=i", "s=s+a[(i)]", "=a[(i)]+s", "i=i+1"}},
    {{"i=8"}, {"b(i)=i*2", "=b(i)", "c=1(i)", "=(i)00+1", "=(i).5+1", "i=i+1"}},
    {{"i=3"}, {"=\"x\"+(i)", "=\"x\"(i)", "d=(i)", "=-(i)", "i=i*i"}},
    {{"i=1"}, {"(i)=3", "=x(i)y+1", "=  (i)*2", "i=i-1"}},
    {{"i=0"}, {"n[(i)..2]=7", "=n[(i)]", "=m[](i)", "i=i+1"}},
    {{"i=2"}, {"f=(i)*abcdefgh+1", "=f+(i)", "abcdefgh=abcdefgh+1", "i=i*i"}},
};

INSTANTIATE_TEST_SUITE_P(GroupedStatements, Replay, testing::ValuesIn(kGroupedCases),
                         testing_support::NamedBy(Describe));

INSTANTIATE_TEST_SUITE_P(Expressions, Replay, testing::ValuesIn(kCases),
                         testing_support::NamedBy(Describe));

}  // namespace
