// SPDX-License-Identifier: Apache-2.0
// ACTIVE on wlroots compositors (sway and others) through the foreign-toplevel list: every
// window with its title and states; `activate` on the seat, confirmed by a state event that
// holds `activated`. At binding the list arrives newest window first.
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/desktop/wayland/WaylandConnection.h"
#include "platform/desktop/wayland/WaylandWindows.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace platform {
namespace {

struct Toplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    std::string title;
    bool activated = false;
    bool minimized = false;
    bool closed = false;
};

class ToplevelList {
public:
    explicit ToplevelList(WaylandConnection& connection) {
        manager_ = connection.Bind<zwlr_foreign_toplevel_manager_v1>(
            zwlr_foreign_toplevel_manager_v1_interface, 3);
        static const zwlr_foreign_toplevel_manager_v1_listener listener = {
            .toplevel = &OnToplevel, .finished = [](void*, auto*) {}};
        if (manager_) zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &listener, this);
    }
    ~ToplevelList() {
        for (auto& t : toplevels_) zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
        if (!manager_) return;
        zwlr_foreign_toplevel_manager_v1_stop(manager_);
        zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    }

    bool Ready() const { return manager_ != nullptr; }
    // The windows, oldest first.
    std::vector<Toplevel*> OldestFirst() {
        std::vector<Toplevel*> out;
        for (auto it = toplevels_.rbegin(); it != toplevels_.rend(); ++it)
            if (!(*it)->closed) out.push_back(it->get());
        return out;
    }

private:
    static void OnToplevel(void* self, zwlr_foreign_toplevel_manager_v1*,
                           zwlr_foreign_toplevel_handle_v1* handle) {
        static const zwlr_foreign_toplevel_handle_v1_listener listener = {
            .title = [](void* t, auto*,
                        const char* title) { static_cast<Toplevel*>(t)->title = title; },
            .app_id = [](void*, auto*, const char*) {},
            .output_enter = [](void*, auto*, wl_output*) {},
            .output_leave = [](void*, auto*, wl_output*) {},
            .state =
                [](void* t, auto*, wl_array* states) {
                    bool active = false;
                    for (auto* s = static_cast<const std::uint32_t*>(states->data);
                         reinterpret_cast<const char*>(s) <
                         static_cast<const char*>(states->data) + states->size;
                         ++s)
                        active = active || *s == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
                    static_cast<Toplevel*>(t)->activated = active;
                },
            .done = [](void*, auto*) {},
            .closed = [](void* t, auto*) { static_cast<Toplevel*>(t)->closed = true; },
            .parent = [](void*, auto*, zwlr_foreign_toplevel_handle_v1*) {},
        };
        auto& list = *static_cast<ToplevelList*>(self);
        list.toplevels_.push_back(std::make_unique<Toplevel>());
        list.toplevels_.back()->handle = handle;
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener,
                                                     list.toplevels_.back().get());
    }

    zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
    std::vector<std::unique_ptr<Toplevel>> toplevels_;  // as they arrived: newest first
};

}  // namespace

DesktopOutcome WlrActivateByTitle(std::string_view title) {
    std::string whyNot;
    const auto connection = WaylandConnection::Open(whyNot);
    if (!connection) return DesktopOutcome::Failed();
    wl_seat* seat = connection->Bind<wl_seat>(wl_seat_interface, 1);
    ToplevelList list(*connection);
    if (!seat || !list.Ready() || !connection->Roundtrip()) return DesktopOutcome::Failed();

    const std::vector<Toplevel*> windows = list.OldestFirst();
    std::vector<std::string> titles;
    for (const Toplevel* t : windows) titles.push_back(t->title);
    const auto chosen = ChooseByTitle(titles, title);
    bool active = false;
    if (chosen) {
        Toplevel& target = *windows[*chosen];
        if (target.minimized) zwlr_foreign_toplevel_handle_v1_unset_minimized(target.handle);
        zwlr_foreign_toplevel_handle_v1_activate(target.handle, seat);
        active = connection->DispatchUntil([&] { return target.activated; },
                                           std::chrono::milliseconds(kActivationLimitMs));
    }
    wl_seat_destroy(seat);
    return active ? DesktopOutcome::Done() : DesktopOutcome::Failed();
}
std::optional<bool> WlrSomeWindowActivated() {
    std::string whyNot;
    const auto connection = WaylandConnection::Open(whyNot);
    if (!connection) return std::nullopt;
    ToplevelList list(*connection);
    if (!list.Ready() || !connection->Roundtrip()) return std::nullopt;
    const auto windows = list.OldestFirst();
    return std::any_of(windows.begin(), windows.end(),
                       [](const Toplevel* t) { return t->activated; });
}

}  // namespace platform
