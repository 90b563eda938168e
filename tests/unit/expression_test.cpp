// SPDX-License-Identifier: Apache-2.0
// The expression evaluator: scanning, priorities, the typing rule, operator forms, errors,
// list assignment, apostrophe forms and trailing updates.
#include "values/Expression.h"

#include <gtest/gtest.h>

#include "Harness.h"
#include "values/CharTable.h"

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

// A built-in's argument that is one text literal reads as its text, the characters the scan
// treats apart inside literals included; an empty or broken literal is scanned as ever.
TEST(Expression, ArgumentsThatAreOneTextLiteral) {
    RunCases({
        {{}, "=(LEN,\"abc\")", "3"},
        {{}, "=(LEN,  \"a b\"  )", "3"},
        {{}, "=(LEN,\"a=b\")", "3"},
        {{}, "=(LEN,\"a;b!c'd\")", "7"},
        {{}, "=(LEN,\"\")", "0"},
        {{}, "=(LEN,\"a\"b\")", kSyntax + "4"},
        {{}, "=(LEFT,\"abcdef\",2)", "ab"},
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
    // A printed trailing update shows the updated value.
    for (const auto& [line, printed] : {std::pair{"=x* ", "8"}, {"=x+ ", "5"}, {"=x^ ", "16"}}) {
        Orsel o;
        o.Eval("x=4");
        EXPECT_EQ(o.Eval(line), printed) << line;
        EXPECT_EQ(o.Var("x"), printed) << line;
    }
    Orsel o;
    o.Eval(".k:=4");
    EXPECT_EQ(o.Eval("=.k+ "), "5");
    EXPECT_EQ(o.Var(".k"), "4");
}

// A text that would grow beyond the limit (64 MiB) is not built: the statement ends, the
// variable keeps its text, and only the first refusal of a run prints an error line.
TEST(Expression, TextsStopAtTheLimit) {
    const std::string full = std::to_string(state::kTextLimit);
    Orsel o;
    o.Eval("a=\"x\"");
    for (int i = 0; i < 26; ++i) o.Eval("a=a+a");  // the limit exactly, which is still built
    ASSERT_EQ(o.Eval("=LEN,a"), full);
    EXPECT_EQ(o.Eval("a=a+\"y\""), "! Слишком длинный текст!");
    const char* refused[] = {
        "a=\"y\"+a", "a=a-\"y\"", "a=a*\"y\"", "a=a/\"y\"", "a=a^\"y\"", "a=a&\"y\"",
        "b=a+a",     "a+ ",       "a* ",       "a^ ",       "a''",       "a=a+\"y\"",
    };
    for (const char* line : refused) {
        EXPECT_EQ(o.Eval(line), "") << line;
        EXPECT_EQ(o.Eval("=LEN,a"), full) << line;
    }
    EXPECT_EQ(o.Var("b"), "");  // made by the assignment, never given the text
    EXPECT_EQ(o.Eval("=1+1"), "2");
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

// The scanner's character table holds the twelve operators with the codes and priorities
// the reduction applies, and nothing else is an operator but the final blank.
TEST(Expression, CharacterTableHoldsTheLanguagesOperators) {
    struct Row {
        char c;
        values::OpCode op;
        int priority;
    };
    constexpr Row kOperators[] = {
        {'+', values::kAdd, 0},   {'-', values::kSub, 0},     {'*', values::kMul, 1},
        {'/', values::kDiv, 1},   {'^', values::kPow, 2},     {'&', values::kAnd, 3},
        {'|', values::kOr, 3},    {'>', values::kGreater, 4}, {'<', values::kLess, 4},
        {'#', values::kEqual, 4}, {'~', values::kLike, 4},    {'?', values::kDiffer, 4},
    };
    int operators = 0;
    for (int c = 0; c < 256; ++c) {
        const values::CharInfo& info = values::CharInfoOf(static_cast<char>(c));
        if (info.charClass == values::CharClass::Operator && c != ' ') ++operators;
    }
    EXPECT_EQ(operators, 12);
    for (const Row& r : kOperators) {
        const values::CharInfo& info = values::CharInfoOf(r.c);
        EXPECT_EQ(info.charClass, values::CharClass::Operator) << r.c;
        EXPECT_EQ(info.op, r.op) << r.c;
        EXPECT_EQ(info.priority, r.priority) << r.c;
    }
    EXPECT_EQ(values::CharInfoOf(' ').op, values::kNone);
    // What each operator does, through the evaluator: priorities and the doubling rule.
    RunCases({
        {{}, "=2+3*4", "14"},
        {{}, "=2^3*2", "16"},
        {{}, "=2++3*4", "20"},
        {{}, "=1+1#2", "1"},
        {{}, "=3>2&1", "1"},
    });
}

}  // namespace
