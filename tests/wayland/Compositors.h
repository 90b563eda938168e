// SPDX-License-Identifier: Apache-2.0
// Headless compositors for the desktop tests, started and stopped by the tests themselves
// through one launcher, each described by what sets it apart: sway (as the nobody user, which
// it needs), KWin (a copy of the binary without the file capability it is installed with) and
// GNOME Shell (with private session and system buses and Orsel's extension), each in a fresh
// folder of its own with a private socket; and the windows the tests start on them.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopTesting.h"
#include "Processes.h"

namespace compositor_testing {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing_support::Combos;
using testing_support::Press;
using testing_support::Typed;
using testing_support::WaitFor;

class HeadlessCompositor;

// What the launcher needs to know of one compositor; the launcher does the rest alike for
// all: a fresh home and runtime folder, the private buses, the start under a watcher, a
// bounded wait for the socket and for what else the tests need.
struct CompositorDescription {
    std::string name;         // for messages
    std::string program;      // looked up on PATH
    std::string package;      // what the project's setup installs for it
    bool asNobody = false;    // sway refuses to run as root
    bool sessionBus = false;  // KWin's layouts and GNOME Shell's extensions answer on it
    bool systemBus = false;   // GNOME Shell ends at once without one
    std::string socket;       // the Wayland socket's name in the runtime folder
    std::chrono::seconds startLimit = 30s;
    std::map<std::string, std::string> environment;  // besides the folders and the buses
    // What the compositor reads at start, written into its home (the buses already run);
    // empty, or what went wrong.
    std::function<std::string(HeadlessCompositor&)> prepare;
    std::function<std::vector<std::string>(const HeadlessCompositor&)> command;
    // Once the socket is there: waits, bounded, for whatever else the tests need.
    std::function<std::string(HeadlessCompositor&)> ready;
};

class HeadlessCompositor {
public:
    std::string missing;                  // the package that is not installed
    std::string problem = "not started";  // empty once it runs
    fs::path home, runtime, socket, clientRuntime, bus, systemBus;
    std::map<std::string, std::string> clientExtras;  // what ready() found for the clients

    void Start(const CompositorDescription& description) {
        for (const std::string& program : {description.program, std::string("dbus-daemon")}) {
            if (program == "dbus-daemon" && !description.sessionBus && !description.systemBus)
                continue;
            if (!Installed(program)) {
                missing = problem = program + " is not installed (the project's setup installs " +
                                    (program == "dbus-daemon" ? "dbus" : description.package) + ")";
                return;
            }
        }
        name_ = description.name;
        base_ = std::make_unique<Folder>();
        home = base_->Path();
        runtime = home / "run";
        fs::create_directories(runtime);
        if (description.asNobody) GiveToNobody(home);
        chmod(runtime.c_str(), 0700);
        log_ = home / (description.program + ".log");
        if (description.systemBus && !StartSystemBus()) return;
        if (description.sessionBus && !StartSessionBus()) return;
        if (description.prepare) {
            problem = description.prepare(*this);
            if (!problem.empty()) return;
        }
        if (description.asNobody) GiveToNobody(home);
        std::map<std::string, std::string> env = ServerEnvironment();
        env.insert(description.environment.begin(), description.environment.end());
        auto command = description.command(*this);
        if (description.asNobody) command = AsNobody(command);
        server_ = std::make_unique<Process>(command, env, true, -1, log_.string());
        socket = runtime / description.socket;
        if (!WaitFor([&] { return fs::is_socket(socket) || !server_->Running(); },
                     description.startLimit) ||
            !server_->Running()) {
            problem = name_ + " did not start: " + Slurp(log_);
            return;
        }
        clientFolder_ = std::make_unique<Folder>();
        clientRuntime = clientFolder_->Path();
        if (description.ready) {
            problem = description.ready(*this);
            if (!problem.empty()) return;
        }
        problem.clear();
    }

    // The compositor first, then its buses.
    void Stop() {
        server_.reset();
        sessionBus_.reset();
        systemBus_.reset();
    }
    bool Running() { return server_ && server_->Running(); }
    pid_t ServerPid() const { return server_ ? server_->Pid() : -1; }
    std::string Log() const { return Slurp(log_); }

