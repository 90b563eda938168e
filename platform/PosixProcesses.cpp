// Program start for SHELL: the command line is split into a program and its arguments (see
// PosixCommandLine.h) and the program is started directly, without a shell and without
// waiting. The window style codes of SHELL have no counterpart on X11 and are ignored.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/PosixCommandLine.h"
#include "platform/PosixSystem.h"
#include "text/CodePage.h"

extern char** environ;

namespace platform {
namespace {

// Programs started so far that have not ended yet. Nobody waits for them; those that have
// ended are collected at the next start so that they do not linger as zombies.
std::vector<pid_t>& StartedPrograms() {
    static std::vector<pid_t> started;
    return started;
}

void CollectEndedPrograms() {
    std::erase_if(StartedPrograms(),
                  [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

std::optional<std::int64_t> PosixSystem::StartProgram(std::string_view commandLine, int) {
    // A NUL would end the program's name or an argument early: another program would start.
    if (!IsUsablePath(commandLine)) return std::nullopt;
    const std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty() || words[0].empty()) return std::nullopt;

    // The program may be written with "\" like any path; its arguments are passed as written.
    std::vector<std::string> args;
    args.push_back(NativePath(words[0]));
    for (std::size_t i = 1; i < words.size(); ++i) args.push_back(text::Cp1251ToUtf8(words[i]));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // A program of its own process group: Ctrl+C in the interpreter's terminal is not meant
    // for it, and it keeps running when a script is stopped.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    CollectEndedPrograms();
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return std::nullopt;
    StartedPrograms().push_back(pid);
    return pid;
}

}  // namespace platform
