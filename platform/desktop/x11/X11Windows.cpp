// SPDX-License-Identifier: Apache-2.0
// Window activation (ACTIVE) on X11, and the X display the keystrokes share.
//
// The windows a user sees are the window manager's client list (_NET_CLIENT_LIST); without an
// EWMH window manager, the managed or mapped windows of the root. Titles and process ids are
// read, and activation requested, with plain Xlib calls rather than libxdo's window helpers,
// which fail badly (free or read uninitialised memory) when a window vanishes while they look
// at it. The window manager is asked to activate the window (_NET_ACTIVE_WINDOW); where it
// cannot, the window is focused and raised directly. Either way the activation counts only
// once the window manager reports the window active, or it has the focus: a window manager may
// refuse (a Wayland compositor running XWayland marks the window urgent instead).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/x11/X11Desktop.h"

// Last: Xlib defines macros (CurrentTime, None, Success) that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
extern "C" {
#include <xdo.h>
}

namespace platform {
namespace {

constexpr useconds_t kFocusPoll = 10000;  // while waiting for an activation to take effect
constexpr int kFocusPolls = 200;          // two seconds at most

// A window that went away while we looked at it must not end the program, which is what
// Xlib's default error handler does.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

Atom AtomNamed(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

// A window property as the server holds it; empty (type None) when the window or the property
// is missing.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned char* data = nullptr;

    Property(Display* display, Window window, Atom property) {
        unsigned long after = 0;
        if (XGetWindowProperty(display, window, property, 0, 1L << 20, False, AnyPropertyType,
                               &type, &format, &items, &after, &data) != Success)
            type = None;
    }
    ~Property() {
        if (data) XFree(data);
    }
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    bool Present() const { return type != None && data; }
    // Items of format 32 arrive as C longs.
    const unsigned long* Longs() const { return reinterpret_cast<const unsigned long*>(data); }
};

std::vector<Window> Children(Display* display, Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return {};
    std::vector<Window> out(children, children + count);
    if (children) XFree(children);
    return out;
}

bool Managed(Display* display, Window window) {
    return Property(display, window, AtomNamed(display, "WM_STATE")).Present();
}

// The top-level windows: the window manager's list, oldest first; without one that keeps a
// list, the managed windows (also those inside a frame) or the mapped windows of the root.
std::vector<Window> TopLevelWindows(Display* display) {
    const Window root = DefaultRootWindow(display);
    const Property list(display, root, AtomNamed(display, "_NET_CLIENT_LIST"));
    if (list.Present() && list.format == 32) return {list.Longs(), list.Longs() + list.items};

    std::vector<Window> windows;
    for (Window child : Children(display, root)) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, child, &attributes) || attributes.override_redirect)
            continue;
        if (Managed(display, child)) {
            windows.push_back(child);
            continue;
        }
        bool framed = false;
        for (Window inner : Children(display, child))
            if (Managed(display, inner)) {
                windows.push_back(inner);
                framed = true;
            }
        if (!framed && attributes.map_state == IsViewable) windows.push_back(child);
    }
    return windows;
}

// The title in UTF-8: _NET_WM_NAME, or WM_NAME in whatever encoding it carries.
std::string WindowTitle(Display* display, Window window) {
    const Property name(display, window, AtomNamed(display, "_NET_WM_NAME"));
    if (name.Present() && name.format == 8 && name.items > 0)
        return {reinterpret_cast<const char*>(name.data), name.items};
    XTextProperty property{};
    if (!XGetWMName(display, window, &property) || !property.value) return {};
    std::string title;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list) {
        if (count > 0 && list[0]) title = list[0];
        XFreeStringList(list);
    }
    XFree(property.value);
    return title;
}

std::optional<long> WindowProcess(Display* display, Window window) {
    const Property pid(display, window, AtomNamed(display, "_NET_WM_PID"));
    if (!pid.Present() || pid.format != 32 || pid.items < 1) return std::nullopt;
    return static_cast<long>(pid.Longs()[0]);
}

