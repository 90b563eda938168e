// SPDX-License-Identifier: Apache-2.0
// Whole files, streams and the program's own folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "platform/posix/PosixDataFile.h"
#include "platform/posix/PosixSystem.h"
#include "text/CodePage.h"

namespace platform {

std::string NativePath(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return text::Cp1251ToUtf8(p);
}

PosixSystem::PosixSystem() : random_(std::random_device{}()) {}

std::optional<std::string> PosixSystem::ReadWholeFile(std::string_view path) {
    if (!IsUsablePath(path)) return std::nullopt;
    // Without waiting: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> content;
    struct stat st {};
    // A device or a FIFO has no end a script could wait for; a folder no content.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_size) <= kTextLimit) {
        content.emplace();
        content->reserve(static_cast<std::size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) break;
            // A read error, or a file that grew beyond the limit meanwhile.
            if (n < 0 || content->size() + static_cast<std::size_t>(n) > kTextLimit) {
                content.reset();
                break;
            }
            content->append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!content && static_cast<std::uint64_t>(st.st_size) > kTextLimit) errno = EFBIG;
    return content;
}

namespace {

// Writes all of `content` to `fd`.
bool WriteAll(int fd, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes into what is not a regular file (a device such as /dev/null, a FIFO with a reader)
// as it stands. Opening never waits: a FIFO without a reader fails at once.
bool WriteInPlace(const std::string& native, std::string_view content) {
    const int fd = ::open(native.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool written = WriteAll(fd, content);
    return ::close(fd) == 0 && written;
}

// The permission bits a new file gets: 0666 less the process's umask (read where it can be
// without changing it).
mode_t NewFileMode() {
    mode_t mask = 022;
    if (const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC); fd >= 0) {
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf - 1);
        ::close(fd);
        if (n > 0) {
            const std::string_view status(buf, static_cast<std::size_t>(n));
            const auto at = status.find("Umask:\t");
            if (at != std::string_view::npos)
                mask = static_cast<mode_t>(std::strtoul(buf + at + 7, nullptr, 8));
        }
    }
    return 0666 & ~mask;
}

}  // namespace

bool PosixSystem::WriteWholeFile(std::string_view path, std::string_view content) {
    if (!IsUsablePath(path)) return false;
    std::string native = NativePath(path);
    struct stat st {};
    mode_t mode = 0;
    if (::lstat(native.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Written where the link points, and the link stays.
            char* resolved = ::realpath(native.c_str(), nullptr);
            if (!resolved) return WriteInPlace(native, content);  // a dangling link
            native = resolved;
            std::free(resolved);
            if (::stat(native.c_str(), &st) != 0) return false;
        }
        if (!S_ISREG(st.st_mode)) return WriteInPlace(native, content);
        // A file the writer may not change stays as it is, as it would for a write in place.
        if (::access(native.c_str(), W_OK) != 0) return false;
        mode = st.st_mode & 07777;
    } else {
        mode = NewFileMode();
    }
    // A new file moved into place once whole: a crash or a full disk leaves the old file.
    Replacement file(native, mode, cleanedFolders_);
    return file.Fd() >= 0 && WriteAll(file.Fd(), content) && file.Commit();
}

std::unique_ptr<DataFile> PosixSystem::OpenDataFile(std::string_view path, DataFileMode mode) {
    if (!IsUsablePath(path)) return nullptr;
    return PosixDataFile::Open(NativePath(path), mode);
}

bool PosixSystem::FileExists(std::string_view path) {
    if (!IsUsablePath(path)) return false;
    struct stat st {};
    return ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {

// A change this long ago or longer shows in the times of any later change: no file system
// keeps them coarser (FAT keeps two seconds).
constexpr std::int64_t kSettledNanoseconds = std::int64_t{3} * 1000 * 1000 * 1000;

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000 * 1000 * 1000 + time.tv_nsec;
}

}  // namespace

std::optional<FileStamp> PosixSystem::SettledStamp(std::string_view path) {
    if (!IsUsablePath(path)) return std::nullopt;
    struct stat st {};
    timespec now{};
    if (::stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return std::nullopt;
    const FileStamp stamp{
        static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::uint64_t>(st.st_size), Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
    const std::int64_t settled = Nanoseconds(now) - kSettledNanoseconds;
    if (stamp.Modified >= settled || stamp.Changed >= settled) return std::nullopt;
    return stamp;
}

std::string PosixSystem::ProgramDirectory() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return CurrentDirectory();
    std::string exe(buf, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    exe = slash == 0 ? std::string() : exe.substr(0, slash);
    return text::FromUtf8OrCp1251(exe);
}

// $XDG_DATA_HOME/orsel/modules (~/.local/share by default), each of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share by default), and the share folder beside the installed program.
std::vector<std::string> PosixSystem::ModuleFolders() {
    std::vector<std::string> folders;
    auto add = [&](const std::string& dataDir) {
        if (dataDir.empty() || dataDir[0] != '/') return;  // relative entries are ignored
        const std::string folder = text::FromUtf8OrCp1251(dataDir + "/orsel/modules");
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome)
        add(dataHome);
    else if (home && *home)
        add(std::string(home) + "/.local/share");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        add(dirs.substr(start, colon - start));
        start = colon + 1;
    }
    const std::string program = text::Cp1251ToUtf8(ProgramDirectory());
    const auto slash = program.rfind('/');
    if (slash != std::string::npos) add(program.substr(0, slash) + "/share");
    return folders;
}

std::string PosixSystem::CurrentDirectory() {
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return ".";
    std::string dir(buf);
    if (dir == "/") return {};
    return text::FromUtf8OrCp1251(dir);
}

double PosixSystem::Random() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

}  // namespace platform
