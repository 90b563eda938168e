// SPDX-License-Identifier: Apache-2.0
// Statement evaluation: groups, printing and the termination of the group loop.
#include <gtest/gtest.h>

#include "Harness.h"

namespace {

using testing_support::Orsel;

TEST(Statement, GroupsInnermostFirst) {
    Orsel o;
    EXPECT_EQ(o.Eval("=(2+3)*(2+3)"), "25");
    EXPECT_EQ(o.Eval("=(1)"), "1");
    EXPECT_EQ(o.Eval("=2*((1+1)+3)"), "10");
    EXPECT_EQ(o.Eval("x=(2+3)"), "");
    EXPECT_EQ(o.Var("x"), "5");
    EXPECT_EQ(o.Eval("=(=2)+1"), "2\n3");  // a group that prints
}

TEST(Statement, AFailingGroupEndsTheStatement) {
    Orsel o;
    EXPECT_EQ(o.Eval("y=(5/0)+(z=1)"), "! Деление на ноль!");
    EXPECT_EQ(o.Var("y"), "<none>");
    EXPECT_EQ(o.Var("z"), "<none>");
}

TEST(Statement, UnmatchedBracketsAndSelfReplacingGroupsEnd) {
    Orsel o;
    EXPECT_EQ(o.Eval("=(1+2"), "! Ошибка в строке выражения! Позиция: 2");
    EXPECT_EQ(o.Eval("=((a)"), "! Ошибка в строке выражения! Позиция: 2");
    // IN's answer is taken over as source text; one that holds the group itself would bring
    // the group back after every pass.
    o.host.TextAnswers = {"a(IN,\"q\")", "never asked"};
    EXPECT_EQ(o.Eval("=(IN,\"q\")"), "! Ошибка в строке выражения! Позиция: 3");
    EXPECT_EQ(o.host.TextAnswers.size(), 1u);
    // Deep nesting unwinds one group per pass, each copy of a group replaced at once.
    EXPECT_EQ(o.Eval("=" + std::string(3000, '(') + "1" + std::string(3000, ')')), "1");
    EXPECT_EQ(o.Eval("=((2+3)*(4+(1)))"), "25");
}

TEST(Statement, EmptyStatementsEvaluateNothing) {
    Orsel o;
    o.in.ResultText = "kept";
    std::string blank = " ";
    EXPECT_EQ(runner::EvalNested(o.in, blank), "");
    EXPECT_EQ(o.in.ResultText, "kept");
}

TEST(Statement, AControlStatementAsAnArgumentRuns) {
    Orsel o;
    std::string line = ":IF,1";
    EXPECT_EQ(runner::EvalNested(o.in, line), "");
    EXPECT_EQ(o.in.BlockStack[1].State, "IF+");
}

}  // namespace