    // The environment of the compositor and of the helpers that prepare it.
    std::map<std::string, std::string> ServerEnvironment() const {
        std::map<std::string, std::string> env{{"PATH", "/usr/bin:/bin"},
                                               {"HOME", home.string()},
                                               {"XDG_RUNTIME_DIR", runtime.string()}};
        if (!bus.empty()) env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus.string();
        if (!systemBus.empty()) env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + systemBus.string();
        return env;
    }

    // The environment of the tests' own Wayland clients, which run as root with a runtime
    // folder of their own.
    std::map<std::string, std::string> ClientEnvironment() const {
        std::map<std::string, std::string> env{{"WAYLAND_DISPLAY", socket.string()},
                                               {"XDG_RUNTIME_DIR", clientRuntime.string()},
                                               {"DBUS_SESSION_BUS_ADDRESS", ""},
                                               {"SWAYSOCK", ""},
                                               {"DISPLAY", ""},
                                               {"QT_QPA_PLATFORM", "wayland"}};
        if (!bus.empty()) env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus.string();
        for (const auto& [name, value] : clientExtras) env[name] = value;
        return env;
    }

    // Runs a helper in the compositor's environment; its exit status, -1 after the limit.
    int RunHelper(const std::vector<std::string>& args, std::chrono::milliseconds limit = 20s,
                  const std::map<std::string, std::string>& extra = {}) {
        auto env = ServerEnvironment();
        for (const auto& [name, value] : extra) env[name] = value;
        Process helper(args, env, true, -1, (home / "helpers.log").string());
        return helper.Wait(limit);
    }

private:
    bool StartSessionBus() {
        bus = home / "bus";
        sessionBus_ = std::make_unique<Process>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--address=unix:path=" + bus.string()},
            std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}, {"HOME", home.string()}},
            true, -1, (home / "dbus.log").string());
        if (WaitFor([&] { return fs::is_socket(bus); })) return true;
        problem = "the session bus (dbus-daemon) did not start: " + Slurp(home / "dbus.log");
        return false;
    }

    // A system bus of the compositor's own that lets everyone do everything.
    bool StartSystemBus() {
        systemBus = home / "system-bus";
        const fs::path config = home / "system-bus.conf";
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                                 "Configuration 1.0//EN\" "
                                 "\"http://www.freedesktop.org/standards/dbus/1.0/"
                                 "busconfig.dtd\">\n<busconfig><type>system</type><listen>unix:"
                                 "path="
                              << systemBus.string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                 "<allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>\n";
        systemBus_ = std::make_unique<Process>(
            std::vector<std::string>{"dbus-daemon", "--config-file=" + config.string(), "--nofork",
                                     "--nopidfile"},
            std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}}, true, -1,
            (home / "system-bus.log").string());
        if (WaitFor([&] { return fs::is_socket(systemBus); })) return true;
        problem = "the system bus (dbus-daemon) did not start: " + Slurp(home / "system-bus.log");
        return false;
    }

    std::string name_;
    std::unique_ptr<Folder> base_, clientFolder_;
    std::unique_ptr<Process> systemBus_, sessionBus_, server_;
    fs::path log_;
};

// Headless sway as nobody, optionally with XWayland, whose clients also run as nobody
// (XWayland admits its own user only).
class HeadlessSway : public HeadlessCompositor {
public:
    fs::path ipcSocket;
    std::string x11Display;  // ":N" once XWayland has answered an X request
    std::string xwaylandProblem = "XWayland was not asked for";
    fs::path nobodyRuntime;  // for clients run as nobody

