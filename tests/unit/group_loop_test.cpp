// SPDX-License-Identifier: Apache-2.0
// The group loop against the rules it keeps: every pass takes the group the language's scan of
// the whole text settles on (text::ScanToken narrowing on copies) and replaces every copy of it
// (text::ReplaceAllInPlace). The loop itself scans on from the last group; these tests run it
// beside those rules, on texts and results chosen to hit their corners.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "Harness.h"
#include "runner/GroupScan.h"
#include "text/Primitives.h"

namespace {

using testing_support::Orsel;
using testing_support::TestHost;

// The group by the rules as written: ScanToken on the text, then on what it returned while
// that holds a "(" and the text has a ")" after its first "(".
std::string RuleGroup(const std::string& text, int& scanPos) {
    const bool closes = text.find(')', text.find('(')) != std::string::npos;
    std::string s = text;
    for (;;) {
        int start = 1;
        std::string t = text::ScanToken(s, start, "(", ")", scanPos);
        if (t.find('(') == std::string::npos || !closes) break;
        s = std::move(t);
    }
    int start = 1;
    return text::ScanToken(s, start, "(", ")", scanPos);
}

// What a group "evaluates to" in the text-level runs: results with and without brackets,
// empty ones, ones that hold their group, chosen by the group and the pass.
std::string ResultOf(const std::string& group, int pass) {
    static const std::vector<std::string> kResults = {"1",  "",   "(",  ")",  "a(b)", "(a)", "q",
                                                      "()", "((", "))", "b)", "(1",   " ",   "a"};
    const std::size_t pick =
        (std::hash<std::string>{}(group) + static_cast<std::size_t>(pass)) % (kResults.size() + 2);
    if (pick == kResults.size()) return group + "1";
    if (pick == kResults.size() + 1) return "(" + group + ")";
    return kResults[pick];
}

// Every pass as "group|scanPos", then the text as the loop leaves it.
std::vector<std::string> ByRules(std::string text) {
    std::vector<std::string> log;
    for (int pass = 0; text.find('(') != std::string::npos && pass < 300; ++pass) {
        int scanPos = -7;
        const std::string group = RuleGroup(text, scanPos);
        log.push_back(group + "|" + std::to_string(scanPos));
        const std::string result = ResultOf(group, pass);
        const std::string whole = "(" + group + ")";
        const std::string before = text;
        text::ReplaceAllInPlace(text, whole, result);
        if (text == before || result.find(whole) != std::string::npos) break;
    }
    log.push_back(text);
    return log;
}

std::vector<std::string> ByScan(std::string text) {
    std::vector<std::string> log;
    runner::GroupScan scan(std::move(text));
    for (int pass = 0; scan.HasOpen() && pass < 300; ++pass) {
        int scanPos = -7;
        const std::string group(scan.Next(scanPos));
        log.push_back(group + "|" + std::to_string(scanPos));
        if (scan.Replace(ResultOf(group, pass), std::string::npos) ==
            runner::GroupScan::Outcome::Stuck)
            break;
    }
    log.push_back(scan.Take());
    return log;
}

TEST(GroupLoop, FollowsTheRulesOnChosenTexts) {
    const std::string far(1001, ' ');
    const std::vector<std::string> texts = {
        "=(1)",
        "((1))",
        "(a(b)c)",
        "(1)+(1)+((1))",
        "()",
        "(()())",
        "a)b(c)d)",
        "(1+2",
        "((a)",
        "(a)(a)(a)",
        "(a" + far + "(b))",
        "(a" + std::string(1000, ' ') + "(b))",
        far + "(1)",
        std::string(1000, ' ') + "(1)+()",
        "(" + far + "())",
        "((((a)))) (a) ((a))",
        "(x)" + std::string(5000, 'y') + "(x)(z)(x)",
        "(" + std::string(6000, '(') + "b" + std::string(6000, ')') + "(b)",
        "(",
        ")(",
        "(()",
    };
    for (const std::string& text : texts) EXPECT_EQ(ByScan(text), ByRules(text)) << text;
}

TEST(GroupLoop, FollowsTheRulesOnRandomTexts) {
    std::mt19937 draw(20261222);
    const std::string letters = "(((())) ab1";
    // Short texts, and long ones whose rest after a group is indexed rather than searched.
    for (const auto& [rounds, maxLength] : {std::pair{20000, 40}, std::pair{300, 3000}}) {
        for (int round = 0; round < rounds; ++round) {
            std::string text;
            const int length = static_cast<int>(draw() % static_cast<unsigned>(maxLength));
            for (int i = 0; i < length; ++i) {
                const unsigned roll = draw() % 200;
                if (roll == 0)
                    text.append(995 + draw() % 10, ' ');  // around the scan's reach
                else if (roll == 1)
                    text.append(4090 + draw() % 20, 'b');  // around the searched rest
                else
                    text += letters[draw() % letters.size()];
            }
            ASSERT_EQ(ByScan(text), ByRules(text)) << text;
        }
    }
}

TEST(GroupLoop, InnermostGroupIsTheNarrowedScan) {
    std::mt19937 draw(7);
    const std::string letters = "(()) a";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = static_cast<int>(draw() % 30);
        for (int i = 0; i < length; ++i) {
            if (draw() % 50 == 0) text.append(996 + draw() % 8, 'a');
            text += letters[draw() % letters.size()];
        }
        int expectedPos = -3, actualPos = -3;
        const std::string expected = RuleGroup(text, expectedPos);
        EXPECT_EQ(std::string(runner::InnermostGroup(text, actualPos)), expected) << text;
        EXPECT_EQ(actualPos, expectedPos) << text;
    }
}

