// SPDX-License-Identifier: Apache-2.0
// ACTIVE, KEY and SHELL on a private X server: Xvfb with the openbox window manager, both
// started here, and windows of orsel-key-recorder that report the keys they receive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DesktopTesting.h"
#include "Harness.h"

// Last: Xlib defines macros (None, Success, CurrentTime, Bool) that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

#ifndef ORSEL_KEY_RECORDER
#define ORSEL_KEY_RECORDER "orsel-key-recorder"
#endif
#ifndef ORSEL_RUN
#define ORSEL_RUN "orsel-run"
#endif

namespace {

using namespace std::chrono_literals;
using testing_support::Combos;
using testing_support::Press;
using testing_support::Typed;
using testing_support::WaitFor;

// Starts a program with its standard output on `outFd` (or /dev/null) and its standard error
// on /dev/null; -1 when it cannot start. Descriptors without FD_CLOEXEC are inherited. The
// program is killed when the test program ends, also when it crashes.
pid_t Spawn(const std::vector<std::string>& args, int outFd = -1) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int report[2];  // tells the parent whether exec failed
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        const int null = open("/dev/null", O_WRONLY);
        dup2(outFd >= 0 ? outFd : null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv.data());
        const char failed = 1;
        (void)!write(report[1], &failed, 1);
        _exit(127);
    }
    close(report[1]);
    char failed = 0;
    const bool execFailed = pid > 0 && read(report[0], &failed, 1) == 1;
    close(report[0]);
    if (execFailed) waitpid(pid, nullptr, 0);
    return pid > 0 && !execFailed ? pid : -1;
}

void Stop(pid_t& pid, int signal = SIGTERM) {
    if (pid <= 0) return;
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Reads lines from a pipe, waiting for each at most the limit.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    std::optional<std::string> Next(std::chrono::milliseconds limit = 10s) {
        return testing_support::NextLine(fd_, buffer_, limit);
    }

private:
    int fd_;
    std::string buffer_;
};

Display* testDisplay = nullptr;  // the tests' own connection, for looking at the screen

Window ActiveWindow() {
    const Atom active = XInternAtom(testDisplay, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window window = 0;
    if (XGetWindowProperty(testDisplay, DefaultRootWindow(testDisplay), active, 0, 1, False,
                           XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data && items == 1)
        window = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return window;
}

// Whether the window manager lists the window among its clients.
bool Listed(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(testDisplay, DefaultRootWindow(testDisplay),
                           XInternAtom(testDisplay, "_NET_CLIENT_LIST", False), 0, 4096, False,
                           XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data) {
        const auto* windows = reinterpret_cast<const Window*>(data);
        found = std::find(windows, windows + items, window) != windows + items;
    }
    if (data) XFree(data);
    return found;
}

bool HasProperty(Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(testDisplay, window, XInternAtom(testDisplay, name, False), 0, 0, False,
                       AnyPropertyType, &type, &format, &items, &after, &data);
    if (data) XFree(data);
    return type != None;
}

pid_t xvfb = -1, windowManager = -1;
std::string managerConfig;

// At exit, after the interpreter's own connection has undone its changes to the keyboard map.
void StopServer() {
    Stop(windowManager, SIGKILL);  // it may still be busy with the keyboard map changes
    if (testDisplay) XCloseDisplay(testDisplay);
    Stop(xvfb);
    if (!managerConfig.empty()) std::filesystem::remove(managerConfig);
}

// Whether the window manager manages a window mapped now. One that is mapped while openbox is
// still starting may wait unnoticed until the next event arrives; a fresh probe is that event.
bool ManagerIsRunning() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const Window probe =
            XCreateSimpleWindow(testDisplay, DefaultRootWindow(testDisplay), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(testDisplay, probe);
        XFlush(testDisplay);
        const bool managed = WaitFor([&] { return HasProperty(probe, "WM_STATE"); }, 2s);
        XDestroyWindow(testDisplay, probe);
        XFlush(testDisplay);
        if (managed) return true;
    }
    return false;
}

// The X server and the window manager, for the whole test program.
class XServer : public testing::Environment {
public:
    static inline std::string problem = "not started";  // empty once everything is up

    void SetUp() override {
        std::atexit(StopServer);
        int fds[2];
        if (pipe(fds) != 0) return;
        xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                      "-nolisten", "tcp", "-noreset"});
        close(fds[1]);
        if (xvfb < 0) {
            close(fds[0]);
            problem = "Xvfb cannot be started (is the xvfb package installed?)";
            return;
        }
        LineReader reader(fds[0]);
        const auto number = reader.Next(20s);
        close(fds[0]);
        if (!number || number->empty()) {
            problem = "Xvfb did not report its display";
            return;
        }
        setenv("DISPLAY", (":" + *number).c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        testDisplay = XOpenDisplay(nullptr);
        if (!testDisplay) {
            problem = "cannot connect to Xvfb";
            return;
        }

        // No key bindings of the window manager, so that every combination reaches the windows.
        managerConfig = (std::filesystem::temp_directory_path() /
                         ("orsel-openbox-" + std::to_string(getpid()) + ".xml"))
                            .string();
        std::ofstream(managerConfig) << "<?xml version=\"1.0\"?>\n"
                                        "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                        "  <focus><focusNew>yes</focusNew></focus>\n"
                                        "  <keyboard></keyboard><mouse></mouse>\n"
                                        "</openbox_config>\n";
        windowManager = Spawn({"openbox", "--sm-disable", "--config-file", managerConfig});
        if (windowManager < 0) {
            problem = "openbox cannot be started (is the openbox package installed?)";
            return;
        }
        if (!WaitFor([] {
                return HasProperty(DefaultRootWindow(testDisplay), "_NET_SUPPORTING_WM_CHECK");
            }) ||
            !ManagerIsRunning()) {
            problem = "openbox did not take the screen";
            return;
        }
        problem.clear();
    }
};

