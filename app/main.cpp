// kolve-b2b: the launcher's entry. Start-up reads as the story of the process: the
// application object with its title, the browser loader, the data module, the sign-in dialog
// (the main form) and the hidden portal window, to which the dialog is then connected; then the
// message loop; then everything goes in reverse order and the process ends with exit code 0. Asked
// --version or --help, it answers and ends at once; asked --diagnose, it checks its installation
// and its browser and reports (diagnose/).
#include <string>
#include <string_view>

#include "diagnose/Diagnose.h"
#include "link/LinkConstants.h"
#include "link/SignInLink.h"
#include "link/UZelkDB.h"
#include "platform/Platform.h"
#include "platform/browser/BrowserLockdown.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/network/ManagedNetwork.h"
#include "platform/process/CommandLineAnswer.h"
#include "platform/process/ExecutablePath.h"
#include "platform/settings/PortalSettings.h"
#include "platform/supportlog/StartNote.h"
#include "platform/supportlog/SupportLog.h"
#include "platform/text/Utf.h"
#include "platform/userdata/UserDataFolder.h"
#include "platform/version/FileVersion.h"
#include "portal/BrowserLoaderStart.h"
#include "portal/uSimpleBrowser.h"
#include "signin/RememberedSignIn.h"
#include "signin/UMain.h"

namespace {

using namespace kolve;

constexpr char16_t kApplicationTitle[] = u"Kolve B2B v3";

// The remembered sign-in in `remembered`, under the key of the settings already read, and the
// sign-in link with their link constants.
kolve::SignInServices DialogServices(const PortalSettings& settings,
                                     const RememberedSignInFiles& remembered) {
    const std::u16string passwordKey = settings.PasswordKey;
    SignInServices services;
    services.LoadRemembered = [passwordKey, remembered] {
        return kolve::LoadRememberedSignIn(remembered, passwordKey);
    };
    services.StoreRemembered =
        [passwordKey, remembered](bool ticked, const std::u16string& customer,
                                  const std::u16string& user, const std::u16string& password) {
            return kolve::RememberMe(remembered, passwordKey, ticked, customer, user, password)
                       ? std::nullopt
                       : std::optional(remembered.Own);
        };
    services.MakeSignInLink = [constants = LinkConstantsFrom(settings)](
                                  const std::u16string& customer, const std::u16string& user,
                                  const std::u16string& password) {
        return kolve::BuildSignInLink(constants, customer, user, password);
    };
    services.FileVersion = ExecutableFileVersion();
    return services;
}

int Run() {
    // 1. The application object, titled "Kolve B2B v3".
    const std::unique_ptr<Platform> platform = CreatePlatform(kApplicationTitle);
    Application& application = platform->App();

    // Where this user's profile, remembered sign-in and support log go: beside the launcher
    // when the user can write there, else in a folder of the user's own. The log says first
    // which program started, from where, and where its settings came from.
    const std::filesystem::path folder = ExecutableDirectory();
    const UserDataFolder userData = ChooseUserDataFolder(folder);
    const SupportLog supportLog(SupportLogFile(userData.Path));
    NoteStart(supportLog, ExecutableFileVersion(), folder, userData);

    // The settings stand in for constants built into the program: without them nothing can
    // be signed in, so a bad file ends the run before the dialog, with a message naming it. So
    // does a malformed lockdown value, which must not quietly leave the browser open.
    const std::filesystem::path settingsFile = folder / "portal.ini";
    PortalSettings settings;
    BrowserLockdown lockdown;
    try {
        settings = LoadPortalSettings(settingsFile);
        // The policy and portal.ini are read once for both the lockdown and the proxy.
        const ManagedSettings managed = ManagedSettings::ForProgram(settingsFile);
        lockdown = ReadBrowserLockdown(managed).lockdown;

        // The administrator's proxy, when the policy sets one, replaces portal.ini's.
        settings.Network = ManagedNetworkSettings(managed.Places());
    } catch (const SettingsError& e) {
        supportLog.Note("Ayarlar okunamadı", e.what());
        application.ShowMessage(Utf8ToUtf16(e.what()), kApplicationTitle, MessageIcon::Error);
        return 1;
    }
    supportLog.Note("Ayarlar okundu", Utf16ToUtf8(settingsFile.u16string()));
    UseCodePageSetting(settings.CodePage);

    // 2. The process-wide browser loader, started before any window exists, with what the
    // lockdown allows; it reports
    // its outcome later through the main loop. It outlives everything below. WebKit itself
    // is loaded from beside the launcher once the dialog is on screen.
    const std::unique_ptr<BrowserRuntime> BrowserLoader = platform->CreateBrowserRuntime(folder);
    StartBrowserLoader(*BrowserLoader, userData.Path, settings, lockdown);

    // 3. The data module and its payload cipher.
    TZelkDB ZelkDB;

    // 4. The sign-in dialog: the first form, hence the main form.
    std::unique_ptr<Form> dialogWindow = application.CreateForm(TfrmMain::WindowSettings());
    const std::unique_ptr<ControlFactory> dialogControls = platform->CreateControls(*dialogWindow);
    TfrmMain frmMain(application, *dialogWindow, *dialogControls,
                     DialogServices(settings, RememberedSignInFiles(userData.Path, folder)),
                     folder / "banner");

    // 5. The portal window, hidden until the dialog hands the link over to it: the dialog is
    // connected to it now that it exists.
    TMainForm MainForm(application, *BrowserLoader, *BrowserLoader);
    frmMain.ConnectPortal(
        PortalHandOver{[&MainForm](const std::u16string& link) { MainForm.url = link; },
                       [&MainForm] { MainForm.Show(); }});

    // 6. Show the main form and run until a terminate request.
    platform->Run();

    // 7. Leaving this scope: everything in reverse order of creation, the portal window, the
    // dialog, the data module, which frees PayloadCipher, the loader, and last the application.
    return 0;
}

enum class Question { None, Version, Help, Diagnose };

// The first of --version, --help and --diagnose on the command line; None when the launcher is
// to start. Any other argument is ignored.
Question CommandLineQuestion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version")
            return Question::Version;
        if (argument == "--help")
            return Question::Help;
        if (argument == "--diagnose")
            return Question::Diagnose;
    }
    return Question::None;
}

