// SPDX-License-Identifier: Apache-2.0
// Destroys the windows of a process as another X client would: waits (up to 10 s) until the
// process shows a window (one with _NET_WM_PID = PID that is viewable), then XDestroyWindow on
// every such window. Exit status 0 once it destroyed one.
//   orsel-destroy-window PID
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long ProcessOf(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

void Collect(Display* display, Window window, long pid, Atom pidAtom, std::vector<Window>& out) {
    XWindowAttributes attributes{};
    if (ProcessOf(display, window, pidAtom) == pid &&
        XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
        out.push_back(window);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &n)) return;
    for (unsigned int i = 0; i < n; ++i) Collect(display, children[i], pid, pidAtom, out);
    if (children) XFree(children);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PID\n", argv[0]);
        return 2;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    std::vector<Window> windows;
    for (int tries = 0; tries < 100 && windows.empty(); ++tries) {
        Collect(display, DefaultRootWindow(display), pid, pidAtom, windows);
        if (windows.empty()) usleep(100000);
    }
    for (Window w : windows) XDestroyWindow(display, w);
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("destroyed %zu window(s) of process %ld\n", windows.size(), pid);
    return windows.empty() ? 1 : 0;
}
