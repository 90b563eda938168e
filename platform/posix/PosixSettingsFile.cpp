// SPDX-License-Identifier: Apache-2.0
#include "platform/posix/PosixSettingsFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/posix/PosixLockFile.h"

namespace platform {
namespace {

// Larger files are refused: settings never come near this, a file that big is no settings file.
constexpr off_t kLargestFile = off_t{64} << 20;
// Files whose settings stay in memory; beyond that the least recently used is dropped.
constexpr std::size_t kCachedFiles = 4;
// Replaced files kept open for a few more writes (see Retire).
constexpr std::size_t kRetiredFiles = 8;

struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
};

Identity IdentityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
bool operator==(const Identity& a, const Identity& b) {
    return a.dev == b.dev && a.ino == b.ino && a.size == b.size && a.mtime == b.mtime &&
           a.ctime == b.ctime;
}

struct CachedFile {
    std::string path;
    int pin = -1;  // the file the settings were read from (or written to); -1 when none
    Identity identity;
    ini::Document settings;
    bool tidied = false;  // leftovers of killed writers removed
    std::deque<int> retired;

    void Forget() {
        if (pin >= 0) close(pin);
        pin = -1;
        settings = {};
    }
    // The file a write has just replaced is freed when its last descriptor closes, and freeing
    // it waits for the disk to finish writing it, which the rename has only just started (on
    // ext4, where a file renamed over another is written out at once). Closed a few writes
    // later, that wait is over: a run of SAVEREGs does not wait for the disk at every call.
    void Retire(int fd) {
        retired.push_back(fd);
        if (retired.size() > kRetiredFiles) {
            close(retired.front());
            retired.pop_front();
        }
    }
};

class Cache {
public:
    std::mutex mutex;

    CachedFile& Entry(const std::string& path) {
        auto it = std::find_if(files_.begin(), files_.end(),
                               [&](const auto& f) { return f->path == path; });
        if (it == files_.end()) {
            if (files_.size() == kCachedFiles) {
                files_.front()->Forget();
                files_.erase(files_.begin());
            }
            files_.push_back(std::make_unique<CachedFile>());
            files_.back()->path = path;
            return *files_.back();
        }
        std::rotate(it, it + 1, files_.end());  // the most recently used goes last
        return *files_.back();
    }

private:
    std::vector<std::unique_ptr<CachedFile>> files_;
};

Cache& TheCache() {
    static Cache* cache = new Cache;  // never destroyed: calls may come late in the exit
    return *cache;
}

bool Runs(long pid) {
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool ReadAll(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (static_cast<off_t>(text.size()) > kLargestFile) return false;
    }
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Whether an error of opening the file means that there is none (no settings yet).
bool Absent(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// Reads the file afresh. A file that changes while it is read (an edit in place) is read again.
bool Reread(CachedFile& file) {
    file.Forget();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return Absent(errno);
        struct stat before {
        }, after{};
        std::string text;
        const bool read = fstat(fd, &before) == 0 && S_ISREG(before.st_mode) &&
                          before.st_size <= kLargestFile && ReadAll(fd, text) &&
                          fstat(fd, &after) == 0;
        if (!read) {
            close(fd);
            return false;
        }
        if (IdentityOf(before) == IdentityOf(after)) {
            file.settings = ini::Document::Parse(text);
            file.pin = fd;
            file.identity = IdentityOf(after);
            return true;
        }
        close(fd);
    }
    return false;
}

// Brings the settings in memory up to the file on disk; false when the file cannot be read.
bool Load(CachedFile& file) {
    struct stat st {};
    if (stat(file.path.c_str(), &st) != 0) {
        file.Forget();
        return Absent(errno);
    }
    if (file.pin >= 0 && file.identity == IdentityOf(st)) return true;
    return Reread(file);
}

std::string Folder(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}
std::string BaseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The new file of a change, named after the process that writes it: "settings.ini.<pid>.tmp".
std::string NewFileName(const std::string& path) {
    return path + "." + std::to_string(getpid()) + ".tmp";
}

// Removes the new files of writers that were killed before they renamed them. Only the holder
// of the lock writes one, so the others belong to processes that no longer run.
void RemoveLeftovers(const std::string& path) {
    DIR* dir = opendir(Folder(path).c_str());
    if (!dir) return;
    const std::string prefix = BaseName(path) + ".";
    const std::string_view suffix = ".tmp";
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || !name.ends_with(suffix)) continue;
        const std::string_view digits =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const long pid = std::stol(std::string(digits));
        if (pid != getpid() && !Runs(pid)) unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// Whether the file system of `fd` writes a file's data before a rename over another file.
bool WrittenBeforeRenames(int fd) {
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0) return false;
    switch (fs.f_type) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3, which share it
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
            return true;
        default:
            return false;
    }
}