// A window that records the keys it receives; the window manager lists it once constructed.
class Recorder {
public:
    explicit Recorder(const std::string& title) {
        int fds[2];
        if (pipe(fds) != 0) return;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        pid_ = Spawn({ORSEL_KEY_RECORDER, title}, fds[1]);
        close(fds[1]);
        fd_ = fds[0];
        reader_ = std::make_unique<LineReader>(fd_);
        const auto ready = reader_->Next(20s);
        if (!ready || ready->rfind("ready ", 0) != 0) return;
        window_ = std::strtoul(ready->c_str() + 6, nullptr, 16);
        if (!WaitFor([&] { return Listed(window_); })) window_ = 0;
    }
    ~Recorder() {
        Stop(pid_);
        if (fd_ >= 0) close(fd_);
    }

    bool Ready() const { return window_ != 0; }
    Window Id() const { return window_; }
    pid_t Pid() const { return pid_; }

    // The key presses received before the first one with the combination `sentinel`.
    std::vector<Press> PressesUntil(const std::string& sentinel) {
        std::vector<Press> presses;
        while (const auto line = reader_->Next()) {
            const auto tab = line->find('\t');
            Press p{line->substr(0, tab), tab == std::string::npos ? "" : line->substr(tab + 1)};
            if (p.combo == sentinel) return presses;
            presses.push_back(p);
        }
        ADD_FAILURE() << "the sentinel " << sentinel << " did not arrive";
        return presses;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::unique_ptr<LineReader> reader_;
    Window window_ = 0;
};

class X11 : public testing::Test {
protected:
    void SetUp() override {
        if (!XServer::problem.empty()) GTEST_SKIP() << XServer::problem;
    }

    // Activates the recorder through ACTIVE and waits until the window manager made it the
    // active window.
    void Focus(const Recorder& r) {
        ASSERT_TRUE(r.Ready());
        ASSERT_TRUE(o.host.ActivateWindowByProcess(r.Pid(), false));
        ASSERT_TRUE(WaitFor([&] { return ActiveWindow() == r.Id(); }));
    }

    std::vector<Press> Send(Recorder& r, std::string_view keysUtf8) {
        return testing_support::SendKeys(o, r, keysUtf8);
    }