// An exact title first; otherwise the first title that begins with the text.
std::optional<Window> FindByTitle(Display* display, std::string_view title) {
    std::optional<Window> beginning;
    for (Window window : TopLevelWindows(display)) {
        const std::string name = WindowTitle(display, window);
        if (name == title) return window;
        if (!beginning && name.starts_with(title)) beginning = window;
    }
    return beginning;
}

// The window whose _NET_WM_PID is the process id.
std::optional<Window> FindByProcess(Display* display, std::int64_t pid) {
    for (Window window : TopLevelWindows(display))
        if (WindowProcess(display, window) == pid) return window;
    return std::nullopt;
}

// Whether the window manager activates windows on request (_NET_ACTIVE_WINDOW).
bool ManagerActivates(Display* display) {
    const Property supported(display, DefaultRootWindow(display),
                             AtomNamed(display, "_NET_SUPPORTED"));
    if (!supported.Present() || supported.format != 32) return false;
    const Atom activeWindow = AtomNamed(display, "_NET_ACTIVE_WINDOW");
    for (unsigned long i = 0; i < supported.items; ++i)
        if (supported.Longs()[i] == activeWindow) return true;
    return false;
}

void SendToRoot(Display* display, Window window, const char* message, long first, long second) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomNamed(display, message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Asks the window manager to activate the window, as a pager does: its desktop first, then the
// window. Where the window manager cannot do that, the window is focused and raised directly.
// Then waits for the activation to arrive, so that keystrokes sent next reach the window;
// false when it does not.
bool Activate(Display* display, Window window) {
    constexpr long kFromPager = 2;
    const bool managerActivates = ManagerActivates(display);
    if (managerActivates) {
        const Property desktop(display, window, AtomNamed(display, "_NET_WM_DESKTOP"));
        if (desktop.Present() && desktop.format == 32 && desktop.items > 0 &&
            desktop.Longs()[0] != 0xFFFFFFFFUL)
            SendToRoot(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP",
                       static_cast<long>(desktop.Longs()[0]), CurrentTime);
        SendToRoot(display, window, "_NET_ACTIVE_WINDOW", kFromPager, CurrentTime);
    } else {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XRaiseWindow(display, window);
    }
    XSync(display, False);
    for (int i = 0; i < kFocusPolls; ++i) {
        Window current = 0;
        if (managerActivates) {
            const Property active(display, DefaultRootWindow(display),
                                  AtomNamed(display, "_NET_ACTIVE_WINDOW"));
            if (active.Present() && active.format == 32 && active.items > 0)
                current = active.Longs()[0];
        } else {
            int revert = 0;
            XGetInputFocus(display, &current, &revert);
        }
        if (current == window) return true;
        usleep(kFocusPoll);
    }
    return false;
}

}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::Open(std::string& whyNot) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        whyNot = std::string("the X display ") + (name ? name : "") + " cannot be opened.";
        return nullptr;
    }
    XSetErrorHandler(IgnoreXError);
    xdo_t* xdo = xdo_new_with_opened_display(display, nullptr, 1);
    if (!xdo) {
        XCloseDisplay(display);
        whyNot = "libxdo cannot use the X display.";
        return nullptr;
    }
    xdo->quiet = 1;
    return std::unique_ptr<X11Desktop>(new X11Desktop(xdo));
}

DesktopOutcome X11Desktop::ActivateByTitle(std::string_view title) {
    const auto window = FindByTitle(xdo_->xdpy, title);
    return window && Activate(xdo_->xdpy, *window) ? DesktopOutcome::Done()
                                                   : DesktopOutcome::Failed();
}

DesktopOutcome X11Desktop::ActivateByProcess(std::int64_t pid) {
    const auto window = FindByProcess(xdo_->xdpy, pid);
    return window && Activate(xdo_->xdpy, *window) ? DesktopOutcome::Done()
                                                   : DesktopOutcome::Failed();
}

}  // namespace platform
