// SPDX-License-Identifier: Apache-2.0
// The X11 backend: windows through Xlib and the window manager's EWMH properties, keystrokes
// through XTEST (libxdo for the keys of the keyboard map, spare key codes for the rest).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Desktop.h"

struct xdo;

namespace platform {

// Key codes without keysyms, bound to characters the keyboard map lacks (X11Keystrokes.cpp).
class X11SpareKeys;

class X11Desktop : public DesktopBackend {
public:
    // The connection to the display named by DISPLAY; nullptr, with the reason in `whyNot`,
    // when it cannot be opened.
    static std::unique_ptr<X11Desktop> Open(std::string& whyNot);
    ~X11Desktop() override;

    DesktopOutcome ActivateByTitle(std::string_view title) override;
    DesktopOutcome ActivateByProcess(std::int64_t pid) override;
    DesktopOutcome SendKeys(const std::vector<KeyAction>& steps) override;

private:
    explicit X11Desktop(xdo* xdo);

    // The focus as the keystrokes see it; a notice when they cannot reach the focused window.
    DesktopOutcome CheckFocus();
    bool TypeText(std::string_view utf8);

    xdo* xdo_;
    std::unique_ptr<X11SpareKeys> spares_;
};

}  // namespace platform
