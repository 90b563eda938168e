// The expression evaluator: scanning, priorities, the typing rule, operator forms, errors,
// list assignment, apostrophe forms and trailing updates.
#include "values/Expression.h"

#include <gtest/gtest.h>

#include "Harness.h"

namespace {

using testing_support::Orsel;

struct Case {
    std::vector<std::string_view> setup;  // lines typed first
    std::string_view line;                // a print form
    std::string printed;
};

void RunCases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        Orsel o;
        for (auto s : c.setup) o.Eval(s);
        EXPECT_EQ(o.Eval(c.line), c.printed) << c.line;
    }
}

const std::string kSyntax = "! Ошибка в строке выражения! Позиция: ";

TEST(Expression, PrioritiesAndDoubling) {
    RunCases({
        {{}, "=2+3*4", "14"},
        {{}, "=2++3*4", "20"},
        {{}, "=2*3^2", "18"},
        {{}, "=2-3-4", "-5"},
        {{}, "=2--3*4", "-4"},
        {{}, "=3>2+1", "2"},
        {{}, "=3>2++1", "0"},
        {{}, "=1+1#2", "1"},
        {{}, "=2*-3", "-6"},
        {{}, "=-2^2", "4"},
        {{"b=2"}, "=2++3*-b", "-10"},
    });
}

TEST(Expression, TypingRuleAndResultShape) {
    RunCases({
        {{}, "=1/2", "0"},
        {{}, "=1.0/2", "0.5"},
        {{}, "=1.5+1.5", "3.0"},
        {{}, "=2.0", "2.0"},
        {{}, "=2.50", "2.50"},
        {{}, "=-7/2", "-4"},
        {{}, "=7/2*2", "7"},
        {{}, "=", "0"},
        {{}, "=%2.7+1.5", "3"},
        {{}, "=@3", "3.0"},
        {{}, "=$3+4", "34"},
        {{}, "=x+1", "1"},
    });
}

TEST(Expression, TextForms) {
    RunCases({
        {{}, "=\"a\"+1", "a1"},
        {{}, "=1+\"a\"", "1a"},
        {{}, "=\"a\"-\"b\"", "ba"},
        {{}, "=\"a\"*\"b\"", "a b"},
        {{}, "=\"a\"/\"b\"", "b a"},
        {{}, "=\"a\"^\"b\"", "bab"},
        {{}, "=\"abc\">\"de\"", "1"},
        {{}, "=\"10\"<\"9\"", "0"},
        {{}, "=\"Ab \"~\"aB\"", "1"},
        {{}, "=\"ёж\"~\"ЁЖ\"", "1"},
        {{}, "=\"a\"#\"a\"", "1"},
        {{}, "=\"a\"?\"A\"", "1"},
        {{}, "=\"1\"&\"2\"", "3"},
        {{}, "=\"a\"&\"2\"", "a2"},
        {{}, "=\"a b\"+\"c\"", "a bc"},
        {{}, "=\"a\"1", "a"},
    });
}

TEST(Expression, NumberComparisonsAndLogic) {
    RunCases({
        {{}, "=2.4~2", "1"},
        {{}, "=2.5~3", "0"},
        {{}, "=1.0?1", "1"},
        {{}, "=2#2.0", "1"},
        {{}, "=1&0", "0"},
        {{}, "=1&5", "1"},
        {{}, "=1.5&1", "2.5"},
        {{}, "=1|0", "1"},
        {{}, "=0|0", "0"},
        {{}, "=5<7", "1"},
    });
}

TEST(Expression, RandomPickIsFair) {
    Orsel o;
    o.host.Draws = {0.5, 0.49};  // 0.5 or more picks the left operand
    EXPECT_EQ(o.Eval("=5|7"), "5");
    EXPECT_EQ(o.Eval("=5|7"), "7");
}

TEST(Expression, SyntaxErrorsCarryTheirPosition) {
    RunCases({
        {{}, "x=2=3", kSyntax + "4"},
        {{}, "5=x", kSyntax + "2"},
        {{}, "x+1=2", kSyntax + "4"},
        {{}, "x=y=1", kSyntax + "4"},
        {{}, "=x[1+1]", kSyntax + "5"},
        {{}, "=x]", kSyntax + "3"},
        {{}, "=x[[1]]", kSyntax + "4"},
        {{}, "=\"a\"b", kSyntax + "5"},
        {{}, "=1.2.3", kSyntax + "5"},
        {{}, "=2*/3", kSyntax + "4"},
        {{}, "=a,b", kSyntax + "3"},
        {{}, "=x@", kSyntax + "3"},
        {{}, "='+1", kSyntax + "3"},
        {{}, "=a;+1", kSyntax + "4"},
        {{}, "=2\"a\"", kSyntax + "3"},
        {{}, "=x'y", kSyntax + "4"},
        {{}, "=x'1", kSyntax + "4"},
        {{}, "=x[1", kSyntax + "5"},
    });
}

