// SPDX-License-Identifier: Apache-2.0
// The Wayland backend: for each operation the protocol the compositor offers for it.
//
//   by title    zwlr_foreign_toplevel_manager_v1 (wlroots), org_kde_plasma_window_management (KWin)
//   by process  org_kde_plasma_window_management (KWin), sway's IPC (sway)
//   keystrokes  zwp_virtual_keyboard_manager_v1 (wlroots), org_kde_kwin_fake_input (KWin)
//   all three   Orsel's extension on the session bus (GNOME Shell)
//
// Where the compositor offers nothing for an operation (KWin without the grant, GNOME Shell
// without the extension, process ids on wlroots compositors other than sway) the operation
// cannot be served, and the notice says what is missing and what the user can do.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Desktop.h"

namespace platform {

class GnomeShell;
class WaylandConnection;
class WaylandKeyboard;

class WaylandDesktop : public DesktopBackend {
public:
    // Connects to the compositor named by WAYLAND_DISPLAY; nullptr, with the reason in
    // `whyNot`, when it cannot be reached.
    static std::unique_ptr<WaylandDesktop> Open(std::string& whyNot);
    ~WaylandDesktop() override;

    DesktopOutcome ActivateByTitle(std::string_view title) override;
    DesktopOutcome ActivateByProcess(std::int64_t pid) override;
    DesktopOutcome SendKeys(const std::vector<KeyAction>& steps) override;

private:
    enum class Compositor { Wlroots, Sway, Kwin, Gnome, Other };
    enum class WindowList { None, Wlr, Plasma };

    explicit WaylandDesktop(std::unique_ptr<WaylandConnection> connection);
    DesktopOutcome Missing(std::string_view what) const;
    GnomeShell* Gnome();

    std::unique_ptr<WaylandConnection> connection_;  // kept for the keyboard
    Compositor compositor_ = Compositor::Other;
    WindowList windows_ = WindowList::None;
    std::optional<std::string> swaySocket_;
    std::unique_ptr<WaylandKeyboard> keyboard_;
    std::unique_ptr<GnomeShell> gnome_;
};

}  // namespace platform