    void Start(bool xwayland) {
        CompositorDescription sway{
            .name = "sway",
            .program = "sway",
            .package = "sway",
            .asNobody = true,
            .socket = "wayland-1",
            .startLimit = 20s,
            .environment = {{"WLR_BACKENDS", "headless"},
                            {"WLR_LIBINPUT_NO_DEVICES", "1"},
                            {"WLR_RENDERER", "pixman"}},
        };
        sway.prepare = [xwayland](HeadlessCompositor& c) {
            std::ofstream(c.home / "sway.conf")
                << "output HEADLESS-1 resolution 1024x768\n"
                << (xwayland ? "xwayland force\n" : "xwayland disable\n");
            fs::create_directories(c.home / "nobody-run");
            chmod((c.home / "nobody-run").c_str(), 0700);
            return std::string();
        };
        sway.command = [](const HeadlessCompositor& c) {
            return std::vector<std::string>{"sway", "-c", (c.home / "sway.conf").string()};
        };
        sway.ready = [this, xwayland](HeadlessCompositor&) { return Ready(xwayland); };
        HeadlessCompositor::Start(sway);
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
        // A bus address that leads nowhere: without one, libdbus in an X11 client starts a
        // session bus of its own through dbus-launch, which leaves the test's process group.
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (nobodyRuntime / "no-bus").string();
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) env[name] = value;
        }
        if (const char* value = std::getenv("LSAN_OPTIONS"))
            env["LSAN_OPTIONS"] = ReadableByNobody(value);
        return env;
    }

private:
    // sway makes its IPC socket after the Wayland one; XWayland may never finish starting
    // (it has been seen looping at start-up), so it is asked a real X request, with a limit.
    std::string Ready(bool xwayland) {
        nobodyRuntime = home / "nobody-run";
        if (!WaitFor([&] { return FindIpcSocket(); }, 10s))
            return "sway made no IPC socket within 10 s: " + Log();
        clientExtras["SWAYSOCK"] = ipcSocket.string();
        if (!xwayland) return {};
        std::string display;
        if (!WaitFor([&] { return FindX11Display(display); }, 20s)) {
            xwaylandProblem = "sway's XWayland made no X socket within 20 s";
            return {};
        }
        auto env = X11Environment();
        env["DISPLAY"] = display;
        Process probe(AsNobody({"timeout", "5", "xdpyinfo"}), env, true);
        if (probe.Wait(8s) != 0) {
            xwaylandProblem = "sway's XWayland on " + display +
                              " did not answer an X request (xdpyinfo) within 5 s";
            return {};
        }
        x11Display = display;
        xwaylandProblem.clear();
        return {};
    }

    bool FindIpcSocket() {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(runtime, ignored))
            if (entry.path().filename().string().starts_with("sway-ipc.") &&
                fs::is_socket(entry.path())) {
                ipcSocket = entry.path();
                return true;
            }
        return false;
    }

    // XWayland's display: the only X socket in the private /tmp of the test.
    static bool FindX11Display(std::string& display) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator("/tmp/.X11-unix", ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 1 && name[0] == 'X') {
                display = ":" + name.substr(1);
                return true;
            }
        }
        return false;
    }

    // LeakSanitizer's options with its suppressions file copied where nobody can read it (the
    // checkout may lie in a folder only its owner can enter).
    std::string ReadableByNobody(std::string options) const {
        const std::string key = "suppressions=";
        const std::size_t start = options.find(key);
        if (start == std::string::npos) return options;
        const std::size_t from = start + key.size();
        const std::size_t end = std::min(options.find(':', from), options.size());
        const fs::path copy = nobodyRuntime / "lsan-suppressions.txt";
        std::error_code failed;
        fs::copy_file(options.substr(from, end - from), copy, fs::copy_options::overwrite_existing,
                      failed);
        if (!failed) options.replace(from, end - from, copy.string());
        return options;
    }
};

// Headless KWin as root, with a session bus of its own (KWin's layouts answer on it) and the
// keyboard layouts given. KWin offers its privileged protocols to the programs granted them
// by a desktop file, as Orsel installs one.
class HeadlessKwin : public HeadlessCompositor {
public:
    std::string x11Display;  // ":N" once KWin's XWayland has answered an X request
    std::string xwaylandProblem = "XWayland was not asked for";

