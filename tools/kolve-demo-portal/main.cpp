// kolve-demo-portal: the bundled stand-in for the Kolve portal, so that the launcher can run
// end to end on any machine. It serves HTTPS on 127.0.0.1 with a self-signed certificate and
// checks sign-in links with the same portal.ini as the launcher, and the users of that file's
// [users] section.
#include <chrono>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "link/LinkConstants.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/settings/PortalSettings.h"
#include "tools/kolve-demo-portal/ConnectionGuard.h"
#include "tools/kolve-demo-portal/ConnectionThreads.h"
#include "tools/kolve-demo-portal/DemoPortal.h"
#include "tools/kolve-demo-portal/DemoUsers.h"
#include "tools/kolve-demo-portal/SelfSignedCertificate.h"

namespace {

constexpr char kUsage[] =
    "usage: kolve-demo-portal --cert-dir DIR [--settings FILE] [--port N]\n"
    "\n"
    "Serves the demo portal on https://127.0.0.1:N. The certificate (cert.pem) and its key\n"
    "are made in DIR on the first start and reused afterwards; trust DIR/cert.pem with\n"
    "TrustedCertificate in portal.ini. N 0 (the default) picks a free port. The first line\n"
    "printed is the address served; then one line per request. FILE defaults to portal.ini\n"
    "beside this program; besides the portal.ini keys its [users] section names who may\n"
    "sign in, one \"customer code/user code=password\" line each.\n";

// What one client can hold: a connection must bring each request within the deadline, and a
// request's headers and body have their limits; past the cap of connections a new one waits.
constexpr kolve::RequestLimits kRequestLimits{32 * 1024, 8 * 1024 * 1024};
// Given to ConnectionGuard together with the byte budget per request: 32 KiB of headers, 8 MiB of
// body and kTlsSlack, 8,486,912 bytes in all.
constexpr auto kRequestDeadline = std::chrono::seconds(15);
constexpr size_t kTlsSlack = 64 * 1024; // record headers, padding and tags around the request
// Given to the ConnectionThreads of each task queue the server makes.
constexpr size_t kMaxConnections = 256;

// certDir has no default and is required. settings stays nullopt to use the default file, and port
// 0 asks for any free port.
struct Options {
    std::string certDir;
    std::optional<std::string> settings;
    int port = 0;
};

// Reads arguments as "name value" pairs, and a repeated option replaces the earlier value. Returns
// nullopt with `error` empty for help, and nullopt with `error` set for a mistake.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help stops parsing where it is met, so later arguments are not checked. As the value of
        // another option, as in "--port --help", it is taken as that value instead.
        if (arg == "--help" || arg == "-h")
            return std::nullopt;
        if (i + 1 >= argc) {
            // A last argument with no value is reported as needing one when it starts with "--",
            // and as unknown otherwise.
            error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown option " + arg;
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (arg == "--cert-dir") {
            options.certDir = value;
        } else if (arg == "--settings") {
            options.settings = value;
        } else if (arg == "--port") {
            char* end = nullptr;
            // The end check rejects "80x" and an empty value, and the range check rejects "-1" and
            // "70000".
            const long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
            options.port = static_cast<int>(port);
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Every earlier mistake has already returned, so this is the only message that can still be
    // set.
    if (options.certDir.empty())
        error = "--cert-dir is required";
    return error.empty() ? std::optional(options) : std::nullopt;
}

// Returns 0 when listening ends normally and 1 when it fails; each failure in setup throws.
int Serve(const Options& options) {
    const std::filesystem::path settingsFile =
        options.settings ? std::filesystem::path(*options.settings) : kolve::DefaultSettingsPath();
    const kolve::PortalSettings settings = kolve::LoadPortalSettings(settingsFile);
    // The code page is set before any link can be checked, because SignInCheck needs the portal's
    // code page to be active.
    kolve::UseCodePageSetting(settings.CodePage);
    const kolve::CertificateFiles files = kolve::EnsureSelfSignedCertificate(options.certDir);

    // The users come from the same file as the settings. An empty list only warns, and Accepts
    // then refuses every link.
    kolve::DemoUsers users = kolve::DemoUsers::Read(settingsFile);
    if (users.Count() == 0)
        std::cerr << "kolve-demo-portal: " << settingsFile.string()
                  << " has no [users]: every sign-in is refused\n";

    // The guard outlives the server, whose connections it follows to their end.
    kolve::ConnectionGuard guard({kRequestDeadline, kRequestLimits.maxHeaderBytes +
                                                        kRequestLimits.maxBodyBytes + kTlsSlack});
    httplib::SSLServer server(files.Certificate.c_str(), files.PrivateKey.c_str());
    if (!server.is_valid())
        throw std::runtime_error("cannot load the certificate or key in " + options.certDir);
    // The guard is attached to the SSL context before any connection can be accepted.
    guard.Watch(*server.ssl_context());
    // httplib calls this when it starts listening and owns the queue that is returned; each queue
    // caps connections at kMaxConnections.
    server.new_task_queue = [] { return new kolve::ConnectionThreads(kMaxConnections); };
    // Serializes log lines written from the connection threads, so lines from concurrent requests
    // do not interleave.
    std::mutex logMutex;
    kolve::DemoPortal portal(kolve::LinkConstantsFrom(settings), std::move(users),
                             [&](const std::string& line) {
                                 const std::lock_guard lock(logMutex);
                                 std::cout << line << std::endl;
                             });
    // After each answer the guard learns whether the connection may stay open.
    portal.Serve(server, kRequestLimits, [&](bool keepOpen) { guard.Answered(keepOpen); });

    // bind_to_any_port returns the chosen port or -1. bind_to_port only reports success, so the
    // requested port is used, and -1 marks a failure in both cases.
    const int port = options.port == 0
                         ? server.bind_to_any_port("127.0.0.1")
                         : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (port < 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port));
    // The address is printed and flushed before listen_after_bind blocks, so a caller that reads
    // the first line learns the port while the server runs.
    std::cout << "https://127.0.0.1:" << port << std::endl;
    return server.listen_after_bind() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseOptions(argc, argv, error);
    // Exit codes: 2 for bad arguments, 0 after printing the usage, and 1 for any std::exception
    // thrown while serving.
    if (!options) {
        if (!error.empty()) {
            std::cerr << "kolve-demo-portal: " << error << " (see --help)\n";
            return 2;
        }
        std::cout << kUsage;
        return 0;
    }
    try {
        return Serve(*options);
    } catch (const std::exception& e) {
        std::cerr << "kolve-demo-portal: " << e.what() << '\n';
        return 1;
    }
}
