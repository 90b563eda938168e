// SPDX-License-Identifier: Apache-2.0
// Keystrokes (KEY) on X11. The keystroke notation is parsed first, so that a malformed text
// sends nothing; the keys then go through XTEST to whichever window has the focus, as a
// user's own typing does: many programs ignore keys sent to a named window.
//
// Characters the keyboard map lacks (Cyrillic on a Latin keyboard) are typed on spare key
// codes bound to them. libxdo would bind and unbind a spare key around every keystroke, which
// races with the focused program looking the key up and makes window managers re-read the
// keyboard map for every character; here each such character is bound once and the binding
// kept until the interpreter ends. Each binding is also listed on the root window with the
// process that made it (_ORSEL_KEY_BINDINGS), so that the next KEY of any Orsel gives back
// the key codes of a process that ended without undoing its bindings (SIGKILL, a crash).
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/x11/X11Desktop.h"
#include "text/CodePage.h"

// Last: Xlib defines macros (CurrentTime, None, Success) that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
extern "C" {
#include <xdo.h>
}

namespace platform {
namespace {

constexpr useconds_t kKeyDelay = 12000;  // between keystrokes, in microseconds

// The keysym that stands for a character: Latin-1 keysyms are the code itself, all other
// characters have Unicode keysyms.
KeySym KeysymOf(char32_t c) {
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;
    return 0x01000000 | c;
}

}  // namespace

// Spare key codes (without any keysym in the keyboard map) bound to characters on demand.
class X11SpareKeys {
public:
    explicit X11SpareKeys(xdo_t* xdo) : xdo_(xdo) {
        bindings_ = XInternAtom(xdo->xdpy, "_ORSEL_KEY_BINDINGS", False);
        Publish(true);
        int low = 0, high = 0, perCode = 0;
        XDisplayKeycodes(xdo->xdpy, &low, &high);
        KeySym* map =
            XGetKeyboardMapping(xdo->xdpy, static_cast<KeyCode>(low), high - low + 1, &perCode);
        if (!map) return;
        for (int code = low; code <= high; ++code) {
            const KeySym* syms = map + (code - low) * perCode;
            if (std::all_of(syms, syms + perCode, [](KeySym s) { return s == NoSymbol; }))
                spare_.push_back(static_cast<KeyCode>(code));
        }
        XFree(map);
        // The first one stays free for libxdo, which binds characters of key combinations.
        if (!spare_.empty()) spare_.erase(spare_.begin());
    }

    ~X11SpareKeys() {
        for (const auto& [sym, code] : bound_) {
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(xdo_->xdpy, code, 1, &none, 1);
        }
        if (bound_.empty()) return;
        bound_.clear();
        Publish(false);
    }

    std::size_t Capacity() const { return spare_.size(); }

    // Binds each keysym (no more than Capacity()) to a key code, reusing the codes of the
    // least recently used bindings that are not needed now.
    void Bind(const std::vector<KeySym>& needed) {
        for (KeySym sym : needed) {
            auto it = std::find_if(bound_.begin(), bound_.end(),
                                   [&](const auto& b) { return b.first == sym; });
            if (it != bound_.end()) {
                std::rotate(it, it + 1, bound_.end());  // most recently used last
                continue;
            }
            KeyCode code = FreeCode();
            if (code == 0) {
                auto old = std::find_if(bound_.begin(), bound_.end(), [&](const auto& b) {
                    return std::find(needed.begin(), needed.end(), b.first) == needed.end();
                });
                code = old->second;
                bound_.erase(old);
            }
            // Both levels hold the keysym, so that no case rule of the keyboard map applies.
            KeySym syms[2] = {sym, sym};
            XChangeKeyboardMapping(xdo_->xdpy, code, 2, syms, 1);
            bound_.emplace_back(sym, code);
        }
        Publish(false);
    }