constexpr char kHelp[] =
    "Kullanım: kolve-b2b [--version | --help | --diagnose]\n"
    "Kolve B2B portalının giriş penceresini açar; ayarlar programın yanındaki\n"
    "portal.ini dosyasından okunur.\n"
    "  --version   sürümü yazar ve çıkar\n"
    "  --help      bu yardımı yazar ve çıkar\n"
    "  --diagnose  kurulumu ve tarayıcıyı denetler, her denetim için bir satır yazar;\n"
    "              hepsi geçtiyse 0 ile, yoksa 1 ile çıkar\n";

} // namespace

int main(int argc, char** argv) {
    // A question on the command line is answered without opening any window; the diagnosis
    // opens only the small window of its browser check.
    const Question question = CommandLineQuestion(argc, argv);
    if (question == Question::Version) {
        GiveCommandLineAnswer("kolve-b2b " + Utf16ToUtf8(ExecutableFileVersion()) + "\n",
                              kApplicationTitle);
        return 0;
    }
    if (question == Question::Help) {
        GiveCommandLineAnswer(kHelp, kApplicationTitle);
        return 0;
    }
    try {
        return question == Question::Diagnose ? Diagnose(kApplicationTitle) : Run();
    } catch (const std::exception& e) {
        // Only start-up can get here (no display, for example), or a diagnosis that could not
        // report: every handler of the running program goes through the application's default
        // exception handling.
        ReportStartFailure(std::string("kolve-b2b: ") + e.what() + "\n", kApplicationTitle);
        return 1;
    }
}