// Replaces the file with the settings in memory: a new file in the same folder, renamed over
// the old one (or over a symbolic link in its place, which the rename replaces: the link's
// target is never written).
//
// Durability: a process killed at any moment (kill -9, a crash) leaves the old file or the new
// one whole without any sync, since the kernel has the data either way. A sync adds safety
// against a power cut or a kernel crash, and only on file systems that may store the rename
// before the data: ext4 (with its default options) and btrfs write the data of a file renamed
// over another before the rename itself, and tmpfs keeps nothing across a power cut, so there
// the new file is not synced; elsewhere (XFS, network file systems) it is, once a write.
// The version before synced twice a write everywhere: several milliseconds a SAVEREG.
bool Write(CachedFile& file) {
    const std::string text = file.settings.Text();
    const std::string newFile = NewFileName(file.path);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    int fd = open(newFile.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST && unlink(newFile.c_str()) == 0)  // left by a killed process
        fd = open(newFile.c_str(), flags, 0600);
    if (fd < 0) return false;
    const bool ordered = WrittenBeforeRenames(fd);
    bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, text) && (ordered || fdatasync(fd) == 0);
    // A second descriptor keeps the new file open for the cache; closing the first one is
    // where a network file system reports a failed write.
    const int pin = ok ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    ok = close(fd) == 0 && ok && pin >= 0 && rename(newFile.c_str(), file.path.c_str()) == 0;
    struct stat st {};
    if (!ok || fstat(pin, &st) != 0) {
        unlink(newFile.c_str());
        if (pin >= 0) close(pin);
        return false;
    }
    // (On a network file system an open replaced file shows as a ".nfs" file: closed at once.)
    if (file.pin >= 0 && ordered)
        file.Retire(file.pin);
    else if (file.pin >= 0)
        close(file.pin);
    file.pin = pin;
    file.identity = IdentityOf(st);
    return true;
}

// Creates the missing folders of an absolute path, each private to the user.
bool MakeFolders(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool ReadSettingsFile(const std::string& path,
                      const std::function<void(const ini::Document&)>& read) {
    Cache& cache = TheCache();
    const std::lock_guard guard(cache.mutex);
    CachedFile& file = cache.Entry(path);
    if (!Load(file)) return false;
    read(file.settings);
    return true;
}

bool ChangeSettingsFile(const std::string& path,
                        const std::function<bool(ini::Document&)>& change) {
    if (path.empty() || path[0] != '/' || !MakeFolders(Folder(path))) return false;
    Cache& cache = TheCache();
    const std::lock_guard guard(cache.mutex);
    const LockFile lock(path);
    if (!lock.Held()) return false;
    CachedFile& file = cache.Entry(path);
    if (!file.tidied) {
        RemoveLeftovers(path);
        file.tidied = true;
    }
    if (!Load(file)) return false;
    if (!change(file.settings)) return true;
    if (Write(file)) return true;
    // The settings in memory hold the change that did not reach the disk: read the file again.
    file.Forget();
    return false;
}

}  // namespace platform
