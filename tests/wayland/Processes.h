// SPDX-License-Identifier: Apache-2.0
// The processes of the compositor tests: programs started under a watcher that ends them
// with the test, lines read from their output with a limit, private folders, and the nobody
// user that sway needs.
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
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DesktopTesting.h"

namespace compositor_testing {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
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

// A started program, watched: a watcher process between the test and the program ends the
// program's whole process group as soon as the test ends, however it ends (a crash, SIGKILL,
// ctest's timeout), because the watcher holds the only other end of a pipe that the test
// alone writes to. PR_SET_PDEATHSIG alone is not enough: the change to the nobody user that
// sway needs clears it. The watcher stays root, so it may end what runs as nobody.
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
        int lifeline[2], pidPipe[2];
        if (pipe2(lifeline, O_CLOEXEC) != 0) return;
        if (pipe2(pidPipe, O_CLOEXEC) != 0) {
            close(lifeline[0]);
            close(lifeline[1]);
            return;
        }
        const pid_t parent = getpid();
        watcher_ = fork();
        if (watcher_ == 0) {
            // No PR_SET_PDEATHSIG here: the watcher must outlive the test to end the program.
            if (getppid() != parent) _exit(127);
            // Only what this program needs stays open: a lifeline of another watcher held
            // here would keep that one's program alive past the test.
            const int keep[] = {lifeline[0], pidPipe[1], outFd};
            int moved[3];
            for (int i = 0; i < 3; ++i)
                moved[i] = keep[i] < 0 ? -1 : fcntl(keep[i], F_DUPFD_CLOEXEC, 1000);
            close_range(3, 999, 0);
            Watch(moved[0], moved[1], moved[2], argv, envp, errPath);
        }
        close(lifeline[0]);
        close(pidPipe[1]);
        lifeline_ = lifeline[1];
        if (watcher_ > 0) {
            pollfd p{pidPipe[0], POLLIN, 0};
            pid_t child = -1;
            if (poll(&p, 1, 5000) > 0 && read(pidPipe[0], &child, sizeof child) == sizeof child)
                pid_ = child;
        }
        close(pidPipe[0]);
    }
    ~Process() { Stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running() {
        if (watcher_ <= 0) return false;
        int status = 0;
        if (waitpid(watcher_, &status, WNOHANG) == watcher_) {
            Ended(status);
            return false;
        }
        return true;
    }
    // Ends the program (and the processes it started in its group) and waits for it: closing
    // the lifeline tells the watcher, which ends the group with SIGTERM, then SIGKILL.
    void Stop() {
        if (lifeline_ >= 0) close(lifeline_);
        lifeline_ = -1;
        if (watcher_ <= 0) return;
        if (!WaitFor([&] { return !Running(); }, 6s)) {
            if (pid_ > 0) kill(-pid_, SIGKILL);
            kill(watcher_, SIGKILL);
            waitpid(watcher_, nullptr, 0);
            watcher_ = -1;
        }
    }
    // Waits, at most the limit, for the program to end by itself; its exit status, or -1 (and
    // then it is ended).
    int Wait(std::chrono::milliseconds limit = 60s) {
        if (!WaitFor([&] { return !Running(); }, limit)) {
            Stop();
            return -1;
        }
        return status_;
    }

private:
    [[noreturn]] static void Watch(int lifeline, int pidPipe, int outFd, std::vector<char*>& argv,
                                   std::vector<char*>& envp, const std::string& errPath) {
        const pid_t child = fork();
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // with the watcher, unless the uid changes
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
        if (child < 0) _exit(127);
        setpgid(child, child);  // before the test may signal the group
        if (write(pidPipe, &child, sizeof child) != sizeof child) kill(-child, SIGKILL);
        close(pidPipe);
        if (outFd >= 0) close(outFd);
        int status = 0;
        for (;;) {
            if (waitpid(child, &status, WNOHANG) == child) {
                kill(-child, SIGKILL);  // what it left behind in its group
                _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
            }
            pollfd p{lifeline, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) break;  // the test closed it or has ended
        }
        kill(-child, SIGTERM);
        for (int i = 0; i < 150 && waitpid(child, &status, WNOHANG) != child; ++i) usleep(20000);
        kill(-child, SIGKILL);
        waitpid(child, &status, 0);
        _exit(128);
    }

    void Ended(int status) {
        status_ = WIFEXITED(status) && WEXITSTATUS(status) < 128 ? WEXITSTATUS(status) : -1;
        watcher_ = -1;
    }

    pid_t watcher_ = -1, pid_ = -1;
    int lifeline_ = -1;
    int status_ = -1;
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

// Sets the test program's own environment, so that the interpreter inside it reaches the
// compositor.
inline void UseEnvironment(const std::map<std::string, std::string>& env) {
    for (const auto& [name, value] : env)
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace compositor_testing
