// SPDX-License-Identifier: Apache-2.0
// orsel-run at a terminal, as a user meets it: the runner runs on a pseudo-terminal, the test
// types into it (Ctrl+C and Ctrl+D are the terminal's own characters) and reads what the
// terminal shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Waiting.h"

#ifndef ORSEL_RUN
#define ORSEL_RUN "orsel-run"
#endif

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char kCtrlC = '\x03';
constexpr char kCtrlD = '\x04';
constexpr const char* kUp = "\x1b[A";
constexpr const char* kLeft = "\x1b[D";

// orsel-run on a terminal of its own, in a folder of its own, with a history folder of its own.
class Terminal {
public:
    explicit Terminal(const fs::path& folder, std::vector<std::string> args = {}) {
        winsize size{};
        size.ws_row = 40;
        size.ws_col = 200;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            ::setenv("TERM", "xterm", 1);
            ::setenv("HOME", folder.c_str(), 1);
            ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
            ::setenv("LANG", "C.UTF-8", 1);
            std::vector<char*> argv{const_cast<char*>(ORSEL_RUN)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(ORSEL_RUN, argv.data());
            ::_exit(127);
        }
    }
    ~Terminal() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (runnerSide_ >= 0) ::close(runnerSide_);
        if (master_ >= 0) ::close(master_);
    }

    void Type(std::string_view keys) {
        // One piece at a time, as fast typing arrives.
        for (char c : keys) {
            if (::write(master_, &c, 1) != 1) ADD_FAILURE() << "cannot type";
            Drain(1ms);
        }
    }

    // Reads until `text` has appeared after what was seen before; false on timeout.
    bool WaitFor(std::string_view text, std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto at = shown_.find(text, seen_);
            if (at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left <= 0ms || !Drain(std::min(left, 100ms))) {
                if (std::chrono::steady_clock::now() >= end || status_) return false;
            }
        }
    }

    // The exit status once the runner has ended; nothing on timeout.
    std::optional<int> Status(std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!status_ && std::chrono::steady_clock::now() < end) {
            Drain(20ms);
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_)
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        }
        return status_;
    }

    // Returns once the runner is in one of these system calls (it waits there).
    bool Waits(std::initializer_list<long> calls) const {
        return testing_support::WaitFor([&] {
            std::ifstream call("/proc/" + std::to_string(pid_) + "/syscall");
            long number = -1;
            call >> number;
            return std::find(calls.begin(), calls.end(), number) != calls.end();
        });
    }

    // The terminal holds back what the runner writes (its writes wait, as after Ctrl+S), or
    // shows it again.
    void HoldOutput(bool hold) {
        if (runnerSide_ < 0)
            runnerSide_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (::tcflow(runnerSide_, hold ? TCOOFF : TCOON) != 0) ADD_FAILURE() << "tcflow";
    }

    const std::string& Shown() const { return shown_; }
    std::size_t Count(std::string_view text) const {
        std::size_t n = 0;
        for (auto p = shown_.find(text); p != std::string::npos; p = shown_.find(text, p + 1)) ++n;
        return n;
    }

private:
    // Reads what the terminal shows for up to `wait`; false when nothing came.
    bool Drain(std::chrono::milliseconds wait) {
        pollfd ready{master_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
        char block[65536];
        const ssize_t n = ::read(master_, block, sizeof block);
        if (n <= 0) return false;
        shown_.append(block, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    int runnerSide_ = -1;
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string shown_;
    std::size_t seen_ = 0;
};

class TerminalRunner : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/orsel-terminal-XXXXXX";
        ASSERT_TRUE(::mkdtemp(name));
        folder_ = name;
    }
    void TearDown() override { fs::remove_all(folder_); }
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }
    fs::path folder_;
};

