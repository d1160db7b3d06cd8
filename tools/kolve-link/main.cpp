// kolve-link: prints the sign-in link for a customer code, a user code and a password read
// from standard input, or this machine's two identifiers. For support staff and scripts.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "link/LinkConstants.h"
#include "link/MachineIdentity.h"
#include "link/SignInLink.h"
#include "link/UZelkDB.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/settings/PortalSettings.h"
#include "platform/text/Trim.h"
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
    "The second prints this machine's fingerprint, then its adapter address; it needs\n"
    "no settings file, but reads one that is there.\n"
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

// `args` are the arguments after the program name, as UTF-8.
Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw UsageError{arg + " needs a value"};
            return args[++i];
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
    // As the sign-in dialog does: a code of nothing but blanks is no code.
    if (options.customer && kolve::Trim(kolve::Utf8ToUtf16(*options.customer)).empty())
        throw UsageError{"the customer code is empty"};
    if (options.user && kolve::Trim(kolve::Utf8ToUtf16(*options.user)).empty())
        throw UsageError{"the user code is empty"};
    return options;
}

// The password line, as UTF-8.
std::string ReadPasswordLine() {
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

int Run(const Options& options) {
    const std::filesystem::path file =
        options.settings ? std::filesystem::path(kolve::Utf8ToUtf16(*options.settings))
                         : kolve::DefaultSettingsPath();
    if (options.machine) {
        // The machine identity needs none of the portal's keys, only the code page: support
        // asks for it before anything is set up, so without portal.ini beside the program the
        // code page keeps its default. A settings file that is there, or named, is read.
        if (options.settings || std::filesystem::exists(file))
            kolve::UseCodePageSetting(kolve::LoadPortalSettings(file).CodePage);
        std::cout << kolve::Utf16ToUtf8(kolve::GetMachineFingerprint()) << '\n'
                  << kolve::Utf16ToUtf8(kolve::GetAdapterAddress()) << '\n';
        return 0;
    }
    const kolve::PortalSettings settings = kolve::LoadPortalSettings(file);
    kolve::UseCodePageSetting(settings.CodePage);
    const std::u16string password = kolve::Utf8ToUtf16(ReadPasswordLine());
    if (kolve::Trim(password).empty()) {
        std::cerr << "kolve-link: the password on standard input is empty\n";
        return kExitFailure;
    }
    kolve::TZelkDB dataModule;
    const std::u16string link = kolve::BuildSignInLink(kolve::LinkConstantsFrom(settings),
                                                       kolve::Utf8ToUtf16(*options.customer),
                                                       kolve::Utf8ToUtf16(*options.user), password);
    std::cout << kolve::Utf16ToUtf8(link) << '\n';
    return 0;
}

int Main(const std::vector<std::string>& args) {
    Options options;
    try {
        options = ParseOptions(args);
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

} // namespace

// Windows hands the arguments over in UTF-16 (through wmain); Linux in UTF-8 already.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(kolve::Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
    return Main(args);
}
#else
int main(int argc, char** argv) {
    return Main(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