    testing_support::Orsel o;
};

TEST_F(X11, KeyTypesTextIncludingCyrillic) {
    Recorder r("Orsel keys");
    Focus(r);
    EXPECT_EQ(o.Eval("=KEY,\"Hello',' World! Привет',' мир. ЁЖ ё\""), "1");
    ASSERT_TRUE(o.host.SendKeys("{F12}", false));
    EXPECT_EQ(Typed(r.PressesUntil("F12")), "Hello, World! Привет, мир. ЁЖ ё");

    // Every Russian letter: more distinct characters than the keyboard has spare keys for.
    const std::string pangram = "съешь же ещё этих мягких французских булок, да выпей же чаю";
    EXPECT_EQ(Typed(Send(r, pangram)), pangram);
}

// Whether some key code of the server's keyboard map carries the keysym now.
// orsel-run reading typed lines from a pipe, each run as it comes, its output dropped; the
// process id, with the pipe's write end in `writeEnd`, or -1.
pid_t SpawnTypedRunner(int& writeEnd) {
    int input[2];
    if (pipe(input) != 0) return -1;
    fcntl(input[1], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = ORSEL_RUN;
    std::string typed = "--typed";
    char* argv[] = {program.data(), typed.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    if (pid == -1) close(input[1]);
    writeEnd = input[1];
    return pid;
}

bool InKeyboardMap(KeySym sym) {
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(testDisplay, &low, &high);
    KeySym* map =
        XGetKeyboardMapping(testDisplay, static_cast<KeyCode>(low), high - low + 1, &perCode);
    if (!map) return false;
    const bool found =
        std::find(map, map + (high - low + 1) * perCode, sym) != map + (high - low + 1) * perCode;
    XFree(map);
    return found;
}

// orsel-run stopped by SIGTERM or SIGHUP, waiting for its next typed line after a KEY that
// bound a character missing from the keyboard to a spare key: it ends with 128 + the signal
// and the binding is gone from the server's keyboard map, as after an ordinary end.
TEST_F(X11, RunnerStoppedBySignalUndoesItsKeyboardMapChanges) {
    Recorder r("Orsel signals");
    Focus(r);
    struct Case {
        int signal;
        const char* character;  // UTF-8, a letter no other test types
        KeySym sym;
    };
    for (const Case& c : {Case{SIGTERM, "Ђ", 0x01000402}, Case{SIGHUP, "Љ", 0x01000409}}) {
        ASSERT_FALSE(InKeyboardMap(c.sym));
        int writeEnd = -1;
        const pid_t pid = SpawnTypedRunner(writeEnd);
        ASSERT_NE(pid, -1);
        const std::string line = std::string("=KEY,\"") + c.character + "'{'F12'}'\"\n";
        ASSERT_EQ(write(writeEnd, line.data(), line.size()), static_cast<ssize_t>(line.size()));

        EXPECT_EQ(Typed(r.PressesUntil("F12")), c.character);
        EXPECT_TRUE(InKeyboardMap(c.sym)) << c.character;
        kill(pid, c.signal);
        int status = 0;
        waitpid(pid, &status, 0);
        close(writeEnd);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal)
            << c.signal << " status " << status;
        EXPECT_FALSE(InKeyboardMap(c.sym)) << c.character;
    }
}

// orsel-run killed with SIGKILL cannot undo its bindings; the next KEY of any Orsel gives the
// key codes of the ended process back, and only those.
TEST_F(X11, TheNextKeyReclaimsTheBindingsOfAKilledRunner) {
    Recorder r("Orsel killed");
    Focus(r);
    const KeySym killedSym = 0x0100040B, liveSym = 0x0100040F;  // Ћ and Џ: no other test types them
    ASSERT_FALSE(InKeyboardMap(killedSym));
    EXPECT_EQ(o.Eval("=KEY,\"Џ\""), "1");  // a binding of a runner that lives on
    ASSERT_TRUE(InKeyboardMap(liveSym));
    int writeEnd = -1;
    const pid_t pid = SpawnTypedRunner(writeEnd);
    ASSERT_NE(pid, -1);
    const std::string line = "=KEY,\"Ћ'{'F12'}'\"\n";
    ASSERT_EQ(write(writeEnd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    EXPECT_EQ(Typed(r.PressesUntil("F12")),
              "Џ"
              "Ћ");
    // The recorder reports presses: F12's release follows 12 ms later. Killed before it, the
    // runner would leave F12 held down for the tests after this one.
    std::this_thread::sleep_for(300ms);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(writeEnd);
    EXPECT_TRUE(InKeyboardMap(killedSym));  // nothing could undo it

    // The next runner's first KEY.
    pid_t next = -1;
    std::string program = ORSEL_RUN, line2 = "-e", key = "=KEY,\"z\"";
    char* argv2[] = {program.data(), line2.data(), key.data(), nullptr};
    ASSERT_EQ(posix_spawn(&next, argv2[0], nullptr, nullptr, argv2, environ), 0);
    waitpid(next, nullptr, 0);
    EXPECT_FALSE(InKeyboardMap(killedSym));
    EXPECT_TRUE(InKeyboardMap(liveSym));  // its process lives on
}

TEST_F(X11, KeyPressesCombinationsAndNamedKeys) {
    Recorder r("Orsel combinations");
    Focus(r);
    testing_support::ExpectCommonCombinations(o, r);
    testing_support::ExpectCombinations(o, r, {{"%{F10}", {"alt+F10"}}});
}

TEST_F(X11, MalformedKeysSendNothing) {
    Recorder r("Orsel malformed");
    Focus(r);
    EXPECT_EQ(o.Eval("=KEY,\"ab'{'NOPE'}'\""), "0");
    EXPECT_EQ(o.Eval("=KEY,\"ab')'\""), "0");
    EXPECT_EQ(o.Eval("=KEY,\"ab+\""), "0");
    EXPECT_EQ(o.Eval("=KEY,\"z\""), "1");
    ASSERT_TRUE(o.host.SendKeys("{F12}", false));
    EXPECT_EQ(Typed(r.PressesUntil("F12")), "z");
}

TEST_F(X11, ActiveTakesAnExactTitleBeforeABeginning) {
    // The window whose title merely begins with the text is the older one, listed first.
    Recorder draft("Записи - черновик"), notes("Записи"), other("Другое окно");
    ASSERT_TRUE(notes.Ready() && draft.Ready() && other.Ready());
    // The pair is stacked one way, then the other, with the focus elsewhere each time.
    for (const Recorder* first : {&notes, &draft}) {
        Focus(*first);
        Focus(other);
        EXPECT_EQ(o.Eval("=ACTIVE,\"Записи\""), "1");
        EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == notes.Id(); }));
    }
    EXPECT_EQ(o.Eval("=ACTIVE,\"Записи - ч\""), "1");
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == draft.Id(); }));
    EXPECT_EQ(o.Eval("=АКТИВ,\"Другое\""), "1");
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == other.Id(); }));

    EXPECT_EQ(o.Eval("=ACTIVE,\"черновик\""), "0");  // only the beginning of a title counts
    EXPECT_EQ(o.Eval("=ACTIVE,\"записи\""), "0");    // titles are compared exactly
    EXPECT_EQ(o.Eval("=ACTIVE,\"Нет такого окна\""), "0");
    EXPECT_EQ(ActiveWindow(), other.Id());
}

