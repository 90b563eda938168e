// SPDX-License-Identifier: Apache-2.0
#include "ServerInput.h"

#include <QStringList>
#include <QWidget>
#include <vector>

// After Qt: the X headers define macros (None, Bool, KeyPress) that Qt's names collide with.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace window_testing {
namespace {

class Connection {
public:
    Connection() : display_(XOpenDisplay(nullptr)) {
        if (!display_) qFatal("no X display");
    }
    ~Connection() {
        XFlush(display_);
        XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* operator*() const { return display_; }

private:
    Display* display_;
};

void PressSymbol(Display* display, KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0) qFatal("no key for symbol %lx", symbol);
    // A symbol that is not on the key's first level needs Shift.
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (shifted) XTestFakeKeyEvent(display, shift, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (shifted) XTestFakeKeyEvent(display, shift, False, 0);
}

}  // namespace

void ClickOnServer(const QWidget* widget) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    Connection display;
    XTestFakeMotionEvent(*display, -1, at.x(), at.y(), 0);
    XTestFakeButtonEvent(*display, 1, True, 0);
    XTestFakeButtonEvent(*display, 1, False, 0);
}

void PressKeyOnServer(const char* keys) {
    Connection display;
    std::vector<KeyCode> held;
    const QStringList names = QString::fromLatin1(keys).split(QLatin1Char('+'));
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        held.push_back(XKeysymToKeycode(*display, XStringToKeysym(qPrintable(names[i]))));
        XTestFakeKeyEvent(*display, held.back(), True, 0);
    }
    PressSymbol(*display, XStringToKeysym(qPrintable(names.last())));
    for (auto key = held.rbegin(); key != held.rend(); ++key)
        XTestFakeKeyEvent(*display, *key, False, 0);
}

void TypeOnServer(const QString& text) {
    Connection display;
    // Key symbols of printable ASCII characters are their codes.
    for (const QChar c : text) PressSymbol(*display, static_cast<KeySym>(c.unicode()));
}

}  // namespace window_testing
