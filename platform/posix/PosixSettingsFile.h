// SPDX-License-Identifier: Apache-2.0
// The configuration files on disk, which other processes (other scripts, the window, earlier
// versions of the interpreter) read and write at the same time.
//
// Each file's settings are kept in memory between calls, for as long as the file on disk is
// the one they were read from: same inode, size, modification and change times. The file stays
// open meanwhile, so that its inode number cannot pass to another file; any change through a
// new file renamed into place, and any change in place that alters the size or a time, is seen
// at the next call. (A change in place within the same clock tick that keeps the size can go
// unseen; editors and the interpreter itself always change the times.)
#pragma once

#include <functional>
#include <string>

#include "platform/posix/PosixIniFormat.h"

namespace platform {

// Calls `read` with the settings of the file at `path` (none when it does not exist). False
// when the file exists but cannot be read, or is no regular file.
bool ReadSettingsFile(const std::string& path,
                      const std::function<void(const ini::Document&)>& read);

// Creates the missing folders of `path` (mode 0700), takes the file's lock, reads the file
// again if it changed, and calls `change` with its settings. When `change` returns true (it
// changed something), the file is replaced by one with the changed settings, mode 0600. False
// when the folder, the lock or the new file cannot be had; the file and what later calls read
// then hold the settings as they were before.
bool ChangeSettingsFile(const std::string& path, const std::function<bool(ini::Document&)>& change);

}  // namespace platform
