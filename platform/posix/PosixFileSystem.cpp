// SPDX-License-Identifier: Apache-2.0
// Directories, renaming, copying, deleting by pattern, attributes, dates and lengths on a
// POSIX file system. The attribute bits of the language map to what such a system keeps:
// read-only is the owner's write permission, hidden a leading dot of the name, directory the
// file type; system, volume and archive bits do not exist (read as 0, ignored when set).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>

#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixDataFile.h"
#include "platform/posix/PosixReplacement.h"
#include "platform/posix/PosixSystem.h"
#include "text/CodePage.h"

namespace platform {
namespace {

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// A path the system can be given: a NUL inside the script's text would silently cut the name
// short and name another file, so such a path names nothing.
std::optional<std::string> SystemPath(std::string_view path) {
    if (!IsUsablePath(path)) return std::nullopt;
    return NativePath(path);
}

bool IsDotEntry(std::string_view name) {
    return name == "." || name == "..";
}

// The last component of a native path, trailing "/" ignored.
std::string_view LastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int AttributesOf(const struct stat& st, std::string_view name) {
    int attributes = 0;
    if (!(st.st_mode & S_IWUSR)) attributes |= kReadOnly;
    if (name.starts_with('.') && !IsDotEntry(name)) attributes |= kHidden;
    if (S_ISDIR(st.st_mode)) attributes |= kDirectory;
    return attributes;
}

// "*" any run of characters, "?" any one character, everything else itself (case-sensitive,
// as the file names are); a "*" or "?" in a name is a character like any other. Both texts are
// code page 1251, one byte a character. The C library's fnmatch is not used: it also reads "["
// and "\\" as wildcards, and multibyte characters by the process locale.
//
// The last "*" met takes one character more each time the rest fails to match: what the
// earlier stars took never needs to change, so the match takes at most mask × name steps.
bool WildcardMatch(std::string_view mask, std::string_view name) {
    std::size_t m = 0, n = 0;
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++m, ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

// A trailing ".*" also matches names without an extension ("*.*" matches every name, "a.*"
// also "a").
bool MatchesMask(std::string_view mask, std::string_view name) {
    if (WildcardMatch(mask, name)) return true;
    return mask.ends_with(".*") && WildcardMatch(mask.substr(0, mask.size() - 2), name);
}

// One entry of a directory that matched a pattern.
struct Match {
    std::string nativePath;  // for the system: the directory and the name as the system has it
    std::string name;        // for the script: code page 1251
    struct stat st;
};

// Calls `visit` for every entry of the pattern's directory whose name matches its last
// component and whose hidden and directory bits are all allowed by `allowed`. An empty last
// component matches every name. False when the directory cannot be read.
bool ForEachMatch(std::string_view pattern, int allowed,
                  const std::function<void(const Match&)>& visit) {
    if (!IsUsablePath(pattern)) return false;
    std::string script(pattern);
    std::replace(script.begin(), script.end(), '\\', '/');
    const auto slash = script.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : script.substr(0, slash);
    const std::string mask = slash == std::string::npos ? script : script.substr(slash + 1);
    const std::string nativeFolder = NativePath(folder);

    DIR* dir = ::opendir(nativeFolder.c_str());
    if (!dir) return false;
    const int dirFd = ::dirfd(dir);
    const int excluded = (kHidden | kDirectory) & ~allowed;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string native = entry->d_name;
        const std::string name = text::FromUtf8OrCp1251(native);
        if (!mask.empty() && !MatchesMask(mask, name)) continue;
        struct stat st {};
        // A link counts as what it points to; a dangling one as a file of its own.
        if (::fstatat(dirFd, native.c_str(), &st, 0) != 0 &&
            ::fstatat(dirFd, native.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile
        if (AttributesOf(st, name) & excluded) continue;
        visit({slash == std::string::npos ? native : nativeFolder + "/" + native, name, st});
    }
    ::closedir(dir);
    return true;
}

bool StatPath(std::string_view path, struct stat& st) {
    const auto native = SystemPath(path);
    return native && ::stat(native->c_str(), &st) == 0;
}

// Copies everything from one open file to another.
bool CopyContents(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += put;
        }
    }
}

// Moves `from` to `to` unless `to` exists; false (and nothing moved) when it does.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without the no-replace flag: check first (not proof against a race).
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Copies a regular file to `to` with the source's permissions. `exclusive` refuses an
// existing destination (and keeps the date of the last change, as a move does); otherwise it
// is replaced unless it is read-only. The copy is made in a replacement file (PosixReplacement.h)
// and moved into place once complete, so that a copy that fails part-way (a full disk, a
// crash) leaves no partial destination and an existing one as it was.
bool CopyRegularFile(const std::string& from, const std::string& to, bool exclusive,
                     CleanedFolders& cleaned) {
    // Opened without waiting: opening a FIFO would wait for a writer (and reading a device
    // could go on for ever), so only a regular file is read, as every file built-in does.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0) return false;
    struct stat source {};
    if (::fstat(in, &source) != 0 || !S_ISREG(source.st_mode) ||
        ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(in);
        return false;
    }
    struct stat target {};
    if (::stat(to.c_str(), &target) == 0) {
        // Copying a file onto itself would empty it; a read-only destination stays as it is
        // (also for a user whom the system would let write it).
        if (exclusive || (target.st_dev == source.st_dev && target.st_ino == source.st_ino) ||
            !(target.st_mode & S_IWUSR)) {
            ::close(in);
            return false;
        }
    }
    Replacement out(to, source.st_mode, cleaned);
    bool copied = out.Fd() >= 0 && CopyContents(in, out.Fd());
    if (exclusive && copied) {
        const struct timespec times[2] = {source.st_atim, source.st_mtim};
        ::futimens(out.Fd(), times);
    }
    ::close(in);
    return copied && out.Commit(exclusive);
}

// Moves a file to another file system: copy, then remove the original (or the copy, when
// the original cannot be removed).
bool MoveAcrossFileSystems(const std::string& from, const std::string& to,
                           CleanedFolders& cleaned) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (!CopyRegularFile(from, to, true, cleaned)) return false;
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());
    return false;
}

}  // namespace

