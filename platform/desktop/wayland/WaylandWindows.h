// SPDX-License-Identifier: Apache-2.0
// Window activation on Wayland compositors. Each call opens a connection of its own, lists
// the windows, asks for one to be activated, waits until the compositor reports it active and
// disconnects: an idle process keeps no window list that the compositor would have to feed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Desktop.h"

namespace platform {

// How long a compositor may take to report an activation.
inline constexpr int kActivationLimitMs = 2000;

// The window to take among titles listed oldest first: the first exact title, else the first
// that begins with the text; nothing for the empty text.
std::optional<std::size_t> ChooseByTitle(const std::vector<std::string>& titles,
                                         std::string_view title);

// wlroots compositors: zwlr_foreign_toplevel_manager_v1. Title only: the protocol carries no
// process id.
DesktopOutcome WlrActivateByTitle(std::string_view title);

// Whether the compositor reports a window active (it has the keyboard focus); nothing when
// the list cannot be had.
std::optional<bool> WlrSomeWindowActivated();
std::optional<bool> PlasmaSomeWindowActive();

// KWin: org_kde_plasma_window_management, by title or by process id.
DesktopOutcome PlasmaActivateByTitle(std::string_view title);
DesktopOutcome PlasmaActivateByProcess(std::int64_t pid);

}  // namespace platform
