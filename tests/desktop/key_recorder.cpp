// SPDX-License-Identifier: Apache-2.0
// A window that records the keys it receives, for the window and keystroke tests.
//
//   orsel-key-recorder TITLE [FILE]
//
// Opens a window titled TITLE (UTF-8, also as _NET_WM_NAME) that carries its process id in
// _NET_WM_PID. Once the window is mapped it writes "ready WINDOW-ID"; then one line per key
// press (modifier keys themselves left out): the combination, a tab, and the character typed,
// if any, in UTF-8: "shift+A\tA", "ctrl+c\tc", "Return\t". Lines go to FILE or to standard
// output, each flushed at once.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Utf8(unsigned long c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The character of a keysym: Latin-1 keysyms are their own code, Unicode keysyms carry it.
std::string CharacterOf(KeySym sym) {
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return Utf8(sym);
    if ((sym & 0xFF000000) == 0x01000000) return Utf8(sym & 0x00FFFFFF);
    return {};
}

std::string Combination(unsigned int state, KeySym sym) {
    std::string combo;
    if (state & ControlMask) combo += "ctrl+";
    if (state & Mod1Mask) combo += "alt+";
    if (state & ShiftMask) combo += "shift+";
    const char* name = XKeysymToString(sym);
    combo += name ? name : "?";
    return combo;
}

void SetText(Display* display, Window window, const char* property, const char* value) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, property, False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(value),
                    static_cast<int>(std::strlen(value)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TITLE [FILE]\n", argv[0]);
        return 2;
    }
    std::FILE* out = argc > 2 ? std::fopen(argv[2], "w") : stdout;
    Display* display = XOpenDisplay(nullptr);
    if (!display || !out) return 1;
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 320, 200, 1,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    SetText(display, window, "WM_NAME", argv[1]);
    SetText(display, window, "_NET_WM_NAME", argv[1]);
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(display, window);

    bool ready = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
            case MapNotify:
                if (!ready) std::fprintf(out, "ready 0x%lx\n", window);
                ready = true;
                break;
            case MappingNotify:
                // Keystrokes of characters missing from the keyboard map arrive on a key that
                // was bound to them just before.
                XRefreshKeyboardMapping(&event.xmapping);
                break;
            case KeyPress: {
                char buffer[32];
                KeySym sym = NoSymbol;
                XLookupString(&event.xkey, buffer, sizeof buffer, &sym, nullptr);
                if (sym == NoSymbol || IsModifierKey(sym)) break;
                std::fprintf(out, "%s\t%s\n", Combination(event.xkey.state, sym).c_str(),
                             CharacterOf(sym).c_str());
                break;
            }
        }
        std::fflush(out);
    }
}
