// SPDX-License-Identifier: Apache-2.0
// The line runner, the block stack, replay, labels and the control statements, seen through
// the interpreter record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Harness.h"

namespace {

using testing_support::Orsel;

TEST(Runner, StartsWithTheProgramBlockOpen) {
    Orsel o;
    EXPECT_EQ(state::FirstFreeBlock(o.in), 1);
    EXPECT_EQ(o.in.BlockStack[0].State, "PR");
}

TEST(Runner, StoresCleanedLinesAndSkipsComments) {
    Orsel o;
    o.Type({"  ! note", "", "x=1 {set x} {again}", "\tx\t=2", "{}"});
    ASSERT_EQ(o.in.LineCount, 3);
    EXPECT_EQ(o.in.ProgramLines[0], "x=1  ");
    EXPECT_EQ(o.in.ProgramLines[1], "x=2");
    EXPECT_EQ(o.in.ProgramLines[2], "");
    EXPECT_EQ(o.Var("x"), "2");
}

TEST(Runner, CommentLoopEndsWhenTheGroupIsOutOfReach) {
    Orsel o;
    const std::string far(1200, ' ');
    o.Type({"x=1" + far + "{c}"});  // the "{" lies beyond the scanner's reach
    EXPECT_EQ(o.in.ProgramLines[0], "x=1" + far + "{c}");
}

TEST(Runner, DotAtProgramLevelClosesTheProgram) {
    Orsel o;
    o.Type({".", "=5", ":IF,1"});
    EXPECT_TRUE(o.Printed().empty());  // stored, not evaluated
    EXPECT_EQ(o.in.BlockStack[0].State, "");
    EXPECT_EQ(o.in.BlockStack[1].State, "IF+");  // hidden behind the empty record 0
    EXPECT_EQ(o.in.LineCount, 3);
}

TEST(Runner, TypedLinesReplayPendingLines) {
    Orsel o;
    o.Type({":DO,1,1", "=7", "."});  // the "." jumps back: replay pending
    EXPECT_LT(o.in.ProgramCounter, o.in.LineCount);
    o.Type({"=100"});          // replays the DO line instead; the typed line is dropped
    o.Type({"", "anything"});  // an empty line replays nothing
    EXPECT_EQ(o.Printed(), (std::vector<std::string>{"7", "7"}));
    EXPECT_EQ(o.in.LineCount, 3);
}

TEST(Runner, NestedLoopReplayCountsOnTheEnclosingRecord) {
    // A replayed inner DO line whose own record has been closed works on the enclosing loop's
    // record and opens none: on the outer loop's second pass the inner "." jumps to the outer
    // DO line.
    Orsel o;
    // Like the file loop: a new line is handed on only when no replay is pending.
    auto feed = [&](std::string_view line) {
        for (int i = 0; i < 50 && o.in.ProgramCounter < o.in.LineCount; ++i) o.Type({"."});
        o.Type({line});
    };
    for (auto line : {"a=0", "n=0", ":DO,a<2", "a+ ", "b=0", ":DO,b<3", "b+ ", "n+ ", ".", "."})
        feed(line);
    feed("=n");
    EXPECT_EQ(o.Var("n"), "4");
    EXPECT_TRUE(o.Printed().empty());  // the outer "." finally closed the program block
}

TEST(Runner, ControlKeywordsMustStandRightAfterTheColon) {
    Orsel o;
    o.Type({":GO ,\"L\"", ": GO,\"L\"", ":NOPE,1"});
    EXPECT_EQ(o.in.PendingLabel, "");
    o.Type({":go,\"L\""});
    EXPECT_EQ(o.in.PendingLabel, "L");
}

TEST(Runner, ForwardJumpWaitsForAKnownLabel) {
    Orsel o;
    o.Type({"#early", ":GO,\"late\"", "=1", ":IF,1", "#early", "=2"});
    // "#early" is already known, so it ends the wait although it is not the target.
    EXPECT_EQ(o.Printed(), std::vector<std::string>{"2"});
    EXPECT_EQ(o.in.LabelTable[1].Name, "late");
    EXPECT_EQ(o.in.LabelTable[1].Line, "");
    // A GO to the registered but never met label waits again.
    o.Type({":GO,\"late\"", "=3", "#late", "=4"});
    EXPECT_EQ(o.Printed(), (std::vector<std::string>{"2", "4"}));
}

TEST(Runner, BackwardJumpReplaysEarlierLinesAcrossScripts) {
    Orsel o;
    o.Type({"#top", "=\"again\""});
    o.Type({":GO,\"top\""});
    o.Type({"x", "y"});  // each typed line replays one stored line
    EXPECT_EQ(o.Printed(), (std::vector<std::string>{"again", "again"}));
}

TEST(Runner, ControlStatementsAtIndexZeroTouchNothing) {
    Orsel o;
    o.Type({"."});  // record 0 empty: statement evaluation hands index 0 on
    std::string line = ":ELSE";
    runner::EvalNested(o.in, line);
    line = ":IF,1";
    runner::EvalNested(o.in, line);
    EXPECT_EQ(o.in.BlockStack[0].State, "IF+");
}

TEST(Runner, LoopLimitsAndConditions) {
    const struct {
        std::vector<std::string_view> lines;
        std::size_t printed;
    } cases[] = {
        {{":DO,1,3", "=1", "."}, 4},                              // a limit of N runs N + 1 passes
        {{":DO,1,0", "=1", "."}, 1}, {{":DO,1,", "=1", "."}, 1},  // a trailing comma is limit 0
        {{":DO,0", "=1", "."}, 0},   {{":DOUNTIL,1", "=1", "."}, 0}, {{":ЦИКЛ,1,2", "=1", "."}, 3},
    };
    for (const auto& c : cases) {
        Orsel o;
        for (auto l : c.lines) o.Type({l});
        for (int i = 0; i < 20 && o.in.ProgramCounter < o.in.LineCount; ++i) o.Type({"."});
        EXPECT_EQ(o.Printed().size(), c.printed) << c.lines[0];
    }
}

TEST(Runner, ConditionsAreTrueFromOne) {
    for (const auto& [cond, state] :
         std::vector<std::pair<std::string, std::string>>{{"1", "IF+"},
                                                          {"1.5", "IF+"},
                                                          {"0.9", "IF-"},
                                                          {"-1", "IF-"},
                                                          {"\"x\"", "IF-"},
                                                          {"", "IF-"}}) {
        Orsel o;
        o.Type({":IF," + cond});
        EXPECT_EQ(o.in.BlockStack[1].State, state) << cond;
    }
}

TEST(Runner, BlockAndLabelTablesStopAtTheirSize) {
    Orsel o;
    for (int i = 0; i < 102; ++i) o.Type({":IF,1"});
    EXPECT_EQ(state::FirstFreeBlock(o.in), runner::kBlockRecords);
    EXPECT_EQ(o.Printed(), (std::vector<std::string>{"! Слишком много вложенных блоков!",
                                                     "! Слишком много вложенных блоков!"}));
    Orsel labels;
    for (int i = 0; i < 101; ++i) labels.Type({"#l" + std::to_string(i)});
    labels.Type({"#extra", ":GO,\"nowhere\""});
    EXPECT_EQ(labels.Printed().size(), 2u);
    EXPECT_EQ(labels.in.PendingLabel, "");
}

TEST(Runner, ScriptFileResetsVariablesButKeepsProgramAndLabels) {
    Orsel o;
    o.Type({"keep=1", "#before"});
    char path[] = "/tmp/orsel-runner-XXXXXX";
    const int fd = mkstemp(path);
    const std::string script = "=keep\r\n:IF,1\n";
    ASSERT_EQ(write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
    close(fd);
    EXPECT_EQ(runner::RunScriptFile(o.in, path, path), runner::ScriptOutcome::Completed);
    unlink(path);
    EXPECT_EQ(o.Printed(), std::vector<std::string>{"0"});
    EXPECT_EQ(o.in.LabelTable[0].Name, "before");
    EXPECT_EQ(o.in.LineCount, 2 + 2 + 1);       // two typed, two from the file, the drain's "."
    EXPECT_EQ(o.in.BlockStack[0].State, "PR");  // the drain closed the IF block only
    EXPECT_EQ(runner::RunScriptFile(o.in, "/nonexistent", "x"), runner::ScriptOutcome::Unreadable);
}

// A stop leaves nothing of the stopped run behind: not its loop, its pending replay, its
// forward jump or its data file. The next script and typed lines start clean.
TEST(Runner, StopRequestEndsEverythingTheRunOpened) {
    struct StopLater : testing_support::TestHost {
        int calls = 0, stopAfter = 0;
        bool StopRequested() override { return stopAfter > 0 && ++calls > stopAfter; }
    } host;
    state::Interpreter in(host, host);
    char folder[] = "/tmp/orsel-runner-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string dir = folder;
    auto script = [&](const std::string& name, const std::string& content) {
        const std::string path = dir + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs(content.c_str(), f);
        std::fclose(f);
        return path;
    };
    const std::string endless =
        script("endless.osl", "SAVE,\"" + dir +
                                  "/data.txt\"\nWRITE,\"kept\"\n"
                                  ":GO,\"later\"\n#later\n:IF,1\n:DO,1\ni+ \n=i\n.\n");
    const std::string small = script("small.osl", "=\"small\"\n");
    const std::string loop = script("loop.osl", "j=0\n:DO,j<2\nj+ \n=\"j\"+j\n.\n");

    host.stopAfter = 50;
    EXPECT_EQ(runner::RunScriptFile(in, endless, "endless.osl"), runner::ScriptOutcome::Stopped);
    host.stopAfter = 0;
    EXPECT_EQ(host.Output.back(), text::Utf8ToCp1251("! Выполнение прервано"));
    EXPECT_EQ(in.ProgramCounter, in.LineCount);
    EXPECT_EQ(state::FirstFreeBlock(in), 1);
    EXPECT_EQ(in.BlockStack[0].State, "PR");
    EXPECT_EQ(in.PendingLabel, "");
    EXPECT_FALSE(in.DataFile);

    host.Output.clear();
    EXPECT_EQ(runner::RunScriptFile(in, small, "small.osl"), runner::ScriptOutcome::Completed);
    EXPECT_EQ(runner::RunScriptFile(in, loop, "loop.osl"), runner::ScriptOutcome::Completed);
    EXPECT_EQ(host.Output, (std::vector<std::string>{"small", "j1", "j2"}));

    // Typed lines after a stop run as they do in a fresh program.
    host.stopAfter = 50;
    EXPECT_EQ(runner::RunScriptFile(in, endless, "endless.osl"), runner::ScriptOutcome::Stopped);
    host.stopAfter = 0;
    host.Output.clear();
    Orsel fresh;
    for (const char* line : {"=5", ":DO,k<2", "k+ ", "=\"k\"+k", ".", "=6", "=7", "=8"}) {
        runner::RunTypedLine(in, line, {"typed line", 1});
        fresh.Type({line});
    }
    EXPECT_EQ(host.Output, fresh.host.Output);
    EXPECT_EQ(host.Output, (std::vector<std::string>{"5", "k1", "k2"}));
    std::FILE* data = std::fopen((dir + "/data.txt").c_str(), "rb");
    ASSERT_TRUE(data);
    char content[16] = {};
    EXPECT_EQ(std::fread(content, 1, sizeof content - 1, data), 6u);
    std::fclose(data);
    EXPECT_STREQ(content, "kept\r\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
