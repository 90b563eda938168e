// SPDX-License-Identifier: Apache-2.0
// ACTIVE and KEY on GNOME Shell, which lets no client activate or type into other programs'
// windows: through Orsel's own GNOME Shell extension (gnome/extension/), which offers exactly
// that on the session bus. The module picks each character's input source with xkbcommon;
// the extension switches to it and types the keysym through its virtual keyboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Desktop.h"
#include "platform/desktop/wayland/WaylandKeys.h"

struct DBusConnection;

namespace platform {

inline constexpr const char* kGnomeExtensionUuid = "orsel-desktop@orsel.org";

class GnomeShell {
public:
    // The session bus, whether or not the extension answers on it; nullptr without one.
    static std::unique_ptr<GnomeShell> Connect();
    ~GnomeShell();
    GnomeShell(const GnomeShell&) = delete;
    GnomeShell& operator=(const GnomeShell&) = delete;

    DesktopOutcome ActivateByTitle(std::string_view title);
    DesktopOutcome ActivateByProcess(std::int64_t pid);
    DesktopOutcome Type(const std::vector<Keystroke>& strokes);

    // What to do when the extension does not answer.
    static std::string MissingNotice();

private:
    explicit GnomeShell(DBusConnection* bus) : bus_(bus) {}
    bool ExtensionAnswers();

    DBusConnection* bus_;
};

}  // namespace platform
