// SPDX-License-Identifier: Apache-2.0
// A file that takes the place of another only once it is complete: whole-file writes, COPY and
// NAME across file systems write into it and move it into place, so that a crash or a full
// disk leaves the old file (or none) and never a partial one.
//
// Where the file system allows it the file has no name while it is written (O_TMPFILE): a
// process killed meanwhile leaves nothing behind. Elsewhere it is a hidden file beside the
// target, ".orsel-tmp-PID-XXXXXX", locked by its writer for as long as it is written (an
// unnamed file is named so too, for the moment between linking it and renaming it into
// place). The first replacement a system object makes in a folder removes the temporaries
// there whose writer is gone.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>

namespace platform {

// The folders whose stale temporaries were already removed; one per system object.
using CleanedFolders = std::set<std::string>;

class Replacement {
public:
    // A new file for `target` (a native path) with the permission bits `mode`, in the target's
    // folder; Fd() is below 0 when none could be made.
    Replacement(std::string target, mode_t mode, CleanedFolders& cleaned);
    ~Replacement();  // a replacement not committed is removed
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    int Fd() const { return fd_; }
    // Moves the written file into place, over an existing target or (`noReplace`) only where
    // none exists. False when that failed: the target is as it was.
    bool Commit(bool noReplace = false);

private:
    bool LinkAs(const std::string& name);

    std::string target_;
    std::string folder_;
    std::string named_;  // the temporary's name, when it has one
    int fd_ = -1;
};

// Removes the temporaries of dead writers in `folder` (native path).
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace platform