TEST_F(TerminalRunner, SaysHowToEndAndEndsOnCtrlD) {
    Terminal t(folder_);
    ASSERT_TRUE(t.WaitFor("Ctrl+D ends")) << t.Shown();
    EXPECT_EQ(t.Count("Ctrl+D ends"), 1u);
    EXPECT_TRUE(t.WaitFor("--help\r\n"));
    const std::string banner = t.Shown().substr(0, t.Shown().find("\r\n"));
    EXPECT_LT(banner.size(), 80u) << banner;  // one line of a common terminal
    EXPECT_TRUE(t.WaitFor("> "));
    t.Type("=2+3\r");
    EXPECT_TRUE(t.WaitFor("5\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(std::string(1, kCtrlD));
    EXPECT_EQ(t.Status(), 0) << t.Shown();
}

// Keys typed while a line runs wait for the next prompt: a Ctrl+D typed ahead ends the session
// once the line is done (it is not lost to the terminal's line mode between two prompts).
TEST_F(TerminalRunner, CtrlDTypedAheadEndsAfterTheRunningLine) {
    // More output than the terminal can hold: the line cannot end while it is held back.
    std::string module = "=\"started\"\n";
    for (int i = 0; i < 8000; ++i) module += "=\"" + std::string(60, 'y') + "\"\n";
    Write("slow.osl", module + "=\"done\"\n");
    Terminal t(folder_);
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(":MODUL,\"slow\"\r");
    ASSERT_TRUE(t.WaitFor("started\r\n")) << t.Shown();
    t.HoldOutput(true);
    ASSERT_TRUE(t.Waits({SYS_write, SYS_writev}));
    t.Type(std::string(1, kCtrlD));
    t.HoldOutput(false);
    EXPECT_TRUE(t.WaitFor("done\r\n")) << t.Shown().substr(0, 500);
    EXPECT_EQ(t.Status(), 0) << t.Shown().substr(t.Shown().size() - 500);
}

// Lines are edited as in a shell and the lines typed before come back with Up, in this session
// and the next one (the history file).
TEST_F(TerminalRunner, EditsLinesAndKeepsTheirHistory) {
    {
        Terminal t(folder_);
        ASSERT_TRUE(t.WaitFor("> "));
        t.Type(std::string("=23") + kLeft + "+\r");  // the cursor moved back: =2+3
        EXPECT_TRUE(t.WaitFor("\r\n5\r\n")) << t.Shown();
        t.Type("=7*6\r");
        EXPECT_TRUE(t.WaitFor("42\r\n")) << t.Shown();
        t.Type(std::string(kUp) + kUp + "\r");  // =2+3 again
        EXPECT_TRUE(t.WaitFor("5\r\n")) << t.Shown();
        ASSERT_TRUE(t.WaitFor("> "));
        t.Type(
            "\x12"
            "7*\r");  // Ctrl+R: searched back, =7*6
        EXPECT_TRUE(t.WaitFor("42\r\n")) << t.Shown();
        ASSERT_TRUE(t.WaitFor("> "));
        t.Type(std::string(1, kCtrlD));
        EXPECT_EQ(t.Status(), 0);
    }
    std::ifstream history(folder_ / "state/orsel/history");
    ASSERT_TRUE(history) << "no history file";
    const std::string kept((std::istreambuf_iterator<char>(history)), {});
    EXPECT_NE(kept.find("=7*6"), std::string::npos) << kept;
    EXPECT_EQ(fs::status(folder_ / "state/orsel/history").permissions() & fs::perms::group_read,
              fs::perms::none);

    Terminal again(folder_);
    ASSERT_TRUE(again.WaitFor("> "));
    again.Type(std::string(kUp) + kUp + "\r");  // the second newest line of the last session
    EXPECT_TRUE(again.WaitFor("\r\n5\r\n")) << again.Shown();
    ASSERT_TRUE(again.WaitFor("> "));
    again.Type(std::string(1, kCtrlD));
    EXPECT_EQ(again.Status(), 0);
}

// An error appears once when output and errors share the terminal: the error line as the
// language prints it, then where it arose. The exit status says an error was reported.
TEST_F(TerminalRunner, ShowsEachErrorOnce) {
    Terminal t(folder_);
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type("=1/0\r");
    ASSERT_TRUE(t.WaitFor("! Деление на ноль!\r\n")) << t.Shown();
    EXPECT_TRUE(t.WaitFor("-:1: =1/0\r\n")) << t.Shown();
    t.Type("=(2)+*3\r");
    EXPECT_TRUE(t.WaitFor("! Ошибка в строке выражения! Позиция: 4\r\n")) << t.Shown();
    EXPECT_TRUE(
        t.WaitFor("-:2: =(2)+*3\r\n    as evaluated: =2+*3\r\n"
                  "                     ^\r\n"))
        << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(std::string(1, kCtrlD));
    EXPECT_EQ(t.Status(), 1);
    EXPECT_EQ(t.Count("Деление на ноль"), 1u) << t.Shown();
}

// Ctrl+C stops the line that runs, as Esc does in the window: the loop it was running, its data
// file and all it opened end with it, and the session goes on with lines that run as in a fresh
// one. Ctrl+C while typing drops the line.
class TerminalStop : public TerminalRunner {
protected:
    // Runs a module whose loop replays for as long as module lines come (a long-running typed
    // line) and stops it with Ctrl+C once it has printed a while.
    void RunAndStop(Terminal& t) {
        std::string module = "SAVE,\"data.txt\"\nWRITE,\"first\"\n:DO,1\n=\"tick\"\n.\n";
        for (int i = 0; i < 3000000; ++i) module += "x\n";
        Write("long.osl", module);
        ASSERT_TRUE(t.WaitFor("> "));
        t.Type(":MODUL,\"long\"\r");
        ASSERT_TRUE(t.WaitFor("tick\r\ntick\r\n")) << t.Shown().substr(0, 2000);
        t.Type(std::string(1, kCtrlC));
        ASSERT_TRUE(t.WaitFor("! Выполнение прервано\r\n"))
            << t.Shown().substr(t.Shown().size() - 500);
        ASSERT_TRUE(t.WaitFor("> "));
    }
    // What the terminal showed from the first prompt after the stop.
    static std::string AfterStop(const Terminal& t) {
        const auto stopped = t.Shown().find("Выполнение прервано");
        return t.Shown().substr(t.Shown().find("> ", stopped));
    }
};

TEST_F(TerminalStop, CtrlCStopsTheRunningLineAndTheSessionGoesOn) {
    Terminal t(folder_);
    RunAndStop(t);
    std::ifstream data(folder_ / "data.txt");
    std::string first;
    std::getline(data, first);
    EXPECT_EQ(first, "first\r");  // closed with what was written
    // With the stopped loop still open, the "." would jump back into it and the later lines
    // would replay it ("tick"); in a fresh program "." closes the program block. Each line is
    // typed at its prompt: a Ctrl+C typed ahead would stop the line before it instead.
    for (const char* line : {"=5\r", ".\r", "=6\r", "=7\r"}) {
        t.Type(line);
        ASSERT_TRUE(t.WaitFor("> ")) << t.Shown().substr(t.Shown().size() - 500);
    }
    t.Type("=99");
    ASSERT_TRUE(t.WaitFor("=99"));
    t.Type(std::string(1, kCtrlC));  // dropped
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(std::string(1, kCtrlD));
    EXPECT_EQ(t.Status(), 0) << t.Shown().substr(t.Shown().size() - 500);
    const std::string after = AfterStop(t);
    EXPECT_NE(after.find("\r\n5\r\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("tick"), std::string::npos) << after;
    EXPECT_EQ(after.find("\r\n99"), std::string::npos) << after;
    EXPECT_EQ(after.find("Выполнение прервано"), std::string::npos) << after;
}

// A Ctrl+C that comes after a key was read, while the runner is still showing it, drops the
// line all the same: the runner reads on to the stop, not to a key that never comes. (The
// terminal holds the runner's output back so that the Ctrl+C surely comes in that moment.)
TEST_F(TerminalStop, CtrlCWhileAKeyIsBeingShownDropsTheLine) {
    Terminal t(folder_);
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type("=1\r");  // from the second prompt on, the terminal stays in the editing mode
    ASSERT_TRUE(t.WaitFor("1\r\n> "));
    ASSERT_TRUE(t.Waits({SYS_read, SYS_ppoll, SYS_pselect6}));
    t.HoldOutput(true);
    t.Type("=");
    ASSERT_TRUE(t.Waits({SYS_write}));
    t.Type(std::string(1, kCtrlC));
    t.HoldOutput(false);
    ASSERT_TRUE(t.WaitFor("> ")) << t.Shown();
    t.Type("=6\r");
    EXPECT_TRUE(t.WaitFor("=6\r\n6\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(std::string(1, kCtrlD));
    EXPECT_EQ(t.Status(), 0) << t.Shown();
}

// As with Esc and File in the window: after Ctrl+C a small script runs, and a script with a
// loop of its own runs into its loop, not the stopped one (a module's loop, as a typed one,
// ends its first pass and waits for the next typed lines).
TEST_F(TerminalStop, ScriptsAfterCtrlCRunTheirOwnLoops) {
    Write("small.osl", "=\"small\"\n");
    Write("loop.osl", "j=0\n:DO,j<3\nj+ \n=\"j\"+j\n.\n");
    Terminal t(folder_);
    RunAndStop(t);
    t.Type(":MODUL,\"small\"\r");
    EXPECT_TRUE(t.WaitFor("\r\nsmall\r\n")) << AfterStop(t);
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(":MODUL,\"loop\"\r");
    EXPECT_TRUE(t.WaitFor("\r\nj1\r\n")) << AfterStop(t);
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(std::string(1, kCtrlD));
    EXPECT_EQ(t.Status(), 0) << AfterStop(t);
    EXPECT_EQ(AfterStop(t).find("tick"), std::string::npos) << AfterStop(t);
}

// A message box asks again until it gets a button of its own; Enter and the end of input take
// its default button.
TEST_F(TerminalRunner, DialogsTakeTheBoxsOwnButtons) {
    Terminal t(folder_);
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type("=MSG,\"Save?\",\"Editor\",4\r");
    ASSERT_TRUE(t.WaitFor("[Editor] Save?")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("(6 Yes, 7 No; Enter: Yes) > ")) << t.Shown();
    t.Type("9\r");
    EXPECT_TRUE(t.WaitFor("Answer with a button of this box")) << t.Shown();
    t.Type("ok\r");  // OK is no button of a Yes/No box
    EXPECT_TRUE(t.WaitFor("Answer with a button of this box")) << t.Shown();
    t.Type("нет\r");
    EXPECT_TRUE(t.WaitFor("\r\n7\r\n")) << t.Shown();

    t.Type("=MSG,\"Again?\",\"\",4+256\r");  // the second button is the default
    ASSERT_TRUE(t.WaitFor("Enter: No) > ")) << t.Shown();
    t.Type("\r");
    EXPECT_TRUE(t.WaitFor("\r\n7\r\n")) << t.Shown();
    t.Type("=MSG,\"Retry?\",\"\",5\r");
    ASSERT_TRUE(t.WaitFor("Enter: Retry) > ")) << t.Shown();
    t.Type(std::string(1, kCtrlD));
    EXPECT_TRUE(t.WaitFor("\r\n4\r\n")) << t.Shown();

    t.Type("=IN,\"Name?\",\"Form\",\"Bob\"\r");
    ASSERT_TRUE(t.WaitFor("[Form] Name? [Bob] > ")) << t.Shown();
    t.Type("\r");
    EXPECT_TRUE(t.WaitFor("\r\nBob\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type("=IN,\"Name?\",\"Form\",\"Ann\"\r");
    ASSERT_TRUE(t.WaitFor("[Form] Name? [Ann] > ")) << t.Shown();
    t.Type(std::string(1, kCtrlD));  // the end of input: the default answer too
    EXPECT_TRUE(t.WaitFor("\r\nAnn\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(std::string(1, kCtrlD));
    EXPECT_EQ(t.Status(), 0);
}

}  // namespace

namespace {

// The prompt says when typed lines do not run at once (a typed loop's replay, a closed
// program block), the hint says how to leave, and Ctrl+C leaves as Esc does in the window.
TEST_F(TerminalRunner, PromptShowsTheReplayAndCtrlCLeavesIt) {
    Terminal t(folder_);
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type("i=0\r");
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type(":DO,i<2\r");
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type("i+ \r");
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type(".\r");  // jumps back: the next typed line replays the loop's DO line
    EXPECT_TRUE(t.WaitFor("Replay pending")) << t.Shown();
    EXPECT_TRUE(t.WaitFor("Ctrl+C leaves it.\r\n...> ")) << t.Shown();
    t.Type(std::string(1, kCtrlC));
    EXPECT_TRUE(t.WaitFor("Back to typing")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("\r\n> ")) << t.Shown();
    t.Type("=i*10\r");  // runs at once, instead of replaying the stored loop
    EXPECT_TRUE(t.WaitFor("\r\n10\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(".\r");  // closes the program block
    EXPECT_TRUE(t.WaitFor("program block is closed")) << t.Shown();
    EXPECT_TRUE(t.WaitFor("(finished) > ")) << t.Shown();
    t.Type(std::string(1, kCtrlC));
    ASSERT_TRUE(t.WaitFor("\r\n> ")) << t.Shown();
    t.Type("=7\r");
    EXPECT_TRUE(t.WaitFor("\r\n7\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(std::string(1, kCtrlD));
    EXPECT_EQ(t.Status(), 0) << t.Shown();
}

// Tab completes the word before the cursor: a built-in in either language and any case, a
// control keyword, a variable of the session and a label; where several fit, what they share,
// and a second Tab lists them.
TEST_F(TerminalRunner, TabCompletesKeywordsVariablesAndLabels) {
    Terminal t(folder_);
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type("counter=41\r");
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type("#start\r");
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type("=ucas\t,\"ab\"\r");
    EXPECT_TRUE(t.WaitFor("\r\nAB\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type("=дл\t,\"abc\"\r");  // ДЛ, LEN's Russian name
    EXPECT_TRUE(t.WaitFor("\r\n3\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type("=cou\t+1\r");
    EXPECT_TRUE(t.WaitFor("\r\n42\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(":I\t,1\r");  // :IF
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type("=\"in\"\r");
    EXPECT_TRUE(t.WaitFor("\r\nin\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(".\r");
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type(":D\t");  // :DO and :DOUNTIL share ":DO"; the second Tab lists both
    EXPECT_TRUE(t.WaitFor(":DO")) << t.Shown();
    t.Type("\t");
    EXPECT_TRUE(t.WaitFor(":DOUNTIL")) << t.Shown();
    t.Type(std::string(1, kCtrlC));
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type(":GO,st\t");  // the label #start
    EXPECT_TRUE(t.WaitFor("art")) << t.Shown();
    EXPECT_EQ(t.Shown().find("error"), std::string::npos) << t.Shown();
    t.Type(std::string(1, kCtrlC));
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type(std::string(1, kCtrlD));
    EXPECT_EQ(t.Status(), 0) << t.Shown();
}

// Ctrl+C at a dialog stops the line: the default answer the box gives is not printed as the
// line's result, only the stop line is.
TEST_F(TerminalStop, CtrlCAtADialogPrintsNoAnswer) {
    Terminal t(folder_);
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type("=MSG,\"Save?\",\"Editor\",1\r");
    ASSERT_TRUE(t.WaitFor("Enter: OK) > ")) << t.Shown();
    t.Type(std::string(1, kCtrlC));
    EXPECT_TRUE(t.WaitFor("! Выполнение прервано\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type("=IN,\"Name?\",\"Form\",\"Bob\"\r");
    ASSERT_TRUE(t.WaitFor("[Bob] > ")) << t.Shown();
    t.Type(std::string(1, kCtrlC));
    EXPECT_TRUE(t.WaitFor("! Выполнение прервано\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("\r\n> "));
    t.Type("=3\r");
    EXPECT_TRUE(t.WaitFor("\r\n3\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(std::string(1, kCtrlD));
    EXPECT_EQ(t.Status(), 0) << t.Shown();
    const std::string& shown = t.Shown();
    EXPECT_EQ(shown.find("\r\n1\r\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\r\nBob\r\n"), std::string::npos) << shown;
}

// An error that a loop repeats is reported once on the terminal, then counted; a different
// report, or the end of the run, shows the count. --max-errors ends the runaway loop.
TEST_F(TerminalRunner, FoldsARepeatedErrorReport) {
    Write("again.osl", "i=0\n:DO,i<5\ni+ \n=1/0\n.\n=\"after\"\n=1/0\n");
    Terminal t(folder_, {"again.osl", "--max-errors", "100"});
    EXPECT_EQ(t.Status(), 1) << t.Shown();
    EXPECT_EQ(t.Count("again.osl:4: =1/0"), 1u) << t.Shown();
    EXPECT_TRUE(t.WaitFor("… the same error 4 more times\r\nafter\r\n")) << t.Shown();
    EXPECT_EQ(t.Count("again.osl:7: =1/0"), 1u) << t.Shown();

    Write("forever.osl", ":DO,1\n=1/0\n.\n");
    Terminal endless(folder_, {"forever.osl", "--max-errors", "1000"});
    EXPECT_EQ(endless.Status(), 1) << endless.Shown().substr(0, 500);
    EXPECT_TRUE(endless.WaitFor("the same error 999 more times")) << endless.Shown().substr(0, 500);
    EXPECT_TRUE(endless.WaitFor("stopped after 1000 error lines"))
        << endless.Shown().substr(0, 500);
}

}  // namespace

namespace {

// A typed line's traps are shown before what it prints, in the form --check gives a file's.
TEST_F(TerminalRunner, ShowsATypedLinesWarningsBeforeItsResult) {
    Terminal t(folder_);
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type("x = 5\r");
    EXPECT_TRUE(t.WaitFor("-:1:2: warning: \"x = 5\" only reads x")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type("=LEN,\"0\"   ! 0\r");
    EXPECT_TRUE(t.WaitFor("-:2:9: warning: the blank ends the expression")) << t.Shown();
    EXPECT_TRUE(t.WaitFor("\r\n0\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type("=2+3\r");
    EXPECT_TRUE(t.WaitFor("\r\n5\r\n")) << t.Shown();
    ASSERT_TRUE(t.WaitFor("> "));
    t.Type(std::string(1, kCtrlD));
    EXPECT_EQ(t.Status(), 0) << t.Shown();
    EXPECT_EQ(t.Count("warning:"), 2u) << t.Shown();
}

}  // namespace
