// SPDX-License-Identifier: Apache-2.0
// Headless compositors for the desktop tests, started and stopped by the tests themselves:
// sway (as the nobody user, which it needs) and KWin (a copy of the binary without the file
// capability it is installed with), each in a fresh folder of its own with a private socket,
// and the processes the tests start on them.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DesktopTesting.h"

namespace compositor_testing {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing_support::Combos;
using testing_support::Press;
using testing_support::Typed;
using testing_support::WaitFor;

// Whether a program is on PATH.
inline bool Installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        if (access((dirs.substr(start, colon - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = colon + 1;
    }
    return false;
}

// A started program: killed when the test program ends, also when it crashes.
class Process {
public:
    // `environment` replaces the whole environment when `clean`, else adds to it. Standard
    // output goes to `outFd` (or /dev/null), standard error to `errPath` (or /dev/null).
    Process(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            bool clean, int outFd = -1, const std::string& errPath = {}) {
        std::vector<std::string> entries;
        if (!clean)
            for (char** e = environ; *e; ++e) {
                const std::string entry = *e;
                if (!env.contains(entry.substr(0, entry.find('=')))) entries.push_back(entry);
            }
        for (const auto& [name, value] : env)
            if (!value.empty()) entries.push_back(name + "=" + value);
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        for (auto& e : entries) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            setpgid(0, 0);
            const int null = open("/dev/null", O_RDWR);
            const int err =
                errPath.empty() ? null : open(errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(null, STDIN_FILENO);
            dup2(outFd >= 0 ? outFd : null, STDOUT_FILENO);
            dup2(err >= 0 ? err : null, STDERR_FILENO);
            execvpe(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }
    ~Process() { Stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    // Ends the process (and the processes it started in its group) and waits for it.
    void Stop() {
        if (pid_ <= 0) return;
        kill(-pid_, SIGTERM);
        kill(pid_, SIGTERM);
        if (!WaitFor([&] { return !Running(); }, 3s)) {
            kill(-pid_, SIGKILL);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    // Waits for the process to end by itself; its exit status, or -1.
    int Wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
};

// Reads lines from a pipe, waiting for each at most the limit.
class LineReader {
public:
    LineReader() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        read_ = fds[0];
        write_ = fds[1];
    }
    ~LineReader() {
        CloseWriteEnd();
        if (read_ >= 0) close(read_);
    }
    // The end the program writes to; given to it without FD_CLOEXEC.
    int WriteEnd() {
        fcntl(write_, F_SETFD, 0);
        return write_;
    }
    void CloseWriteEnd() {
        if (write_ >= 0) close(write_);
        write_ = -1;
    }
    std::optional<std::string> Next(std::chrono::milliseconds limit = 10s) {
        return testing_support::NextLine(read_, buffer_, limit);
    }

private:
    int read_ = -1, write_ = -1;
    std::string buffer_;
};

inline std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh private folder, removed with everything in it at the end.
class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/orsel-desktop-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// sway refuses to run as root, so as root the tests run it (and XWayland's clients, which
// XWayland admits only for its own user) as nobody; any other user runs them as itself.
inline bool RunningAsRoot() {
    return getuid() == 0;
}

// Gives a path and everything in it to the nobody user (when running as root).
inline void GiveToNobody(const fs::path& path) {
    const passwd* pw = getpwnam("nobody");
    if (!pw || !RunningAsRoot()) return;
    // Best effort: a file left to root makes the compositor's test fail where it is used.
    const auto give = [pw](const fs::path& file) {
        return chown(file.c_str(), pw->pw_uid, pw->pw_gid) == 0;
    };
    give(path);
    if (fs::is_directory(path))
        for (const auto& entry : fs::recursive_directory_iterator(path)) give(entry.path());
}

// Copies of programs where the nobody user can run them, whatever the permissions of the build
// folder: bin/ for the programs, and the desktop module where they look for it.
class NobodysPrograms {
public:
    NobodysPrograms(const std::vector<std::string>& programs, const std::string& module,
                    const std::string& moduleDir) {
        chmod(folder_.Path().c_str(), 0755);
        fs::create_directories(folder_.Path() / "bin");
        for (const auto& program : programs)
            fs::copy_file(program, folder_.Path() / "bin" / fs::path(program).filename());
        const fs::path modules = (folder_.Path() / "bin" / moduleDir).lexically_normal();
        fs::create_directories(modules);
        fs::copy_file(module, modules / fs::path(module).filename());
        for (fs::path p = modules; p != folder_.Path() && p.has_parent_path(); p = p.parent_path())
            chmod(p.c_str(), 0755);
        chmod((folder_.Path() / "bin").c_str(), 0755);
    }
    std::string Path(const std::string& program) const {
        return (folder_.Path() / "bin" / fs::path(program).filename()).string();
    }

private:
    Folder folder_;
};

// The command line that runs a program as the nobody user.
inline std::vector<std::string> AsNobody(std::vector<std::string> args) {
    if (!RunningAsRoot()) return args;
    args.insert(args.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    return args;
}

// Headless sway as nobody, optionally with XWayland. The tests' own clients connect as root
// with their own runtime folder.
class HeadlessSway {
public:
    std::string missing;                  // the package that is not installed
    std::string problem = "not started";  // empty once it runs
    fs::path socket, ipcSocket, clientRuntime;
    std::string x11Display;  // ":N" with XWayland
    fs::path nobodyRuntime;  // for clients run as nobody (XWayland admits its own user only)

    void Start(bool xwayland) {
        if (!Installed("sway")) {
            missing = problem = "sway is not installed (the project's setup installs it)";
            return;
        }
        base_ = std::make_unique<Folder>();
        const fs::path run = base_->Path() / "run";
        fs::create_directories(run);
        fs::create_directories(base_->Path() / "nobody-run");
        nobodyRuntime = base_->Path() / "nobody-run";
        std::ofstream(base_->Path() / "sway.conf")
            << "output HEADLESS-1 resolution 1024x768\n"
            << (xwayland ? "xwayland force\n" : "xwayland disable\n");
        GiveToNobody(base_->Path());
        chmod(run.c_str(), 0700);
        chmod(nobodyRuntime.c_str(), 0700);
        log_ = base_->Path() / "sway.log";
        sway_ = std::make_unique<Process>(
            AsNobody({"sway", "-c", (base_->Path() / "sway.conf").string()}),
            std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"},
                                               {"HOME", base_->Path().string()},
                                               {"XDG_RUNTIME_DIR", run.string()},
                                               {"WLR_BACKENDS", "headless"},
                                               {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                               {"WLR_RENDERER", "pixman"}},
            true, -1, log_.string());
        socket = run / "wayland-1";
        if (!WaitFor([&] { return fs::is_socket(socket) || !sway_->Running(); }, 20s) ||
            !sway_->Running()) {
            problem = "sway did not start: " + Slurp(log_);
            return;
        }
        for (const auto& entry : fs::directory_iterator(run))
            if (entry.path().filename().string().starts_with("sway-ipc.")) ipcSocket = entry.path();
        if (xwayland && !WaitFor([&] { return FindX11Display(); }, 20s)) {
            problem = "sway's XWayland did not start: " + Slurp(log_);
            return;
        }
        clientFolder_ = std::make_unique<Folder>();
        clientRuntime = clientFolder_->Path();
        problem.clear();
    }

    // The environment of the tests' own Wayland clients.
    std::map<std::string, std::string> ClientEnvironment() const {
        return {{"WAYLAND_DISPLAY", socket.string()},
                {"XDG_RUNTIME_DIR", clientRuntime.string()},
                {"SWAYSOCK", ipcSocket.string()},
                {"DISPLAY", ""},
                {"QT_QPA_PLATFORM", "wayland"}};
    }
    // The environment of an X11 client run as nobody on XWayland.
    // The sanitizers' options pass through, so that a sanitizer build reads its suppressions.
    std::map<std::string, std::string> X11Environment() const {
        std::map<std::string, std::string> env{{"PATH", "/usr/bin:/bin"},
                                               {"HOME", nobodyRuntime.string()},
                                               {"XDG_RUNTIME_DIR", nobodyRuntime.string()},
                                               {"DISPLAY", x11Display},
                                               {"QT_QPA_PLATFORM", "xcb"},
                                               {"LANG", "C.UTF-8"}};
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) env[name] = value;
        }
        if (const char* value = std::getenv("LSAN_OPTIONS"))
            env["LSAN_OPTIONS"] = ReadableByNobody(value);
        return env;
    }

    void Stop() { sway_.reset(); }

    // LeakSanitizer's options with its suppressions file copied where nobody can read it (the
    // checkout may lie in a folder only its owner can enter).
    std::string ReadableByNobody(std::string options) const {
        const std::string key = "suppressions=";
        const std::size_t start = options.find(key);
        if (start == std::string::npos) return options;
        const std::size_t from = start + key.size();
        const std::size_t end = std::min(options.find(':', from), options.size());
        const std::filesystem::path copy = nobodyRuntime / "lsan-suppressions.txt";
        std::error_code failed;
        std::filesystem::copy_file(options.substr(from, end - from), copy,
                                   std::filesystem::copy_options::overwrite_existing, failed);
        if (!failed) options.replace(from, end - from, copy.string());
        return options;
    }

private:
    // XWayland's display: the only X socket in the private /tmp of the test.
    bool FindX11Display() {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator("/tmp/.X11-unix", ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 1 && name[0] == 'X') {
                x11Display = ":" + name.substr(1);
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<Folder> base_, clientFolder_;
    std::unique_ptr<Process> sway_;
    fs::path log_;
};

// Headless KWin as root, with a session bus of its own (KWin's layouts answer on it) and the
// keyboard layouts given. KWin offers its privileged protocols to the programs granted them
// by a desktop file, as Orsel installs one.
class HeadlessKwin {
public:
    std::string missing;                  // the package that is not installed
    std::string problem = "not started";  // empty once it runs
    fs::path home, socket, clientRuntime, bus;

    void Start(const std::string& layouts, const std::vector<std::string>& granted) {
        if (!Installed("kwin_wayland")) {
            missing = problem =
                "kwin_wayland is not installed (the project's setup installs kwin-wayland)";
            return;
        }
        if (!Installed("dbus-daemon")) {
            missing = problem = "dbus-daemon is not installed (the project's setup installs dbus)";
            return;
        }
        base_ = std::make_unique<Folder>();
        home = base_->Path();
        const fs::path run = home / "run";
        fs::create_directories(run);
        fs::create_directories(home / ".config");
        fs::create_directories(home / ".local/share/applications");
        chmod(run.c_str(), 0700);
        std::ofstream(home / ".config/kxkbrc")
            << "[Layout]\nLayoutList=" << layouts
            << "\nUse=true\nOptions=grp:caps_toggle\nResetOldOptions=true\n";
        for (const std::string& program : granted) Grant(program);
        // A plain copy drops the file capability that an unprivileged container cannot grant.
        const fs::path binary = home / "kwin_wayland";
        fs::copy_file("/usr/bin/kwin_wayland", binary);
        bus = home / "bus";
        const std::string busAddress = "unix:path=" + bus.string();
        dbus_ = std::make_unique<Process>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--address=" + busAddress},
            std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}, {"HOME", home.string()}},
            true, -1, (home / "dbus.log").string());
        if (!WaitFor([&] { return fs::is_socket(bus); })) {
            problem = "dbus-daemon did not start";
            return;
        }
        std::map<std::string, std::string> env = {{"PATH", "/usr/bin:/bin"},
                                                  {"HOME", home.string()},
                                                  {"XDG_RUNTIME_DIR", run.string()},
                                                  {"DBUS_SESSION_BUS_ADDRESS", busAddress},
                                                  {"KWIN_COMPOSE", "Q"},
                                                  {"QT_QPA_PLATFORM", "offscreen"}};
        log_ = home / "kwin.log";
        kwin_ = std::make_unique<Process>(
            std::vector<std::string>{binary.string(), "--virtual", "--socket", "wayland-orsel",
                                     "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities",
                                     "--width", "1024", "--height", "768"},
            env, true, -1, log_.string());
        socket = run / "wayland-orsel";
        if (!WaitFor([&] { return fs::is_socket(socket) || !kwin_->Running(); }, 30s) ||
            !kwin_->Running()) {
            problem = "KWin did not start: " + Slurp(log_);
            return;
        }
        clientFolder_ = std::make_unique<Folder>();
        clientRuntime = clientFolder_->Path();
        problem.clear();
    }

    std::map<std::string, std::string> ClientEnvironment() const {
        return {{"WAYLAND_DISPLAY", socket.string()},
                {"XDG_RUNTIME_DIR", clientRuntime.string()},
                {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus.string()},
                {"SWAYSOCK", ""},
                {"DISPLAY", ""},
                {"QT_QPA_PLATFORM", "wayland"}};
    }

    void Stop() {
        kwin_.reset();
        dbus_.reset();
    }

private:
    // A desktop file like the one Orsel installs, granting KWin's protocols to a program.
    void Grant(const std::string& program) {
        std::ofstream(home / ".local/share/applications" /
                      (fs::path(program).filename().string() + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=Orsel test\nExec=" << program
            << " %f\nNoDisplay=true\n"
               "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,"
               "org_kde_plasma_window_management\n";
    }

    std::unique_ptr<Folder> base_, clientFolder_;
    std::unique_ptr<Process> dbus_, kwin_;
    fs::path log_;
};

// Sets the test program's own environment, so that the interpreter inside it reaches the
// compositor.
inline void UseEnvironment(const std::map<std::string, std::string>& env) {
    for (const auto& [name, value] : env)
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
}

// A window of orsel-qt-key-recorder, on Wayland or (run as nobody) on XWayland.
class Recorder {
public:
    Recorder(const std::string& program, const std::string& title,
             const std::map<std::string, std::string>& env, bool asNobody = false) {
        std::vector<std::string> args = {program, title};
        if (asNobody) args = AsNobody(args);
        process_ = std::make_unique<Process>(args, env, asNobody, reader_.WriteEnd());
        reader_.CloseWriteEnd();
        const auto ready = NextEvent(20s);
        if (ready && ready->starts_with("ready ")) pid_ = std::stoi(ready->substr(6));
    }

    bool Ready() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    bool Focused() const { return focused_; }

    // Waits until the window has the keyboard focus (or has lost it).
    bool WaitForFocus(bool focused = true, std::chrono::milliseconds limit = 5s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (focused_ != focused) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left <= 0ms || !NextEvent(left)) return focused_ == focused;
        }
        return true;
    }

    // The key presses received before the first one with the combination `sentinel`.
    std::vector<Press> PressesUntil(const std::string& sentinel) {
        std::vector<Press> presses;
        while (const auto line = NextEvent(10s)) {
            if (line->starts_with("#")) continue;
            const auto tab = line->find('\t');
            Press p{line->substr(0, tab), tab == std::string::npos ? "" : line->substr(tab + 1)};
            if (p.combo == sentinel) return presses;
            presses.push_back(p);
        }
        presses.push_back({"<the sentinel " + sentinel + " did not arrive>", "<missing>"});
        return presses;
    }

private:
    std::optional<std::string> NextEvent(std::chrono::milliseconds limit) {
        auto line = reader_.Next(limit);
        if (line == "# focus in") focused_ = true;
        if (line == "# focus out") focused_ = false;
        return line;
    }

    LineReader reader_;
    std::unique_ptr<Process> process_;
    pid_t pid_ = -1;
    bool focused_ = false;
};

// The fixture of a compositor's tests: skipped when the compositor's packages are missing,
// failed when it did not start; windows that record keys in its environment, given the
// keyboard through ACTIVE, and keys sent to them through the interpreter.
template <class Compositor>
class CompositorTest : public testing::Test {
protected:
    // focusesNewWindows: the compositor gives a new window the keyboard by itself.
    CompositorTest(Compositor& compositor, bool focusesNewWindows)
        : compositor_(compositor), focusesNewWindows_(focusesNewWindows) {}

    void SetUp() override {
        // Only a missing package skips; a compositor that does not start is a failure.
        if (!compositor_.missing.empty()) GTEST_SKIP() << compositor_.missing;
        if (!compositor_.problem.empty()) FAIL() << compositor_.problem;
    }

    std::unique_ptr<Recorder> Window(const std::string& title) {
        auto r = std::make_unique<Recorder>(ORSEL_QT_KEY_RECORDER, title,
                                            compositor_.ClientEnvironment());
        EXPECT_TRUE(r->Ready()) << title;
        if (focusesNewWindows_) {
            EXPECT_TRUE(r->WaitForFocus()) << title;
        }
        return r;
    }

    // Activates the window through ACTIVE and waits until it has the keyboard.
    void Focus(Recorder& r) {
        ASSERT_TRUE(r.Ready());
        ASSERT_EQ(o.Eval("=ACTIVE," + std::to_string(r.Pid())), "1");
        ASSERT_TRUE(r.WaitForFocus());
    }

    std::vector<Press> Send(Recorder& r, std::string_view keysUtf8) {
        return testing_support::SendKeys(o, r, keysUtf8);
    }

    // What ACTIVE and the keys do alike on every compositor.
    void ActiveTakesAnExactTitleBeforeABeginningTheOldestFirst() {
        // Two windows whose titles begin with the text; the older one is taken.
        auto draft = Window("Записи - черновик");
        auto draft2 = Window("Записи - черновик 2");
        EXPECT_EQ(o.Eval("=ACTIVE,\"Записи - ч\""), "1");
        EXPECT_TRUE(draft->WaitForFocus());
        auto notes = Window("Записи");
        auto other = Window("Другое окно");
        EXPECT_EQ(o.Eval("=ACTIVE,\"Записи\""), "1");
        EXPECT_TRUE(notes->WaitForFocus());
        EXPECT_EQ(o.Eval("=АКТИВ,\"Другое\""), "1");
        EXPECT_TRUE(other->WaitForFocus());

        EXPECT_EQ(o.Eval("=ACTIVE,\"черновик\""), "0");  // only the beginning of a title counts
        EXPECT_EQ(o.Eval("=ACTIVE,\"записи\""), "0");    // titles are compared exactly
        EXPECT_EQ(o.Eval("=ACTIVE,\"Нет такого окна\""), "0");
        EXPECT_TRUE(other->Focused());
    }

    void ActiveFindsTheWindowOfAProcess() {
        auto first = Window("Первое");
        auto second = Window("Второе");
        EXPECT_EQ(o.Eval("=ACTIVE," + std::to_string(first->Pid())), "1");
        EXPECT_TRUE(first->WaitForFocus());
        EXPECT_EQ(o.Eval("=ACTIVE,\"" + std::to_string(second->Pid()) + "\",1"), "1");
        EXPECT_TRUE(second->WaitForFocus());
        EXPECT_EQ(o.Eval("=ACTIVE," + std::to_string(getpid())), "0");  // no window of its own
    }

    // The Orsel window itself, native on Wayland, takes typed lines from the keys sent to it
    // and runs them.
    void TheOrselWindowRunsTypedLines() {
        LineReader output;
        Process window({ORSEL_WINDOW_PROBE}, compositor_.ClientEnvironment(), false,
                       output.WriteEnd());
        output.CloseWriteEnd();
        const auto ready = output.Next(20s);
        ASSERT_TRUE(ready && ready->starts_with("ready ")) << ready.value_or("no answer");
        ASSERT_TRUE(WaitFor([&] { return o.Eval("=ACTIVE,\"Orsel\"") == "1"; }));
        // Line by line, as a user types: the window takes no input while a line runs.
        EXPECT_TRUE(o.host.SendKeys("=2{+}3~", false));
        EXPECT_EQ(output.Next(), "5");
        EXPECT_TRUE(o.host.SendKeys(text::Utf8ToCp1251("=\"Привет, мир\"~"), false));
        EXPECT_EQ(output.Next(), "Привет, мир");
    }

    testing_support::Orsel o;

private:
    Compositor& compositor_;
    bool focusesNewWindows_;
};

}  // namespace compositor_testing
