// SPDX-License-Identifier: Apache-2.0
#include "platform/desktop/wayland/WaylandConnection.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace platform {

std::unique_ptr<WaylandConnection> WaylandConnection::Open(std::string& whyNot) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        whyNot = std::string("the Wayland compositor ") + (name ? name : "wayland-0") +
                 " cannot be reached.";
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    static const wl_registry_listener listener = {&OnGlobal, &OnGlobalRemove};
    connection->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry_, &listener, connection.get());
    if (!connection->Roundtrip()) {
        whyNot = "the Wayland compositor closed the connection.";
        return nullptr;
    }
    return connection;
}

WaylandConnection::~WaylandConnection() {
    if (registry_) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

void WaylandConnection::OnGlobal(void* self, wl_registry*, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    static_cast<WaylandConnection*>(self)->globals_.push_back({name, interface, version});
}

const WaylandConnection::Global* WaylandConnection::Find(std::string_view interface) const {
    const auto it = std::find_if(globals_.begin(), globals_.end(),
                                 [&](const Global& g) { return g.interface == interface; });
    return it == globals_.end() ? nullptr : &*it;
}

void* WaylandConnection::BindRaw(const wl_interface& interface, std::uint32_t maxVersion) {
    const Global* global = Find(interface.name);
    if (!global) return nullptr;
    return wl_registry_bind(registry_, global->name, &interface,
                            std::min(global->version, maxVersion));
}

bool WaylandConnection::Roundtrip() {
    return wl_display_roundtrip(display_) >= 0;
}

void WaylandConnection::Flush() {
    wl_display_flush(display_);
}

bool WaylandConnection::Broken() const {
    return wl_display_get_error(display_) != 0;
}

bool WaylandConnection::DispatchUntil(const std::function<bool()>& done,
                                      std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (wl_display_dispatch_pending(display_) < 0) return false;
        if (done()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        while (wl_display_prepare_read(display_) != 0)
            if (wl_display_dispatch_pending(display_) < 0) return false;
        if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display_);
            return false;
        }
        pollfd p{wl_display_get_fd(display_), POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            if (wl_display_read_events(display_) < 0) return false;
        } else {
            wl_display_cancel_read(display_);
            if (ready < 0 && errno != EINTR) return false;
        }
    }
}

}  // namespace platform