// Whole statements on the interpreter, where results come from built-ins and texts.
TEST(GroupLoop, ResultsBecomePartOfTheStatement) {
    struct Case {
        std::vector<std::string> lines;
        std::string printed;
    };
    const std::vector<Case> cases = {
        // A text result is source text: its brackets are groups of the statement.
        {{"s=\"(1+2)*3\"", "=(s)"}, "9"},
        {{"s=\"(1+2)*3\"", "=LEN,(s)"}, "1"},
        {{"t=\"a)b\"", "=(t)"}, "! Ошибка в строке выражения! Позиция: 3"},
        // Groups inside quotes are groups too.
        {{"=\"(1)\""}, "1"},
        {{"=\",\"+(\",\")"}, "! Ошибка в строке выражения! Позиция: 6"},
        // Every copy of a group goes in one pass; built-ins in groups, twice.
        {{"=(LEN,\"abc\")+(LEN,\"abc\")"}, "6"},
        {{"=(1)+(1)+((1))"}, "3"},
        {{"x=(LEN,\"ab\")", "=x"}, "2"},
        {{"x=(LEN,\"ab\")", "=LEN,(x)"}, "1"},
        {{"=(=\"x\")"}, "x\n0"},
        // The result of one group completes another.
        {{"o=\"(\"", "=(o)1+1)*2"}, "4"},
        {{"c=\")\"", "=(2*(1+1(c)"}, "! Ошибка в строке выражения! Позиция: 2"},
        // A group past the scan's reach is not looked for.
        {{"=" + std::string(1001, ' ') + "(1)"}, "0"},
        // Protected forms: [] and ranges in a name from a group.
        {{"a[0]=5", "=(a[])"}, "5"},
        {{"a[1..3]=(2+2)", "=a[2]+a[3]"}, "4"},
    };
    for (const Case& c : cases) {
        Orsel o;
        std::string printed;
        for (const std::string& line : c.lines) printed = o.Eval(line);
        EXPECT_EQ(printed, c.printed) << c.lines.back();
    }
}

