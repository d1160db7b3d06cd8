// scripts/demo on a machine without a display: it makes a private display with a window
// manager, shows it through VNC on the loopback address only, runs the launcher there, and
// on Ctrl+C stops everything it started.
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/e2e/harness/ChildProcess.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kGenerousWait = std::chrono::seconds(120);

// The first bytes a VNC server sends on a new connection to 127.0.0.1:`port`.
std::string VncGreeting(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string greeting;
    timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        char buffer[12];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_WAITALL);
        greeting.assign(buffer, got > 0 ? static_cast<size_t>(got) : 0);
    }
    ::close(fd);
    return greeting;
}

// The local addresses (as /proc/net/tcp and tcp6 write them) of the sockets listening on
// `port`.
std::vector<std::string> ListeningAddresses(int port) {
    char hexPort[8];
    std::snprintf(hexPort, sizeof hexPort, "%04X", port);
    std::vector<std::string> addresses;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // the column names
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            if (state == "0A" && local.substr(local.find(':') + 1) == hexPort)
                addresses.push_back(local.substr(0, local.find(':')));
        }
    }
    return addresses;
}

// Every process whose parent chain leads to `root` (not `root` itself).
std::vector<pid_t> Descendants(pid_t root) {
    std::map<pid_t, pid_t> parents;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (state != "Z")
            parents[std::stoi(name)] = parent;
    }
    std::vector<pid_t> found;
    for (const auto& [pid, parent] : parents) {
        for (pid_t up = parent; up > 1 && parents.count(up); up = parents[up])
            if (up == root) {
                found.push_back(pid);
                break;
            }
    }
    return found;
}

std::string CommandName(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Whether a process has ended: it is gone, or only a zombie left for its reaper. The browser's
// helper processes end by themselves a moment after the program that started them.
bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'Z';
}

TEST(DemoScript, WithoutADisplayShowsTheLauncherThroughLoopbackVncAndStopsAllOnCtrlC) {
    TempDir dir;
    ChildProcess demo(std::string(KOLVE_SOURCE_DIR) + "/scripts/demo",
                      {"--no-build", "--build-dir", KOLVE_BUILD_DIR},
                      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, dir / "demo");
    std::smatch tunnel, display;
    const std::regex tunnelLine(R"(ssh -L 5900:localhost:([0-9]+) )");
    const std::regex displayLine(R"(Private display (:[0-9]+) )");
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string out = demo.Output();
            return std::regex_search(out, tunnel, tunnelLine) &&
                   std::regex_search(out, display, displayLine);
        },
        kGenerousWait))
        << demo.Output() << demo.Errors();
    const int port = std::stoi(tunnel[1]);

    EXPECT_EQ(VncGreeting(port).substr(0, 10), "RFB 003.00");
    const std::vector<std::string> listening = ListeningAddresses(port);
    EXPECT_FALSE(listening.empty());
    for (const std::string& address : listening)
        EXPECT_TRUE(address == "0100007F" || address == "00000000000000000000000001000000")
            << "VNC listens on " << address << ", not only on the loopback address";

    // The launcher's dialog is mapped on that display, under the window manager.
    const std::map<std::string, std::string> displayEnv{
        {"DISPLAY", display[1]},
        {"XAUTHORITY", std::string(KOLVE_BUILD_DIR) + "/demo/display/Xauthority"}};
    EXPECT_TRUE(WaitUntil(
        [&] {
            return RunProcess("/usr/bin/xwininfo", {"-root", "-tree"}, {}, displayEnv)
                       .out.find("\"Kolve Otomotiv - Q7RN\"") != std::string::npos;
        },
        kGenerousWait))
        << demo.Errors();
    const std::vector<pid_t> started = Descendants(demo.Pid());
    std::set<std::string> names;
    for (const pid_t pid : started)
        names.insert(CommandName(pid));
    for (const char* name : {"kolve-demo-port", "Xvfb", "openbox", "x11vnc", "kolve-b2b"})
        EXPECT_EQ(names.count(name), 1u) << name << " is not running";

    // Ctrl+C: everything the script started is stopped, and the display is gone.
    ::kill(demo.Pid(), SIGINT);
    EXPECT_TRUE(demo.WaitExit(kGenerousWait).has_value());
    for (const pid_t pid : started)
        EXPECT_TRUE(WaitUntil([pid] { return Ended(pid); }, kGenerousWait))
            << CommandName(pid) << " (" << pid << ") still runs";
    EXPECT_TRUE(ListeningAddresses(port).empty());
}

} // namespace
} // namespace kolve::test
