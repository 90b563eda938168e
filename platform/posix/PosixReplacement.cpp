// SPDX-License-Identifier: Apache-2.0
#include "platform/posix/PosixReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace platform {
namespace {

constexpr std::string_view kPrefix = ".orsel-tmp-";

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A fresh temporary name in `folder` for this process.
std::string TemporaryName(const std::string& folder) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string name = folder + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 8; ++i) name += kLetters[device() % (sizeof kLetters - 1)];
    return name;
}

// The writer's pid in a temporary's name, 0 when the name is not one of ours.
pid_t WriterOf(std::string_view name) {
    if (!name.starts_with(kPrefix)) return 0;
    name.remove_prefix(kPrefix.size());
    pid_t pid = 0;
    std::size_t i = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 10000000; ++i)
        pid = pid * 10 + (name[i] - '0');
    return i > 0 && i < name.size() && name[i] == '-' ? pid : 0;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = WriterOf(entry->d_name);
        if (writer <= 0 || writer == ::getpid()) continue;
        // Its writer is gone (no such process) and holds no lock on it (a writer in another
        // pid namespace would still hold it).
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        const int fd = ::openat(dirFd, entry->d_name,
                                O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

Replacement::Replacement(std::string target, mode_t mode, CleanedFolders& cleaned)
    : target_(std::move(target)), folder_(FolderOf(target_)) {
    if (cleaned.insert(folder_).second) RemoveStaleTemporaries(folder_);
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // A file system without unnamed files: a named one.
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        named_ = TemporaryName(folder_);
        fd_ = ::open(named_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) named_.clear();
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) return;
    // Held until the file is closed: a named temporary of a live writer is never removed.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    if (::fchmod(fd_, mode & 07777) != 0) {
        ::close(fd_);
        fd_ = -1;
        if (!named_.empty()) ::unlink(named_.c_str());
        named_.clear();
    }
}

Replacement::~Replacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!named_.empty()) ::unlink(named_.c_str());
}

// Gives the unnamed file the name `name`; false when that name exists or linking failed.
bool Replacement::LinkAs(const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool Replacement::Commit(bool noReplace) {
    // No fsync: the file is whole for every process once written, which is what a crash of
    // the writer needs; ext4 and btrfs write the data of a file renamed over another first.
    if (fd_ < 0) return false;
    if (named_.empty()) {
        // Unnamed: linked straight to the target where none may exist (which is then also
        // atomic), else to a temporary name renamed over the target.
        if (noReplace) return LinkAs(target_);
        for (int attempt = 0; attempt < 8 && named_.empty(); ++attempt) {
            std::string name = TemporaryName(folder_);
            if (LinkAs(name))
                named_ = std::move(name);
            else if (errno != EEXIST)
                return false;
        }
        if (named_.empty()) return false;
    }
    if (!noReplace) {
        if (::rename(named_.c_str(), target_.c_str()) != 0) return false;  // removed when dropped
        named_.clear();
        return true;
    }
    if (::renameat2(AT_FDCWD, named_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
        named_.clear();
        return true;
    }
    // A file system without the no-replace flag: a hard link fails where a file exists (the
    // temporary's own name is removed when the replacement is dropped).
    return (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) &&
           ::link(named_.c_str(), target_.c_str()) == 0;
}

}  // namespace platform
