// SPDX-License-Identifier: Apache-2.0
// Window activation (ACTIVE) and keystrokes (KEY) behind one boundary, whatever the desktop.
//
// The backends (X11, the Wayland compositors) live in a shared module, liborsel-desktop.so,
// that is loaded at the first desktop call, so that a script that never touches the desktop
// never loads X11 or Wayland libraries. The module picks the backend from the environment:
// WAYLAND_DISPLAY set → the protocols the compositor offers; otherwise DISPLAY set → X11;
// ORSEL_DESKTOP=x11 or ORSEL_DESKTOP=wayland forces one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyNotation.h"

namespace platform {

// What a backend made of one request.
struct DesktopOutcome {
    enum class Kind {
        Done,         // the window is active now / every key reached the compositor or server
        Failed,       // no such window, the activation did not happen, a key cannot be typed
        CannotServe,  // this desktop offers no way to do it at all
    };
    Kind kind = Kind::Failed;
    // For the user, in UTF-8: what is missing and what they can do. Shown once per distinct
    // text; empty for an ordinary failure such as a title that matches no window.
    std::string notice;

    static DesktopOutcome Done() { return {Kind::Done, {}}; }
    static DesktopOutcome Failed(std::string notice = {}) {
        return {Kind::Failed, std::move(notice)};
    }
    static DesktopOutcome CannotServe(std::string notice) {
        return {Kind::CannotServe, std::move(notice)};
    }
};

// One desktop's way to do the three operations. Titles are UTF-8; the key steps come from
// ParseKeyNotation, so a backend never sees a malformed keystroke text.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;

    // The window whose title is the text, else the first whose title begins with it; the
    // oldest window first among several. Done only once the window has become active.
    virtual DesktopOutcome ActivateByTitle(std::string_view title) = 0;
    // The oldest window of the process. Done only once it has become active.
    virtual DesktopOutcome ActivateByProcess(std::int64_t pid) = 0;
    // Types the steps into the window that has the keyboard focus. Done only once every key
    // has been handed to the compositor (or X server) and it has taken them.
    virtual DesktopOutcome SendKeys(const std::vector<KeyAction>& steps) = 0;
};

// Where the one-time notices go besides standard error: the window shows them in its output.
// Called on the thread that runs the built-in; the text is UTF-8.
using DesktopNoticeSink = std::function<void(std::string_view utf8)>;

// The desktop of one system object: loads the module at the first call, keeps its backend
// for the life of the object, turns outcomes into the built-ins' true or false, and says each
// notice once, on standard error and to the sink.
class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    void SetNoticeSink(DesktopNoticeSink sink) { sink_ = std::move(sink); }

    // The texts are CP1251, as the interpreter holds them.
    bool ActivateWindowByTitle(std::string_view title);
    bool ActivateWindowByProcess(std::int64_t pid);
    bool SendKeys(std::string_view keys);

private:
    DesktopBackend* Backend();
    bool Finish(const DesktopOutcome& outcome);
    void Notice(const std::string& text);

    bool loaded_ = false;
    std::unique_ptr<DesktopBackend> backend_;
    DesktopNoticeSink sink_;
    std::set<std::string> said_;
};

// The module's one exported symbol, looked up by this name. The program passes the version of
// this boundary it was built with (the classes above cross it); the module gives a backend
// only when it was built with the same one, and null otherwise. The backend is the one the
// environment calls for, never null when the versions agree (a backend that cannot serve says
// why). Raise the version whenever a type above changes its shape or meaning.
inline constexpr const char* kDesktopModuleEntry = "OrselDesktopModule";
inline constexpr std::uint32_t kDesktopInterfaceVersion = 2;
using DesktopModuleEntry = DesktopBackend* (*)(std::uint32_t interfaceVersion);

}  // namespace platform
