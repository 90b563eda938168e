// SPDX-License-Identifier: Apache-2.0
// The entry point of liborsel-desktop.so: picks the backend for this session.
//
//   ORSEL_DESKTOP=x11 or =wayland   that backend, whatever else is set
//   WAYLAND_DISPLAY set             the compositor's protocols (they reach native windows and
//                                   XWayland's alike); X11 only when the compositor cannot be
//                                   reached and DISPLAY is set
//   DISPLAY set                     X11
//   neither                         none: ACTIVE and KEY say once why they give 0
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Desktop.h"
#include "platform/desktop/wayland/WaylandDesktop.h"
#include "platform/desktop/x11/X11Desktop.h"

namespace platform {
namespace {

// A backend for a session where nothing can serve: every operation says why.
class NoDesktop : public DesktopBackend {
public:
    explicit NoDesktop(std::string why) : why_(std::move(why)) {}
    DesktopOutcome ActivateByTitle(std::string_view) override { return Say(); }
    DesktopOutcome ActivateByProcess(std::int64_t) override { return Say(); }
    DesktopOutcome SendKeys(const std::vector<KeyAction>&) override { return Say(); }

private:
    DesktopOutcome Say() const {
        return DesktopOutcome::CannotServe("ACTIVE and KEY cannot work: " + why_);
    }
    std::string why_;
};

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

std::unique_ptr<DesktopBackend> OpenX11(std::string& whyNot) {
    return X11Desktop::Open(whyNot);
}

std::unique_ptr<DesktopBackend> OpenWayland(std::string& whyNot) {
    return WaylandDesktop::Open(whyNot);
}

std::unique_ptr<DesktopBackend> Choose() {
    std::string whyNot;
    if (IsSet("ORSEL_DESKTOP")) {
        const std::string forced = std::getenv("ORSEL_DESKTOP");
        std::unique_ptr<DesktopBackend> backend;
        if (forced == "x11")
            backend = OpenX11(whyNot);
        else if (forced == "wayland")
            backend = OpenWayland(whyNot);
        else
            whyNot = "ORSEL_DESKTOP=" + forced + " names no desktop (x11 or wayland).";
        if (backend) return backend;
        return std::make_unique<NoDesktop>(whyNot);
    }
    if (IsSet("WAYLAND_DISPLAY")) {
        if (auto wayland = OpenWayland(whyNot)) return wayland;
        std::string x11WhyNot;
        if (IsSet("DISPLAY"))
            if (auto x11 = OpenX11(x11WhyNot)) return x11;
        return std::make_unique<NoDesktop>(whyNot);
    }
    if (IsSet("DISPLAY")) {
        if (auto x11 = OpenX11(whyNot)) return x11;
        return std::make_unique<NoDesktop>(whyNot);
    }
    return std::make_unique<NoDesktop>(
        "there is no desktop session (neither WAYLAND_DISPLAY nor DISPLAY is set).");
}

}  // namespace
}  // namespace platform

// Everything else in the module is hidden (DesktopModule.cmake): this is its whole ABI.
extern "C" __attribute__((visibility("default"))) platform::DesktopBackend* OrselDesktopModule(
    std::uint32_t interfaceVersion) {
    if (interfaceVersion != platform::kDesktopInterfaceVersion) return nullptr;
    return platform::Choose().release();
}