    KeyCode CodeOf(KeySym sym) const {
        for (const auto& [s, code] : bound_)
            if (s == sym) return code;
        return 0;
    }

private:
    // Rewrites this process's entries in the list on the root window: (process id, key code,
    // keysym) for each binding. With `reclaim`, first unbinds the key codes of processes that
    // have ended, where they still hold the keysym bound. The server is grabbed meanwhile, so
    // that two Orsels never rewrite the list at once.
    void Publish(bool reclaim) {
        Display* display = xdo_->xdpy;
        const Window root = DefaultRootWindow(display);
        const long self = static_cast<long>(getpid());
        XGrabServer(display);
        std::vector<long> kept;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, root, bindings_, 0, 1 << 16, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == 0 &&
            data && format == 32) {
            const long* entries = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i + 2 < count; i += 3) {
                const long pid = entries[i];
                // Another object of this process (tests make several) keeps its own entries.
                if (pid == self && Owns(static_cast<KeyCode>(entries[i + 1]))) continue;
                const bool ended =
                    pid != self && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
                if (!ended) {
                    kept.insert(kept.end(), entries + i, entries + i + 3);
                } else if (reclaim) {
                    Unbind(static_cast<KeyCode>(entries[i + 1]),
                           static_cast<KeySym>(entries[i + 2]));
                } else {
                    kept.insert(kept.end(), entries + i, entries + i + 3);
                }
            }
        }
        if (data) XFree(data);
        for (const auto& [sym, code] : bound_)
            kept.insert(kept.end(), {self, static_cast<long>(code), static_cast<long>(sym)});
        if (kept.empty())
            XDeleteProperty(display, root, bindings_);
        else
            XChangeProperty(display, root, bindings_, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(kept.data()),
                            static_cast<int>(kept.size()));
        XUngrabServer(display);
        XSync(display, False);
    }

    bool Owns(KeyCode code) const {
        return std::find(spare_.begin(), spare_.end(), code) != spare_.end();
    }

    // Gives a key code back when it still holds the keysym an ended process bound to it.
    void Unbind(KeyCode code, KeySym sym) {
        int perCode = 0;
        KeySym* syms = XGetKeyboardMapping(xdo_->xdpy, code, 1, &perCode);
        const bool ours = syms && perCode > 0 && syms[0] == sym;
        if (syms) XFree(syms);
        if (!ours) return;
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(xdo_->xdpy, code, 1, &none, 1);
    }

    KeyCode FreeCode() const {
        for (KeyCode code : spare_)
            if (std::none_of(bound_.begin(), bound_.end(),
                             [&](const auto& b) { return b.second == code; }))
                return code;
        return 0;
    }

    xdo_t* xdo_;
    Atom bindings_ = None;
    std::vector<KeyCode> spare_;
    std::vector<std::pair<KeySym, KeyCode>> bound_;
};

namespace {

bool OnKeyboard(const xdo_t* xdo, char32_t c) {
    if (c < 0x20) return true;  // control characters: libxdo types them as keys
    for (int i = 0; i < xdo->charcodes_len; ++i)
        if (static_cast<char32_t>(xdo->charcodes[i].key) == c) return true;
    return false;
}

// A text split into runs that libxdo types from the keyboard map, and single characters
// missing from it.
struct Piece {
    std::string text;  // UTF-8, when on the keyboard
    KeySym missing = NoSymbol;
};

void PressBound(xdo_t* xdo, KeyCode code) {
    XTestFakeKeyEvent(xdo->xdpy, code, True, CurrentTime);
    XFlush(xdo->xdpy);
    usleep(kKeyDelay / 2);
    XTestFakeKeyEvent(xdo->xdpy, code, False, CurrentTime);
    XFlush(xdo->xdpy);
    usleep(kKeyDelay / 2);
}

}  // namespace

X11Desktop::X11Desktop(xdo_t* xdo) : xdo_(xdo), spares_(std::make_unique<X11SpareKeys>(xdo)) {}

// The spare keys give their bindings back before the connection closes.
X11Desktop::~X11Desktop() {
    spares_.reset();
    xdo_free(xdo_);
}

