// SPDX-License-Identifier: Apache-2.0
#include "platform/posix/PosixLockFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <random>
#include <string_view>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A lock file without content may be one that its writer has just created and not yet filled.
constexpr auto kFillingTime = 50ms;
// Short, and drawn at random up to the pause: waiters that wake together do not keep meeting
// the lock taken by whoever woke first.
constexpr auto kLongestPause = 8ms;

bool SameFile(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return fstat(fd, &open) == 0 && lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

// What the lock file says of its writer, in QLockFile's layout: process number, program name
// and host name, a line each.
std::string Content() {
    static const std::string program = [] {
        char path[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
        const std::string_view exe(path, n > 0 ? static_cast<std::size_t>(n) : 0);
        return std::string(exe.substr(exe.rfind('/') + 1));
    }();
    static const std::string host = HostName();
    return std::to_string(getpid()) + "\n" + program + "\n" + host + "\n";
}

struct Writer {
    long pid = 0;  // 0 when the file names none
    bool otherHost = false;
};

Writer ReadWriter(int fd) {
    char buffer[512];
    const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
    const std::string_view content(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::size_t firstEnd = content.find('\n');
    if (firstEnd == std::string_view::npos) return {};
    Writer writer;
    for (char c : content.substr(0, firstEnd)) {
        if (c < '0' || c > '9' || writer.pid > 1'000'000'000) return {};
        writer.pid = writer.pid * 10 + (c - '0');
    }
    const std::size_t secondEnd = content.find('\n', firstEnd + 1);
    if (secondEnd != std::string_view::npos) {
        const std::size_t thirdEnd = content.find('\n', secondEnd + 1);
        const std::string_view host = content.substr(secondEnd + 1, thirdEnd - secondEnd - 1);
        writer.otherHost = !host.empty() && host != HostName();
    }
    return writer;
}

bool Runs(long pid) {
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::chrono::nanoseconds Age(const struct stat& st) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto age = std::chrono::seconds(now.tv_sec - st.st_mtim.tv_sec) +
                     std::chrono::nanoseconds(now.tv_nsec - st.st_mtim.tv_nsec);
    return age < age.zero() ? -age : age;
}

long Micros(std::chrono::milliseconds pause) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(pause).count());
}

}  // namespace

LockFile::LockFile(std::string file) : path_(std::move(file) + ".lock") {
    const auto deadline = Clock::now() + kLockWait;
    // Changes of the lock by others each give one more try; this bounds them all the same.
    const auto lastChance = deadline + kLockWait;
    auto pause = 1ms;
    std::minstd_rand random(static_cast<unsigned>(getpid()) ^
                            static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    while (!TryCreate()) {
        if (errno != EEXIST) return;
        const Verdict verdict = InspectExisting(deadline);
        if (verdict == Verdict::Failed) return;
        const auto now = Clock::now();
        if (verdict == Verdict::Retry) {
            if (now > lastChance) return;
            continue;
        }
        if (now >= deadline) return;
        const auto jittered = std::chrono::microseconds(
            std::uniform_int_distribution<long>(100, Micros(pause))(random));
        std::this_thread::sleep_for(std::min<Clock::duration>(jittered, deadline - now));
        pause = std::min<std::chrono::milliseconds>(pause * 2, kLongestPause);
    }
}

LockFile::~LockFile() {
    if (fd_ < 0) return;
    // Removed while still flock'ed, so that nobody takes it for a stale lock in between.
    if (SameFile(fd_, path_)) unlink(path_.c_str());
    close(fd_);
}

bool LockFile::TryCreate() {
    const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // Someone looking at the new file may hold its flock for a moment. If that someone removed
    // it as stale meanwhile, the lock is not ours after all.
    if (flock(fd, LOCK_EX) != 0 || !SameFile(fd, path_)) {
        close(fd);
        errno = EEXIST;
        return false;
    }
    // Only for the other side's staleness rules; the flock is what counts, so a full disk that
    // leaves the file empty does not stop the write.
    const std::string content = Content();
    [[maybe_unused]] const ssize_t written = write(fd, content.data(), content.size());
    fd_ = fd;
    return true;
}

Clock::time_point LockFile::UnheldSince(const struct stat& st) {
    const Identity identity{
        static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
        static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec)};
    if (!(identity == unheld_)) {
        unheld_ = identity;
        unheldSince_ = Clock::now();
    }
    return unheldSince_;
}

LockFile::Verdict LockFile::InspectExisting(Clock::time_point deadline) {
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? Verdict::Retry : Verdict::Busy;
    struct stat st {};
    // An empty lock file may be one whose writer has yet to flock it (QLockFile creates the
    // file first); taking the flock then would leave that writer without one.
    const bool filling = fstat(fd, &st) == 0 && st.st_size == 0 && Age(st) < kFillingTime;
    if (filling || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);  // a writer holds it (or it is no lock file of ours)
        return Verdict::Busy;
    }
    if (!SameFile(fd, path_)) {
        close(fd);
        return Verdict::Retry;
    }
    const Writer writer = ReadWriter(fd);
    // A lock that is empty for longer than it takes to fill one in, holds no number, or whose
    // writer is gone (this process never leaves a lock unheld) is stale at once. One that names
    // a running writer may be in the moment between QLockFile's close and its unlink: it is
    // stale only when the deadline has passed and this very file has been unheld for half the
    // wait (its writer's number was reused), for taking it then would take the lock from under
    // the next writer.
    const bool alive =
        writer.pid != 0 && (writer.otherHost || (writer.pid != getpid() && Runs(writer.pid)));
    const auto since = UnheldSince(st);
    const auto now = Clock::now();
    const bool stale = !alive || (now >= deadline && now - since >= kLockWait / 2);
    if (!stale) {
        close(fd);
        return Verdict::Busy;
    }
    // Removed while this process holds its flock, so no one else removes it at the same time.
    const bool removed = unlink(path_.c_str()) == 0 || errno == ENOENT;
    close(fd);
    return removed ? Verdict::Retry : Verdict::Failed;
}

}  // namespace platform
