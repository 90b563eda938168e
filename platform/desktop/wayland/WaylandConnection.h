// SPDX-License-Identifier: Apache-2.0
// One client connection to the Wayland compositor named by WAYLAND_DISPLAY, with the globals it
// offers.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_interface;

namespace platform {

class WaylandConnection {
public:
    struct Global {
        std::uint32_t name;
        std::string interface;
        std::uint32_t version;
    };

    // Connects and collects the globals; nullptr, with the reason in `whyNot`, when the
    // compositor cannot be reached.
    static std::unique_ptr<WaylandConnection> Open(std::string& whyNot);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* Display() const { return display_; }
    const std::vector<Global>& Globals() const { return globals_; }
    bool Offers(std::string_view interface) const { return Find(interface) != nullptr; }

    // Binds the first global of the interface at its version, at most `maxVersion`; nullptr
    // when the compositor does not offer it.
    template <typename Proxy>
    Proxy* Bind(const wl_interface& interface, std::uint32_t maxVersion) {
        return static_cast<Proxy*>(BindRaw(interface, maxVersion));
    }

    // Waits until the compositor has handled every request sent so far, and handles the
    // events that came meanwhile. False once the connection is broken.
    bool Roundtrip();
    // Handles events until `done` holds or the time is up; false when it still does not.
    bool DispatchUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Sends what is queued without waiting.
    void Flush();
    bool Broken() const;

private:
    explicit WaylandConnection(wl_display* display) : display_(display) {}
    const Global* Find(std::string_view interface) const;
    void* BindRaw(const wl_interface& interface, std::uint32_t maxVersion);
    static void OnGlobal(void* self, wl_registry*, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    std::vector<Global> globals_;
};

}  // namespace platform
