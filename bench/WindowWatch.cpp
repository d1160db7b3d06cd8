// window-watch: waits for windows on the X display and prints, for each TEXT in turn, the
// milliseconds (monotonic clock, the same for every process of the machine) at which a
// viewable window whose title contains TEXT is first seen; gives up after 60 seconds. The
// bench reads a program's windows from outside with it, so that the launcher and the
// baselines are timed the same way and the launcher needs no timing code.
//   window-watch TEXT [TEXT...]
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "WindowTitle.h"

namespace {

double Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Whether a viewable window among the root's children, or their children (a window
// manager's frames hold the programs' windows), has a title containing `text`.
bool Shown(Display* display, Window parent, const std::string& text, int depth) {
    Window root, grandparent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &grandparent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = (WindowTitle(display, children[i]).find(text) != std::string::npos &&
                 Viewable(display, children[i])) ||
                (depth > 0 && Shown(display, children[i], text, depth - 1));
    if (children)
        XFree(children);
    return found;
}

// Windows come and go while the tree is read: one gone between listing and reading it is
// simply not the one looked for.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window-watch TEXT [TEXT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window-watch: no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const double deadline = Now() + 60000;
    for (int i = 1; i < argc; ++i) {
        while (!Shown(display, DefaultRootWindow(display), argv[i], 1)) {
            if (Now() > deadline) {
                std::fprintf(stderr, "window-watch: no window showing \"%s\"\n", argv[i]);
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::printf("%.1f\n", Now());
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