namespace {

bool TypePieces(xdo_t* xdo, X11SpareKeys& spares, const std::vector<Piece>& pieces) {
    std::vector<KeySym> needed;
    for (const Piece& piece : pieces)
        if (piece.missing != NoSymbol &&
            std::find(needed.begin(), needed.end(), piece.missing) == needed.end())
            needed.push_back(piece.missing);
    spares.Bind(needed);
    for (const Piece& piece : pieces) {
        if (piece.missing == NoSymbol) {
            if (xdo_enter_text_window(xdo, CURRENTWINDOW, piece.text.c_str(), kKeyDelay) !=
                XDO_SUCCESS)
                return false;
        } else {
            PressBound(xdo, spares.CodeOf(piece.missing));
        }
    }
    return true;
}

}  // namespace

// Types a text run, in chunks that need no more spare keys than there are.
bool X11Desktop::TypeText(std::string_view utf8) {
    xdo_t* xdo = xdo_;
    const std::size_t capacity = spares_->Capacity();
    std::vector<Piece> chunk;
    std::vector<KeySym> distinct;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const long c = text::DecodeUtf8(utf8, i);
        if (c < 0) return false;
        if (capacity == 0 || OnKeyboard(xdo, static_cast<char32_t>(c))) {
            if (chunk.empty() || chunk.back().missing != NoSymbol) chunk.push_back({});
            chunk.back().text.append(utf8.substr(start, i - start));
            continue;
        }
        const KeySym sym = KeysymOf(static_cast<char32_t>(c));
        if (std::find(distinct.begin(), distinct.end(), sym) == distinct.end()) {
            if (distinct.size() == capacity) {
                if (!TypePieces(xdo, *spares_, chunk)) return false;
                chunk.clear();
                distinct.clear();
            }
            distinct.push_back(sym);
        }
        chunk.push_back({{}, sym});
    }
    return TypePieces(xdo, *spares_, chunk);
}

namespace {

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

bool HasWmState(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType,
                                         &type, &format, &count, &after, &data) == 0;
    if (data) XFree(data);
    return read && type != None;
}

// Whether the focus is on a client's window (one the window manager manages, which carries
// WM_STATE), or inside one: not the root, not PointerRoot, not a window of the window
// manager's own (openbox with no client, KWin's helper window under XWayland), not a window
// that has gone.
bool ClientHasFocus(Display* display) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None || focus == PointerRoot) return false;
    XSync(display, False);
    const auto previous = XSetErrorHandler(IgnoreErrors);
    bool client = false;
    for (Window window = focus; window != None && !client;) {
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        if (window == root) break;
        client = HasWmState(display, window);
        window = parent;
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return client;
}

}  // namespace

// Keys go to the focused window, and only a client's window takes them: on a bare X server
// (the focus on PointerRoot), under a window manager with no client window, under XWayland
// while a native Wayland window has the focus (X11 sees none, or the compositor's own helper
// window), the keys would vanish.
DesktopOutcome X11Desktop::CheckFocus() {
    if (ClientHasFocus(xdo_->xdpy)) return DesktopOutcome::Done();
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland)
        return DesktopOutcome::Failed(
            "KEY through X11 reaches X11 windows only, and none has the keyboard focus (a "
            "native Wayland window may have it). Leave ORSEL_DESKTOP unset so that the "
            "compositor's own protocols are used.");
    return DesktopOutcome::Failed();
}

// Every keystroke has reached the X server when this returns; when the focused program
// handles them is up to it.
DesktopOutcome X11Desktop::SendKeys(const std::vector<KeyAction>& steps) {
    if (DesktopOutcome focus = CheckFocus(); focus.kind != DesktopOutcome::Kind::Done) return focus;
    for (const KeyAction& action : steps) {
        const bool sent =
            action.kind == KeyAction::Kind::Text
                ? TypeText(action.value)
                : xdo_send_keysequence_window(xdo_, CURRENTWINDOW, action.value.c_str(),
                                              kKeyDelay) == XDO_SUCCESS;
        if (!sent) return DesktopOutcome::Failed();
    }
    XSync(xdo_->xdpy, False);
    return DesktopOutcome::Done();
}

}  // namespace platform