    void Start(const std::string& layouts, const std::vector<std::string>& granted,
               bool xwayland = false) {
        CompositorDescription kwin{
            .name = "KWin",
            .program = "kwin_wayland",
            .package = "kwin-wayland",
            .sessionBus = true,
            .socket = "wayland-orsel",
            .startLimit = 30s,
            .environment = {{"KWIN_COMPOSE", "Q"}, {"QT_QPA_PLATFORM", "offscreen"}},
        };
        kwin.prepare = [layouts, granted](HeadlessCompositor& c) {
            fs::create_directories(c.home / ".config");
            fs::create_directories(c.home / ".local/share/applications");
            std::ofstream(c.home / ".config/kxkbrc")
                << "[Layout]\nLayoutList=" << layouts
                << "\nUse=true\nOptions=grp:caps_toggle\nResetOldOptions=true\n";
            for (const std::string& program : granted) Grant(c.home, program);
            // A plain copy drops the file capability that an unprivileged container cannot
            // grant.
            fs::copy_file("/usr/bin/kwin_wayland", c.home / "kwin_wayland");
            return std::string();
        };
        kwin.command = [xwayland](const HeadlessCompositor& c) {
            std::vector<std::string> command{(c.home / "kwin_wayland").string(),
                                             "--virtual",
                                             "--socket",
                                             "wayland-orsel",
                                             "--no-lockscreen",
                                             "--no-global-shortcuts",
                                             "--no-kactivities",
                                             "--width",
                                             "1024",
                                             "--height",
                                             "768"};
            if (xwayland) command.push_back("--xwayland");
            return command;
        };
        // XWayland failing to come up leaves the Wayland tests running.
        if (xwayland) kwin.ready = [this](HeadlessCompositor&) { return FindXwayland(); };
        HeadlessCompositor::Start(kwin);
    }

private:
    // KWin picks a free display for its XWayland and passes it first on Xwayland's command
    // line: the child of KWin named Xwayland tells which one, whatever other X servers run.
    std::string FindXwayland() {
        std::string display;
        if (!WaitFor([&] { return XwaylandDisplay(ServerPid(), display); }, 15s)) {
            xwaylandProblem = "KWin started no XWayland within 15 s";
            return {};
        }
        if (!WaitFor(
                [&] {
                    return RunHelper({"xdpyinfo"}, 2s, {{"DISPLAY", display}}) == 0;
                },
                15s)) {
            xwaylandProblem = "KWin's XWayland on " + display +
                              " did not answer an X request (xdpyinfo) within 15 s";
            return {};
        }
        x11Display = display;
        xwaylandProblem.clear();
        return {};
    }