TEST(Expression, AssignmentRules) {
    Orsel o;
    o.Eval("x = 5");  // the blank ends the expression: x is only read
    EXPECT_EQ(o.Var("x"), "");
    o.Eval("x=5");
    o.Eval("x=");
    EXPECT_EQ(o.Var("x"), "5");
    o.Eval("x=5/0");
    EXPECT_EQ(o.Var("x"), "5");
    o.Eval(".c=5");
    EXPECT_EQ(o.Var(".c"), "");
    o.Eval(".c:=5");
    EXPECT_EQ(o.Var(".c"), "5");
    o.Eval("e=\"\"");
    EXPECT_EQ(o.Var("e"), "0");
    EXPECT_EQ(o.Type("e"), "300");
    o.Eval("x=*2");
    EXPECT_EQ(o.Var("x"), "10");
    o.Eval("x=>5");
    EXPECT_EQ(o.Var("x"), "1");
    o.Eval("%f=2.7");  // a type prefix on a name changes the variable for good
    o.Eval("g=2.7");
    o.Eval("h=%g");
    EXPECT_EQ(o.Var("g"), "2");
    EXPECT_EQ(o.Type("g"), "1");
}

TEST(Expression, ListAssignmentsAndFills) {
    Orsel o;
    EXPECT_EQ(o.Eval("=1"), "1");
    o.Eval("a;b;c;=1;2;3;");
    EXPECT_EQ(o.Var("a") + o.Var("b") + o.Var("c"), "123");
    o.Eval("a;b;c;=1;2;");
    EXPECT_EQ(o.Var("c"), "");
    EXPECT_EQ(o.Type("c"), "");
    o.Eval("a;b;=7!");
    EXPECT_EQ(o.Var("a") + o.Var("b"), "77");
    o.Eval("a;b;c;=1;0!");
    EXPECT_EQ(o.Var("a") + o.Var("b") + o.Var("c"), "100");
    o.Eval("x[1..3]=1;2;3;");
    EXPECT_EQ(o.Var("x[1]") + o.Var("x[2]") + o.Var("x[3]"), "123");
    o.Eval("x[1..3]=0!");
    EXPECT_EQ(o.Var("x[1]") + o.Var("x[2]") + o.Var("x[3]"), "000");
    o.Eval("xyz=9");
    o.Eval("y=4");
    o.Eval("x!=5!");
    EXPECT_EQ(o.Var("xyz") + o.Var("x[2]") + o.Var("y"), "554");
    EXPECT_EQ(o.Var("x"), "<none>");  // a wildcard creates nothing
    o.Eval("n;=-5;");
    EXPECT_EQ(o.Var("n"), "5");
    o.Eval("f;=2.50;");
    EXPECT_EQ(o.Var("f"), "2.50");
    EXPECT_EQ(o.Type("f"), "2");
    o.Eval(".k;=3;");
    EXPECT_EQ(o.Var(".k"), "");
    o.Eval("p=1");
    o.Eval("q=2");
    o.Eval("p;q;=r;s;");  // values must be literals: r and s become further targets
    EXPECT_EQ(o.Var("p") + o.Var("q") + o.Var("r") + "|", "12|");
}

TEST(Expression, ApostropheFormsAndTrailingUpdates) {
    RunCases({
        {{"x=4"}, "=x'", "5"},
        {{"x=4"}, "=x'*2", "10"},
        {{"x=4"}, "='x", "3"},
        {{}, "='\"ab\"", " ab"},
        {{"s=\"ab\""}, "=s'+\"c\"", "ab c"},
        {{}, "=2+ ", "3"},
    });
    const struct {
        const char* start;
        const char* line;
        const char* after;
    } updates[] = {
        {"x=4", "x+ ", "5"},           {"x=4", "x- ", "3"},          {"x=4", "x* ", "8"},
        {"x=4", "x/ ", "1"},           {"x=4", "x^ ", "16"},         {"x=4", "x''", "5"},
        {"x=4", "x'''", "5"},          {"x=\"abc\"", "x+ ", "abc "}, {"x=\"abc\"", "x- ", "ab"},
        {"x=\"abc\"", "x* ", " abc "}, {"x=\"abc\"", "x/ ", "bc"},   {"x=\"abc\"", "x^ ", "abcabc"},
        {"x=\"\"", "x- ", ""},         {"x=\"ab\"", "x'''", "ab  "},
    };
    for (const auto& u : updates) {
        Orsel o;
        o.Eval(u.start);
        o.Eval(u.line);
        EXPECT_EQ(o.Var("x"), u.after) << u.start << " then " << u.line;
    }
    Orsel o;
    o.Eval(".k:=4");
    EXPECT_EQ(o.Eval("=.k+ "), "5");
    EXPECT_EQ(o.Var(".k"), "4");
}

TEST(Expression, TooManyOperatorsIsAnErrorNotAnOverflow) {
    Orsel o;
    std::string line = "=1";
    for (int i = 0; i < 1100; ++i) line += "+1";
    EXPECT_EQ(o.Eval(line), kSyntax + "2003");  // the 1001st operator
    std::string fits = "=1";
    for (int i = 0; i < 1000; ++i) fits += "+1";
    EXPECT_EQ(o.Eval(fits), "1001");
}

}  // namespace
