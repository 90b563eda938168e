// SPDX-License-Identifier: Apache-2.0
// ACTIVE on KDE Plasma through KWin's window list: every window with its title, process id
// and states; set_state(active), confirmed by a state_changed event that holds active. KWin
// offers the list only to programs a desktop file grants it (X-KDE-Wayland-Interfaces).
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "plasma-window-management-client-protocol.h"
#include "platform/desktop/wayland/WaylandConnection.h"
#include "platform/desktop/wayland/WaylandWindows.h"

namespace platform {
namespace {

// A listener slot for an event that does not matter here (libwayland needs every slot).
constexpr auto kIgnore = [](auto...) {};

struct PlasmaWindow {
    std::uint32_t id = 0;  // KWin counts windows up as they appear
    std::string uuid;
    org_kde_plasma_window* proxy = nullptr;
    std::string title;
    std::int64_t pid = 0;
    std::uint32_t state = 0;
    bool unmapped = false;
};

class PlasmaWindowList {
public:
    explicit PlasmaWindowList(WaylandConnection& connection) {
        manager_ = connection.Bind<org_kde_plasma_window_management>(
            org_kde_plasma_window_management_interface, 16);
        static const org_kde_plasma_window_management_listener listener = {
            .show_desktop_changed = kIgnore,
            .window = [](void* self, auto*,
                         std::uint32_t id) { static_cast<PlasmaWindowList*>(self)->Add(id, {}); },
            .stacking_order_changed = kIgnore,
            .stacking_order_uuid_changed = kIgnore,
            .window_with_uuid =
                [](void* self, auto*, std::uint32_t id, const char* uuid) {
                    static_cast<PlasmaWindowList*>(self)->Add(id, uuid);
                },
        };
        if (manager_) org_kde_plasma_window_management_add_listener(manager_, &listener, this);
    }
    ~PlasmaWindowList() {
        for (auto& w : windows_)
            if (w->proxy) org_kde_plasma_window_destroy(w->proxy);
        if (manager_) org_kde_plasma_window_management_destroy(manager_);
    }

    bool Ready() const { return manager_ != nullptr; }

    // After the windows have arrived: asks for each one's details.
    void Describe() {
        static const org_kde_plasma_window_listener listener = {
            .title_changed =
                [](void* w, auto*, const char* title) {
                    static_cast<PlasmaWindow*>(w)->title = title;
                },
            .app_id_changed = kIgnore,
            .state_changed =
                [](void* w, auto*, std::uint32_t state) {
                    static_cast<PlasmaWindow*>(w)->state = state;
                },
            .virtual_desktop_changed = kIgnore,
            .themed_icon_name_changed = kIgnore,
            .unmapped = [](void* w, auto*) { static_cast<PlasmaWindow*>(w)->unmapped = true; },
            .initial_state = kIgnore,
            .parent_window = kIgnore,
            .geometry = kIgnore,
            .icon_changed = kIgnore,
            .pid_changed = [](void* w, auto*,
                              std::uint32_t pid) { static_cast<PlasmaWindow*>(w)->pid = pid; },
            .virtual_desktop_entered = kIgnore,
            .virtual_desktop_left = kIgnore,
            .application_menu = kIgnore,
            .activity_entered = kIgnore,
            .activity_left = kIgnore,
            .resource_name_changed = kIgnore,
        };
        const bool byUuid = org_kde_plasma_window_management_get_version(manager_) >=
                            ORG_KDE_PLASMA_WINDOW_MANAGEMENT_GET_WINDOW_BY_UUID_SINCE_VERSION;
        for (auto& w : windows_) {
            w->proxy =
                byUuid && !w->uuid.empty()
                    ? org_kde_plasma_window_management_get_window_by_uuid(manager_, w->uuid.c_str())
                    : org_kde_plasma_window_management_get_window(manager_, w->id);
            org_kde_plasma_window_add_listener(w->proxy, &listener, w.get());
        }
    }

    // The windows still open, oldest first.
    std::vector<PlasmaWindow*> OldestFirst() {
        std::vector<PlasmaWindow*> out;
        for (auto& w : windows_)
            if (!w->unmapped) out.push_back(w.get());
        std::stable_sort(out.begin(), out.end(), [](const PlasmaWindow* a, const PlasmaWindow* b) {
            return a->id < b->id;
        });
        return out;
    }

private:
    void Add(std::uint32_t id, std::string uuid) {
        windows_.push_back(std::make_unique<PlasmaWindow>());
        windows_.back()->id = id;
        windows_.back()->uuid = std::move(uuid);
    }

    org_kde_plasma_window_management* manager_ = nullptr;
    std::vector<std::unique_ptr<PlasmaWindow>> windows_;
};

// Lists the windows, lets `choose` pick one of them (oldest first), activates it and waits
// until KWin reports it active.
template <typename Choose>
DesktopOutcome ActivateChosen(Choose choose) {
    std::string whyNot;
    const auto connection = WaylandConnection::Open(whyNot);
    if (!connection) return DesktopOutcome::Failed();
    PlasmaWindowList list(*connection);
    if (!list.Ready() || !connection->Roundtrip()) return DesktopOutcome::Failed();
    list.Describe();
    if (!connection->Roundtrip()) return DesktopOutcome::Failed();

    const std::vector<PlasmaWindow*> windows = list.OldestFirst();
    const std::optional<std::size_t> chosen = choose(windows);
    if (!chosen) return DesktopOutcome::Failed();
    PlasmaWindow& target = *windows[*chosen];
    constexpr std::uint32_t active = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
    constexpr std::uint32_t minimized = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED;
    org_kde_plasma_window_set_state(target.proxy, active | minimized, active);
    const bool done = connection->DispatchUntil([&] { return (target.state & active) != 0; },
                                                std::chrono::milliseconds(kActivationLimitMs));
    return done ? DesktopOutcome::Done() : DesktopOutcome::Failed();
}

}  // namespace

DesktopOutcome PlasmaActivateByTitle(std::string_view title) {
    return ActivateChosen([&](const std::vector<PlasmaWindow*>& windows) {
        std::vector<std::string> titles;
        for (const PlasmaWindow* w : windows) titles.push_back(w->title);
        return ChooseByTitle(titles, title);
    });
}

DesktopOutcome PlasmaActivateByProcess(std::int64_t pid) {
    return ActivateChosen([&](const std::vector<PlasmaWindow*>& windows) {
        const auto it = std::find_if(windows.begin(), windows.end(),
                                     [&](const PlasmaWindow* w) { return w->pid == pid; });
        return it == windows.end() ? std::nullopt
                                   : std::optional<std::size_t>(it - windows.begin());
    });
}

std::optional<bool> PlasmaSomeWindowActive() {
    std::string whyNot;
    const auto connection = WaylandConnection::Open(whyNot);
    if (!connection) return std::nullopt;
    PlasmaWindowList list(*connection);
    if (!list.Ready() || !connection->Roundtrip()) return std::nullopt;
    list.Describe();
    if (!connection->Roundtrip()) return std::nullopt;
    const auto windows = list.OldestFirst();
    return std::any_of(windows.begin(), windows.end(), [](const PlasmaWindow* w) {
        return (w->state & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) != 0;
    });
}

}  // namespace platform