    static bool XwaylandDisplay(pid_t parent, std::string& display) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            const std::size_t close = line.rfind(')');
            const std::size_t open = line.find('(');
            if (open == std::string::npos || close == std::string::npos) continue;
            if (line.substr(open + 1, close - open - 1) != "Xwayland") continue;
            std::istringstream rest(line.substr(close + 1));
            std::string state;
            pid_t ppid = -1;
            if (!(rest >> state >> ppid) || ppid != parent) continue;
            std::ifstream cmdline(entry.path() / "cmdline");
            std::string argument;
            std::getline(cmdline, argument, '\0');  // the program
            std::getline(cmdline, argument, '\0');  // its display
            if (argument.size() < 2 || argument[0] != ':') continue;
            display = argument;
            return true;
        }
        return false;
    }

    // A desktop file like the one Orsel installs, granting KWin's protocols to a program.
    static void Grant(const fs::path& home, const std::string& program) {
        std::ofstream(home / ".local/share/applications" /
                      (fs::path(program).filename().string() + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=Orsel test\nExec=" << program
            << " %f\nNoDisplay=true\n"
               "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,"
               "org_kde_plasma_window_management\n";
    }
};

// Headless GNOME Shell as root, with private session and system buses, the input sources
// given, and Orsel's extension installed in the user's folder and enabled (when `extension`
// names its folder). GNOME Shell starts in the overview; the extension hides it.
class HeadlessGnome : public HeadlessCompositor {
public:
    static constexpr const char* kUuid = "orsel-desktop@orsel.org";
    static constexpr const char* kService = "org.orsel.Desktop";

    void Start(const std::string& sources, const std::string& extension) {
        CompositorDescription gnome{
            .name = "GNOME Shell",
            .program = "gnome-shell",
            .package = "gnome-shell",
            .sessionBus = true,
            .systemBus = true,
            .socket = "wayland-orsel",
            .startLimit = 60s,
            .environment = {{"XDG_SESSION_TYPE", "wayland"}, {"NO_AT_BRIDGE", "1"}},
        };
        gnome.prepare = [sources, extension](HeadlessCompositor& c) -> std::string {
            if (!extension.empty()) {
                const fs::path folder = c.home / ".local/share/gnome-shell/extensions" / kUuid;
                fs::create_directories(folder);
                fs::copy(extension, folder, fs::copy_options::recursive);
            }
            const std::vector<std::vector<std::string>> settings = {
                {"org.gnome.shell", "enabled-extensions", std::string("['") + kUuid + "']"},
                {"org.gnome.shell", "disable-user-extensions", "false"},
                {"org.gnome.desktop.input-sources", "sources", sources},
            };
            for (const auto& s : settings)
                if (c.RunHelper({"gsettings", "set", s[0], s[1], s[2]}) != 0)
                    return "gsettings set " + s[0] + " " + s[1] + " failed";
            return {};
        };
        gnome.command = [](const HeadlessCompositor&) {
            return std::vector<std::string>{"gnome-shell",       "--headless",        "--wayland",
                                            "--no-x11",          "--virtual-monitor", "1024x768",
                                            "--wayland-display", "wayland-orsel"};
        };
        gnome.ready = [extension](HeadlessCompositor& c) -> std::string {
            if (extension.empty()) return {};
            if (!WaitFor([&] { return ServiceAnswers(c); }, 60s))
                return "Orsel's extension did not appear on GNOME Shell's session bus within "
                       "60 s: " +
                       c.Log();
            return {};
        };
        HeadlessCompositor::Start(gnome);
    }

    // Enables or disables the extension in the running GNOME Shell, as gnome-extensions does.
    bool SwitchExtension(bool enabled) {
        return RunHelper({"gdbus", "call", "--session", "--dest", "org.gnome.Shell",
                          "--object-path", "/org/gnome/Shell", "--method",
                          std::string("org.gnome.Shell.Extensions.") +
                              (enabled ? "EnableExtension" : "DisableExtension"),
                          kUuid}) == 0;
    }

    // Whether the extension holds its name on the session bus now.
    static bool ServiceAnswers(HeadlessCompositor& c) {
        return c.RunHelper({"gdbus", "call", "--session", "--dest", kService, "--object-path",
                            "/org/orsel/Desktop", "--method", "org.freedesktop.DBus.Peer.Ping"},
                           5s) == 0;
    }
};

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
    // Latin, Cyrillic and signs typed into a focused window, each on a layout that holds it.
    void KeyTypesTextIncludingCyrillic(Recorder& r) {
        EXPECT_EQ(o.Eval("=KEY,\"Hello',' World! Привет',' мир. ЁЖ ё №\""), "1");
        ASSERT_TRUE(o.host.SendKeys("{F12}", false));
        EXPECT_EQ(Typed(r.PressesUntil("F12")), "Hello, World! Привет, мир. ЁЖ ё №");

        const std::string pangram = "Съешь же ещё этих мягких французских булок, да выпей же чаю";
        EXPECT_EQ(Typed(Send(r, pangram)), pangram);
    }

    // A character that neither us nor ru holds: nothing is typed, and the notice says why.
    void ACharacterNoLayoutHoldsTypesNothing() {
        auto r = Window("Orsel missing");
        Focus(*r);
        testing::internal::CaptureStderr();
        EXPECT_EQ(o.Eval("=KEY,\"aєb\""), "0");
        const std::string notice = testing::internal::GetCapturedStderr();
        EXPECT_NE(notice.find("KEY cannot type \"є\""), std::string::npos) << notice;
        EXPECT_NE(notice.find("English (US), Russian"), std::string::npos) << notice;
        EXPECT_EQ(Typed(Send(*r, "z")), "z");
    }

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

    // With no window at all the compositor takes the keys and drops them: KEY gives 0.
    void KeyWithNoWindowGivesZero() {
        // The windows of the cases before may still be closing.
        EXPECT_TRUE(WaitFor([&] { return o.Eval("=KEY,\"a\"") == "0"; }, 5s));
        auto r = Window("Orsel after none");
        Focus(*r);
        EXPECT_EQ(Typed(Send(*r, "b")), "b");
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