// A stored statement of one group runs by its facts and keeps the statement its last result
// left; results that change, repeat, bring brackets, are blank or fail give what the group
// loop gives.
TEST(GroupLoop, AStoredStatementOfOneGroupRunsAsTheLoopDoes) {
    const std::string longResult(2000, '7');  // too long to be kept
    const std::vector<std::string> answers = {"2",           "2",  "(1+1)*3",  "(1+1)*3",  " ",
                                              "2)",          "=7", "=7",       "1/0",      "a(b",
                                              "LEN,\"xyz\"", "2",  longResult, longResult, "2"};
    const int runs = static_cast<int>(answers.size());
    for (const std::string line : {"=10+(IN,\"q\")", "n=(IN,\"q\")", "n=(=IN,\"q\")",
                                   "=LEN,(IN,\"q\")", "(IN,\"q\")", "=(IN,\"q\") "}) {
        Orsel looped;
        looped.host.TextAnswers.assign(answers.begin(), answers.end());
        char path[] = "/tmp/orsel-group-loop-XXXXXX";
        const int fd = mkstemp(path);
        const std::string script =
            "i=0\n:DO,i<" + std::to_string(runs) + "\n" + line + "\ni=i+1\n.\n";
        ASSERT_EQ(write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
        close(fd);
        EXPECT_EQ(runner::RunScriptFile(looped.in, path, path), runner::ScriptOutcome::Completed);
        unlink(path);
        bool grouped = false;
        for (const auto* facts : looped.in.ProgramLines.KeptFacts())
            grouped = grouped || facts->Grouped;
        EXPECT_TRUE(grouped) << line;
        Orsel direct;
        direct.host.TextAnswers.assign(answers.begin(), answers.end());
        for (int i = 0; i < runs; ++i) {
            std::string text = text::Utf8ToCp1251(line);
            runner::RunStatement(direct.in, text);
        }
        EXPECT_EQ(looped.host.Output, direct.host.Output) << line;
        EXPECT_EQ(looped.Var("n"), direct.Var("n")) << line;
        EXPECT_TRUE(looped.host.TextAnswers.empty()) << line;
    }
}

// Deep nesting, a plain name of many brackets and a far bracket all unwind in passes that
// only look at the group at hand.
TEST(GroupLoop, DeepAndLongStatementsComplete) {
    Orsel o;
    const int depth = 100000;
    EXPECT_EQ(o.Eval("=" + std::string(depth, '(') + "1" + std::string(depth, ')')), "1");
    std::string sum = "=";
    for (int i = 0; i < 20000; ++i) sum += "(1+";
    sum += "1" + std::string(20000, ')');
    EXPECT_EQ(o.Eval(sum), "20001");
    // Many groups side by side, the first ones with copies further on. Once the digits before
    // the first "(" outgrow the scan's reach (1000 characters), the rest stays as it is.
    std::string siblings = "=LEN,\"";
    for (int i = 0; i < 100; ++i) siblings += "(" + std::to_string(i % 10) + ")";
    for (int i = 0; i < 20000; ++i) siblings += "(" + std::to_string(i) + ")";
    EXPECT_EQ(o.Eval(siblings + "\""), "128320");
    std::string brackets;
    for (int i = 0; i < 100000; ++i) brackets += "[1]";
    o.Eval("x" + brackets + "=7");
    EXPECT_EQ(o.Var("x" + brackets), "7");
    EXPECT_EQ(o.Eval("x" + brackets + "[1..2]=3"), "");
    EXPECT_EQ(o.Var("x" + brackets + "[2]"), "3");
}

// A front end whose stop request comes after a number of polls.
class StoppingHost : public TestHost {
public:
    explicit StoppingHost(int pollsBeforeStop) : pollsLeft_(pollsBeforeStop) {}
    int Polls = 0;
    bool StopRequested() override {
        ++Polls;
        return --pollsLeft_ < 0;
    }

private:
    int pollsLeft_;
};

TEST(GroupLoop, AStopRequestEndsALongStatement) {
    StoppingHost host(5);
    state::Interpreter in{host, host};
    const int depth = 100000;
    std::string deep = "x=" + std::string(depth, '(') + "1" + std::string(depth, ')');
    runner::RunStatement(in, deep);
    EXPECT_EQ(host.Polls, 6);  // one poll a pass until the request
    EXPECT_EQ(in.VarTable.Find("x"), 0);
    EXPECT_TRUE(host.Output.empty());
    // The bracket scan of a long name polls too; stopped, it reads no more brackets.
    StoppingHost nameHost(0);
    state::Interpreter named{nameHost, nameHost};
    std::string name = "y";
    for (int i = 0; i < 100000; ++i) name += "[1]";
    std::string line = name + "[1..2]=3";
    runner::RunStatement(named, line);
    EXPECT_GT(nameHost.Polls, 0);
    EXPECT_EQ(named.VarTable.Find(name + "[2]"), 0);
}

TEST(GroupLoop, AReplacementBeyondTheTextLimitEndsTheStatement) {
    Orsel o;
    o.Type({"s=\"xxxxxxxx\""});
    for (int i = 0; i < 22; ++i) o.Type({"s=s+s"});  // 32 MiB
    EXPECT_EQ(o.Var("s").size(), std::size_t{32} << 20);
    EXPECT_EQ(o.Eval("=LEN,(s)+(s)+\"y\""), "! Слишком длинный текст!");
}

}  // namespace
