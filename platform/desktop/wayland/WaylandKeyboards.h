// SPDX-License-Identifier: Apache-2.0
// The two ways to type on Wayland: the virtual keyboard of wlroots compositors, with a keymap
// it makes for the keys it types, and KWin's fake input, which presses keys of KWin's own
// keymap and so types only what the user's layouts hold.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/desktop/wayland/WaylandKeys.h"

namespace platform {

class WaylandConnection;

class WaylandKeyboard {
public:
    virtual ~WaylandKeyboard() = default;
    virtual DesktopOutcome Type(const std::vector<Keystroke>& strokes) = 0;
};

// zwp_virtual_keyboard_manager_v1 on the connection; nullptr when it is not offered. The
// connection and the keyboard are kept for the life of the object: a keyboard that is new to
// the seat loses keys that come too soon.
std::unique_ptr<WaylandKeyboard> OpenVirtualKeyboard(WaylandConnection& connection);

// org_kde_kwin_fake_input (version 4, with keyboard_key) on the connection, and the
// compositor's keymap from wl_keyboard; nullptr when it is not offered.
std::unique_ptr<WaylandKeyboard> OpenKwinFakeKeyboard(WaylandConnection& connection);

}  // namespace platform
