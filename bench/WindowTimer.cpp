// window-timer: starts a program and prints the milliseconds from its start until a window
// with the given title is mapped on the X display, then ends the program. Start-up
// measurements use it so that the launcher itself needs no timing code.
//   window-timer TITLE PROGRAM [ARGS...]
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include "WindowTitle.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window-timer TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window-timer: no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    const std::string title = argv[1];
    int result = 1;
    // Run without a window manager, top-level windows are children of the root: each one
    // mapped there is a MapNotify on the root. Gives up after 30 seconds.
    const int fd = ConnectionNumber(display);
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30) && result != 0) {
        while (XPending(display) && result != 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && WindowTitle(display, event.xmap.window) == title) {
                const std::chrono::duration<double, std::milli> elapsed =
                    std::chrono::steady_clock::now() - start;
                std::printf("%.1f\n", elapsed.count());
                result = 0;
            }
        }
        if (result == 0)
            break;
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "window-timer: the program ended without the window\n");
            return 1;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 100000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return result;
}
