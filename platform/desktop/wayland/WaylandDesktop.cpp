// SPDX-License-Identifier: Apache-2.0
#include "platform/desktop/wayland/WaylandDesktop.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/desktop/gnome/GnomeShell.h"
#include "platform/desktop/sway/SwayIpc.h"
#include "platform/desktop/wayland/WaylandConnection.h"
#include "platform/desktop/wayland/WaylandKeyboards.h"
#include "platform/desktop/wayland/WaylandWindows.h"

namespace platform {
namespace {

constexpr std::string_view kKdeGrant =
    "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management";

std::string ThisProgram() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "this program";
}

// Globals that tell the compositors apart: some of KWin's own (it offers a few wlroots
// protocols as well, and sway a few KDE ones), GNOME Shell's, and wlroots' own.
constexpr std::array kKwinGlobals = {"org_kde_plasma_shell", "org_kde_kwin_shadow_manager",
                                     "kde_output_device_v2",
                                     "org_kde_plasma_virtual_desktop_management"};
constexpr std::array kGnomeGlobals = {"gtk_shell1"};
constexpr std::array kWlrootsGlobals = {"zwlr_foreign_toplevel_manager_v1",
                                        "zwlr_screencopy_manager_v1", "zwlr_output_manager_v1",
                                        "zwp_virtual_keyboard_manager_v1"};

template <std::size_t N>
bool OffersAny(const WaylandConnection& connection, const std::array<const char*, N>& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* name) { return connection.Offers(name); });
}

}  // namespace

std::unique_ptr<WaylandDesktop> WaylandDesktop::Open(std::string& whyNot) {
    auto connection = WaylandConnection::Open(whyNot);
    if (!connection) return nullptr;
    return std::unique_ptr<WaylandDesktop>(new WaylandDesktop(std::move(connection)));
}

WaylandDesktop::WaylandDesktop(std::unique_ptr<WaylandConnection> connection)
    : connection_(std::move(connection)) {
    const WaylandConnection& c = *connection_;
    if (c.Offers("zwlr_foreign_toplevel_manager_v1"))
        windows_ = WindowList::Wlr;
    else if (c.Offers("org_kde_plasma_window_management"))
        windows_ = WindowList::Plasma;

    if (OffersAny(c, kKwinGlobals)) {
        compositor_ = Compositor::Kwin;
    } else if (OffersAny(c, kGnomeGlobals)) {
        compositor_ = Compositor::Gnome;
    } else if (OffersAny(c, kWlrootsGlobals)) {
        swaySocket_ = SwaySocketPath();
        compositor_ = swaySocket_ ? Compositor::Sway : Compositor::Wlroots;
    }
}

WaylandDesktop::~WaylandDesktop() = default;

DesktopOutcome WaylandDesktop::Missing(std::string_view what) const {
    const std::string it(what);
    switch (compositor_) {
        // One notice for all three operations: the remedy is the same.
        case Compositor::Kwin:
            return DesktopOutcome::CannotServe(
                "ACTIVE and KEY need KDE Plasma's permission: KWin gives its window list and "
                "keyboard only to programs named (by absolute path) in the Exec line of an "
                "installed desktop file that carries " +
                std::string(kKdeGrant) +
                ". Orsel's packages install such files for orsel and orsel-run; for " +
                ThisProgram() + " add one to ~/.local/share/applications.");
        case Compositor::Gnome:
            return DesktopOutcome::CannotServe(GnomeShell::MissingNotice());
        case Compositor::Wlroots:
        case Compositor::Sway:
            return DesktopOutcome::CannotServe(
                it +
                " is not possible on this wlroots compositor: it offers no protocol for "
                "it (zwlr_foreign_toplevel_manager_v1 for windows, "
                "zwp_virtual_keyboard_manager_v1 for keys).");
        case Compositor::Other:
            break;
    }
    return DesktopOutcome::CannotServe(
        it +
        " is not possible on this Wayland compositor: it offers neither the wlroots "
        "protocols for it (zwlr_foreign_toplevel_manager_v1, "
        "zwp_virtual_keyboard_manager_v1) nor KDE's (org_kde_plasma_window_management, "
        "org_kde_kwin_fake_input).");
}

// GNOME Shell's extension, on the session bus; nullptr elsewhere and without a session bus.
GnomeShell* WaylandDesktop::Gnome() {
    if (compositor_ != Compositor::Gnome) return nullptr;
    if (!gnome_) gnome_ = GnomeShell::Connect();
    return gnome_.get();
}

DesktopOutcome WaylandDesktop::ActivateByTitle(std::string_view title) {
    if (GnomeShell* gnome = Gnome()) return gnome->ActivateByTitle(title);
    switch (windows_) {
        case WindowList::Wlr:
            return WlrActivateByTitle(title);
        case WindowList::Plasma:
            return PlasmaActivateByTitle(title);
        case WindowList::None:
            break;
    }
    return Missing("Activating windows (ACTIVE)");
}

DesktopOutcome WaylandDesktop::ActivateByProcess(std::int64_t pid) {
    if (GnomeShell* gnome = Gnome()) return gnome->ActivateByProcess(pid);
    if (windows_ == WindowList::Plasma) return PlasmaActivateByProcess(pid);
    if (swaySocket_) return SwayActivateByProcess(*swaySocket_, pid);
    if (compositor_ == Compositor::Wlroots)
        return DesktopOutcome::CannotServe(
            "Activating a window by its process id (ACTIVE) needs sway's IPC socket (SWAYSOCK): "
            "on other wlroots compositors nothing tells which process a window belongs to. "
            "Activate the window by its title instead.");
    return Missing("Activating windows by process id (ACTIVE)");
}

DesktopOutcome WaylandDesktop::SendKeys(const std::vector<KeyAction>& steps) {
    if (GnomeShell* gnome = Gnome()) {
        const auto strokes = KeystrokesOf(steps);
        return strokes ? gnome->Type(*strokes) : DesktopOutcome::Failed();
    }
    if (!keyboard_) {
        keyboard_ = OpenVirtualKeyboard(*connection_);
        if (!keyboard_) keyboard_ = OpenKwinFakeKeyboard(*connection_);
        if (!keyboard_) return Missing("Sending keystrokes (KEY)");
    }
    const auto strokes = KeystrokesOf(steps);
    if (!strokes) return DesktopOutcome::Failed();
    // With no window focused the compositor takes the keys and drops them.
    const std::optional<bool> focused = windows_ == WindowList::Wlr      ? WlrSomeWindowActivated()
                                        : windows_ == WindowList::Plasma ? PlasmaSomeWindowActive()
                                                                         : std::nullopt;
    if (focused == false) return DesktopOutcome::Failed();
    return keyboard_->Type(*strokes);
}

}  // namespace platform
