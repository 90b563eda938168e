// SPDX-License-Identifier: Apache-2.0
// The lock file that keeps two writers of a configuration file apart: "<file>.lock" beside it,
// in the protocol of Qt's QLockFile, which earlier versions of the interpreter took through
// QSettings. Both sides create the lock file with O_EXCL and hold flock(2) on it while they
// write, so an old and a new version sharing the file exclude each other.
//
// A lock file that nobody holds flock on was left by a writer that died (or is just closing
// it): one that is empty or names a process that no longer runs is removed at once, one that
// names a running process (its number may have been reused) once the wait has run out and it
// has been seen unheld for half the wait. A lock that a running writer holds is waited for, at
// most kLockWait; then the lock is not taken. A writer holds it for a few milliseconds (one
// read and one write of a small file), so the wait is far above what even a queue of writers
// on a loaded machine takes in turn: a save into a healthy file does not fail because others
// are saving.
#pragma once

#include <chrono>
#include <string>

struct stat;

namespace platform {

inline constexpr std::chrono::milliseconds kLockWait{10000};

class LockFile {
public:
    // Takes the lock of `file`. Held() tells whether it was taken.
    explicit LockFile(std::string file);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    enum class Verdict { Retry, Busy, Failed };
    bool TryCreate();
    Verdict InspectExisting(std::chrono::steady_clock::time_point deadline);
    // When this process first saw the lock file `st` describes without a holder.
    std::chrono::steady_clock::time_point UnheldSince(const struct stat& st);

    // A lock file told apart from a later one that reuses its inode by its creation time.
    struct Identity {
        unsigned long long device = 0, inode = 0;
        long long seconds = 0, nanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };

    std::string path_;
    int fd_ = -1;
    Identity unheld_;
    std::chrono::steady_clock::time_point unheldSince_;
};

}  // namespace platform