TEST_F(X11, ActiveFindsTheWindowOfAProcess) {
    Recorder first("Первое"), second("Второе");
    ASSERT_TRUE(first.Ready() && second.Ready());
    EXPECT_EQ(o.Eval("=ACTIVE," + std::to_string(first.Pid())), "1");
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == first.Id(); }));
    EXPECT_EQ(o.Eval("=ACTIVE,\"" + std::to_string(second.Pid()) + "\",1"), "1");
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == second.Id(); }));
    EXPECT_EQ(o.Eval("=ACTIVE," + std::to_string(getpid())), "0");  // a process without windows
}

// KEY gives 1 only while a client's window has the focus: after the last client has closed,
// openbox keeps the focus on a window of its own and _NET_ACTIVE_WINDOW may still name the
// closed window, and the keys would go nowhere.
TEST_F(X11, KeyGivesZeroWhenNoClientWindowHasTheFocus) {
    {
        Recorder r("Orsel last window");
        Focus(r);
        EXPECT_EQ(o.Eval("=KEY,\"a\""), "1");
    }
    EXPECT_TRUE(WaitFor([&] { return o.Eval("=KEY,\"a\"") == "0"; }, 5s));
    Recorder again("Orsel next window");
    Focus(again);
    EXPECT_EQ(Typed(Send(again, "b")), "b");
}

