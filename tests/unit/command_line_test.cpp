// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iomanip>

#include "CaseNames.h"
#include "Harness.h"
#include "platform/posix/PosixCommandLine.h"

namespace {

struct SplitCase {
    std::string line;
    std::vector<std::string> words;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << std::quoted(c.line);
}

class CommandLineSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesProgramAndArguments) {
    EXPECT_EQ(platform::SplitCommandLine(GetParam().line), GetParam().words) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLineSplit,
    testing::Values(SplitCase{"", {}}, SplitCase{"  \t ", {}}, SplitCase{"editor", {"editor"}},
                    SplitCase{"  editor   a\tb  ", {"editor", "a", "b"}},
                    SplitCase{R"(editor "My File.txt" x)", {"editor", "My File.txt", "x"}},
                    SplitCase{R"(a"b c"d)", {"ab cd"}}, SplitCase{R"(x "" y)", {"x", "", "y"}},
                    SplitCase{R"(x "a ""quoted"" word")", {"x", R"(a "quoted" word)"}},
                    SplitCase{R"(C:\tools\x.exe D:\data\)", {R"(C:\tools\x.exe)", R"(D:\data\)"}},
                    SplitCase{R"(x \"y\")", {"x", R"("y")"}},
                    SplitCase{R"(x "a\\" b)", {"x", R"(a\)", "b"}},
                    SplitCase{R"(x a\\\"b)", {"x", R"(a\"b)"}},
                    SplitCase{R"(x a\\b)", {"x", R"(a\\b)"}},
                    SplitCase{R"(x "open ended)", {"x", "open ended"}},
                    SplitCase{"x 'a b' $HOME|y>z", {"x", "'a", "b'", "$HOME|y>z"}}),
    testing_support::NamedBy([](const SplitCase& c) { return c.line; }));

// The program runs directly: the shell's characters reach it as they are.
TEST(StartProgram, PassesArgumentsWithoutAShell) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("orsel-shell-" + std::to_string(getpid()));
    fs::create_directories(dir);
    testing_support::Orsel o;
    const std::string d = dir.string();
    const auto pid = o.host.StartProgram(
        "touch \"" + d + "/a b\" " + d + "/$HOME " + d + "/x;y " + d + "/'q'", 0);
    ASSERT_TRUE(pid);
    int status = 0;
    ASSERT_EQ(waitpid(static_cast<pid_t>(*pid), &status, 0), *pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* name : {"a b", "$HOME", "x;y", "'q'"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    fs::remove_all(dir);
}

TEST(StartProgram, FailsForAProgramThatCannotStart) {
    testing_support::Orsel o;
    EXPECT_FALSE(o.host.StartProgram("/nonexistent/orsel-program", 1));
    EXPECT_FALSE(o.host.StartProgram("   ", 1));
    EXPECT_FALSE(o.host.StartProgram("\"\" x", 1));
    // A NUL would cut the name short and start "true" instead.
    EXPECT_FALSE(o.host.StartProgram(std::string("true\0-not-a-program", 20), 1));
    EXPECT_FALSE(o.host.StartProgram(std::string("true x\0y", 8), 1));
}

}  // namespace
