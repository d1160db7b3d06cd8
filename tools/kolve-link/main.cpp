// kolve-link: prints the sign-in link for a customer code, a user code and a password read
// from standard input, or this machine's two identifiers. For support staff and scripts.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "link/LinkConstants.h"
#include "link/MachineIdentity.h"
#include "link/SignInLink.h"
#include "link/UZelkDB.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/settings/PortalSettings.h"
#include "platform/text/Utf.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: kolve-link [--settings FILE] --customer CODE --user CODE\n"
    "       kolve-link [--settings FILE] --machine\n"
    "\n"
    "The first form reads the password from the first line of standard input (it is\n"
    "never taken from the command line) and prints the sign-in link as the only line.\n"
    "The second prints this machine's fingerprint, then its adapter address.\n"
    "FILE defaults to portal.ini beside this program.\n";

struct Options {
    std::optional<std::string> settings;
    std::optional<std::string> customer;
    std::optional<std::string> user;
    bool machine = false;
    bool help = false;
};

struct UsageError {
    std::string message;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError{arg + " needs a value"};
            return argv[++i];
        };
        if (arg == "--settings")
            options.settings = value();
        else if (arg == "--customer")
            options.customer = value();
        else if (arg == "--user")
            options.user = value();
        else if (arg == "--machine")
            options.machine = true;
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else
            throw UsageError{"unknown option " + arg};
    }
    if (options.help)
        return options;
    if (options.machine && (options.customer || options.user))
        throw UsageError{"--machine does not go with --customer or --user"};
    if (!options.machine && (!options.customer || !options.user))
        throw UsageError{"give --customer and --user, or --machine"};
    return options;
}

std::string ReadPasswordLine() {
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

int Run(const Options& options) {
    const kolve::PortalSettings settings = kolve::LoadPortalSettings(
        options.settings ? std::filesystem::path(*options.settings) : kolve::DefaultSettingsPath());
    kolve::SetActiveCodePage(settings.CodePage);
    if (options.machine) {
        std::cout << kolve::Utf16ToUtf8(kolve::GetMachineFingerprint()) << '\n'
                  << kolve::Utf16ToUtf8(kolve::GetAdapterAddress()) << '\n';
        return 0;
    }
    kolve::InstallLinkConstants(kolve::LinkConstantsFrom(settings));
    const std::u16string password = kolve::Utf8ToUtf16(ReadPasswordLine());
    kolve::TZelkDB dataModule;
    const std::u16string link = kolve::BuildSignInLink(kolve::Utf8ToUtf16(*options.customer),
                                                       kolve::Utf8ToUtf16(*options.user), password);
    std::cout << kolve::Utf16ToUtf8(link) << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "kolve-link: " << e.message << " (see --help)\n";
        return kExitUsage;
    }
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "kolve-link: " << e.what() << '\n';
        return kExitFailure;
    }
}
