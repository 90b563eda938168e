// SPDX-License-Identifier: Apache-2.0
// The keyboard layout KWin has active, read and switched over the session bus: KWin's
// org.kde.keyboard service (/Layouts, org.kde.KeyboardLayouts). Key codes typed through fake
// input mean whatever the active layout makes of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

struct DBusConnection;

namespace platform {

class KdeLayouts {
public:
    // Nothing when there is no session bus.
    static std::unique_ptr<KdeLayouts> Connect();
    ~KdeLayouts();

    // The index of the active layout in KWin's list; nothing when KWin does not answer.
    std::optional<std::uint32_t> Active();
    bool Activate(std::uint32_t index);

private:
    explicit KdeLayouts(DBusConnection* bus) : bus_(bus) {}
    DBusConnection* bus_;
};

}  // namespace platform