bool PosixSystem::MakeDirectory(std::string_view path) {
    const auto native = SystemPath(path);
    return native && ::mkdir(native->c_str(), 0777) == 0;
}

bool PosixSystem::RemoveDirectory(std::string_view path) {
    const auto native = SystemPath(path);
    return native && ::rmdir(native->c_str()) == 0;
}

std::optional<std::vector<std::string>> PosixSystem::ListDirectory(std::string_view pattern,
                                                                   int attributes) {
    // The volume label alone was asked for: such a file system has none.
    if (attributes == kVolume) return std::vector<std::string>{};
    std::vector<std::string> names;
    if (!ForEachMatch(pattern, attributes, [&](const Match& m) { names.push_back(m.name); }))
        return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

bool PosixSystem::Rename(std::string_view from, std::string_view to) {
    const auto source = SystemPath(from);
    const auto target = SystemPath(to);
    if (!source || !target) return false;
    if (RenameNoReplace(*source, *target)) return true;
    return errno == EXDEV && MoveAcrossFileSystems(*source, *target, cleanedFolders_);
}

bool PosixSystem::CopyFile(std::string_view from, std::string_view to) {
    const auto source = SystemPath(from);
    const auto target = SystemPath(to);
    return source && target && CopyRegularFile(*source, *target, false, cleanedFolders_);
}

bool PosixSystem::DeleteFiles(std::string_view pattern, const DataFile* open) {
    // The open data file is never deleted from under the script, which would go on writing
    // into a file that no longer exists.
    if (const auto* file = dynamic_cast<const PosixDataFile*>(open)) {
        bool matchesOpen = false;
        if (!ForEachMatch(pattern, 0, [&](const Match& m) { matchesOpen |= file->Is(m.st); }) ||
            matchesOpen)
            return false;
    }
    bool deleted = false;
    // Normal files only; read-only ones are protected and stay.
    ForEachMatch(pattern, 0, [&](const Match& m) {
        if (AttributesOf(m.st, m.name) & kReadOnly) return;
        if (::unlink(m.nativePath.c_str()) == 0) deleted = true;
    });
    return deleted;
}

std::optional<int> PosixSystem::GetAttributes(std::string_view path) {
    struct stat st {};
    if (!StatPath(path, st)) return std::nullopt;
    return AttributesOf(st, LastComponent(*SystemPath(path)));
}

bool PosixSystem::SetAttributes(std::string_view path, int attributes) {
    const auto native = SystemPath(path);
    struct stat st {};
    if (!native || ::stat(native->c_str(), &st) != 0) return false;
    const mode_t permissions = st.st_mode & 07777;
    const mode_t wanted =
        (attributes & kReadOnly) ? permissions & ~kAnyWrite : permissions | S_IWUSR;
    return wanted == permissions || ::chmod(native->c_str(), wanted) == 0;
}

std::optional<std::string> PosixSystem::FileDateTime(std::string_view path) {
    struct stat st {};
    if (!StatPath(path, st)) return std::nullopt;
    std::tm local{};
    if (!localtime_r(&st.st_mtime, &local)) return std::nullopt;
    return LocaleDate(local) + " " + LocaleTime(local);
}

std::optional<std::int64_t> PosixSystem::FileLength(std::string_view path) {
    struct stat st {};
    if (!StatPath(path, st) || S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

}  // namespace platform
