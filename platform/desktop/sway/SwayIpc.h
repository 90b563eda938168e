// SPDX-License-Identifier: Apache-2.0
// ACTIVE by process id on sway, through sway's IPC socket: no Wayland protocol tells which
// process a window belongs to, but sway's window tree does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Desktop.h"

namespace platform {

// The IPC socket of the sway that runs this session: $SWAYSOCK, else the one socket of this
// user in $XDG_RUNTIME_DIR (sway-ipc.UID.PID.sock) whose sway still runs.
std::optional<std::string> SwaySocketPath();

// Focuses the oldest window of the process and waits until sway reports it focused.
DesktopOutcome SwayActivateByProcess(const std::string& socketPath, std::int64_t pid);

}  // namespace platform
