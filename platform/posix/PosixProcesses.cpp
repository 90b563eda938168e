// SPDX-License-Identifier: Apache-2.0
// Program start for SHELL: the command line is split into a program and its arguments (see
// PosixCommandLine.h) and the program is started directly, without a shell and without
// waiting, detached from the interpreter's session and standard streams. The window style codes of
// SHELL have no counterpart on X11 and are ignored.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/posix/PosixCommandLine.h"
#include "platform/posix/PosixSystem.h"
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

    // Started as a desktop launcher starts a program: in a session of its own, so that Ctrl+C
    // in the interpreter's terminal is not meant for it and it keeps running when a script is
    // stopped; with its standard streams on /dev/null, so that it holds neither the runner's
    // pipe (`orsel-run x.osl | grep y` ends when the script does) nor its terminal; and with
    // the signals the interpreter ignores or catches back at their defaults.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP})
        sigaddset(&defaults, signal);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&streams, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&streams, 3);  // nothing else of the interpreter's

    CollectEndedPrograms();
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], &streams, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return std::nullopt;
    StartedPrograms().push_back(pid);
    return pid;
}

}  // namespace platform