// On an X server without a window manager and without windows the focus is PointerRoot:
// nothing takes the keys.
TEST(BareXServer, KeyGivesZero) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                          "640x480x24", "-nolisten", "tcp"});
    close(fds[1]);
    if (server < 0) {
        close(fds[0]);
        GTEST_SKIP() << "Xvfb cannot be started (is the xvfb package installed?)";
    }
    LineReader reader(fds[0]);
    const auto number = reader.Next(20s);
    close(fds[0]);
    ASSERT_TRUE(number && !number->empty());
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string display = "DISPLAY=:" + *number;
    pid_t run = Spawn({"env", "-u", "WAYLAND_DISPLAY", display, ORSEL_RUN, "-e", "=KEY,\"abc\"",
                       "-e", "=KEY,\"'{'ENTER'}'\""},
                      out[1]);
    close(out[1]);
    LineReader lines(out[0]);
    EXPECT_EQ(lines.Next(20s), "0");
    EXPECT_EQ(lines.Next(20s), "0");
    close(out[0]);
    Stop(run);
    Stop(server);
}

// SHELL starts the program itself (no shell in between), so its process id is the one its
// window carries, and ACTIVE finds the window by it.
TEST_F(X11, ShellStartsAProgramThatActiveFindsByItsId) {
    o.Eval("p=(SHELL,\"'\"'" ORSEL_KEY_RECORDER "'\"' Запущено /dev/null\")");
    const std::string pid = o.Var("p");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(pid.find_first_not_of("0123456789"), std::string::npos) << pid;
    EXPECT_TRUE(WaitFor([&] { return o.Eval("=ACTIVE," + pid) == "1"; }));
    EXPECT_TRUE(
        WaitFor([&] { return ActiveWindow() != 0 && o.Eval("=ACTIVE,\"Запущено\"") == "1"; }));
    const pid_t child = static_cast<pid_t>(std::stol(pid));
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

// Where nothing can serve them, ACTIVE and KEY leave 0 and the first of them says once why:
// no desktop at all, a compositor that cannot be reached, a forced backend that does not
// exist, a desktop module that is missing.
TEST(WithoutDesktop, ActiveAndKeyLeaveZeroAndSayWhyOnce) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("orsel-nodesktop-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // A copy of the runner without the module beside it.
    const auto lonely = dir / "orsel-run";
    std::filesystem::copy_file(ORSEL_RUN, lonely);

    struct Case {
        std::vector<std::string> extraEnvironment;
        std::string program;
        std::string notice;
    };
    const std::vector<Case> cases = {
        {{}, ORSEL_RUN, "neither WAYLAND_DISPLAY nor DISPLAY is set"},
        {{"XDG_SESSION_TYPE=wayland"}, ORSEL_RUN, "neither WAYLAND_DISPLAY nor DISPLAY is set"},
        {{"WAYLAND_DISPLAY=orsel-test-wayland", "XDG_RUNTIME_DIR=" + dir.string()},
         ORSEL_RUN,
         "the Wayland compositor orsel-test-wayland cannot be reached"},
        {{"ORSEL_DESKTOP=mir"}, ORSEL_RUN, "ORSEL_DESKTOP=mir names no desktop"},
        {{"DISPLAY=:0"}, lonely.string(), "the desktop module"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
        env.insert(env.end(), c.extraEnvironment.begin(), c.extraEnvironment.end());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        const std::string out = (dir / "out").string(), err = (dir / "err").string();
        std::vector<std::string> args = {c.program,      "-e", "=ACTIVE,\"Editor\"", "-e",
                                         "=KEY,\"abc\"", "-e", "=ACTIVE,1"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);

        auto slurp = [](const std::string& path) {
            std::ifstream in(path);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(slurp(out), "0\n0\n0\n") << c.notice;
        const std::string errors = slurp(err);
        int notices = 0;
        for (auto p = errors.find("Orsel: "); p != std::string::npos;
             p = errors.find("Orsel: ", p + 1))
            ++notices;
        EXPECT_EQ(notices, 1) << errors;
        EXPECT_NE(errors.find(c.notice), std::string::npos) << errors;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new XServer);
    return RUN_ALL_TESTS();
}
