// The launcher installed where its users cannot write (for every user of the machine, by an
// administrator), end to end: each user's remembered sign-in and browser profile (seen by the
// portal window program installed beside it, which keeps its profile where the launcher does)
// go to a folder of their own ($HOME/.local/share/kolve-b2b), the installation stays exactly as
// it was, and --diagnose names the folder and why. Two homes stand for two users. A test run as
// root runs the programs as "nobody", whom the folder's owner root does not let write; any other
// user takes the write permission away.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/e2e/harness/DiagnosisReport.h"
#include "tests/e2e/harness/PortalWindowFixture.h"
#include "tests/e2e/harness/ProgramUnderTest.h"
#include "tests/e2e/harness/ProgramWindows.h"
#include "tests/e2e/harness/SignInSteps.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

bool IsRoot() {
    return geteuid() == 0;
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Hands `path` and everything in it to "nobody" when the test runs as root.
void GiveToTheUser(const fs::path& path) {
    if (!IsRoot())
        return;
    EXPECT_EQ(lchown(path.c_str(), kNobody, kNobody), 0) << path;
    for (const auto& entry : fs::recursive_directory_iterator(path))
        EXPECT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
}

// A user of the machine: a home folder, a runtime folder and the display.
struct User {
    fs::path home;
    std::map<std::string, std::string> env;

    fs::path DataFolder() const { return home / ".local" / "share" / "kolve-b2b"; }
};

class LauncherForEveryUser : public ::testing::Test {
protected:
    LauncherForEveryUser() {
        // The users' data folders follow from their homes alone.
        unsetenv("XDG_DATA_HOME");
        for (const char* file :
             {"librijndael.so", "libkolve-browser.so", "banner.png", "banner@2x.png"})
            fs::copy_file(fs::path(KOLVE_BIN_DIR) / file, app / file);
        InstallPortalWindow(app, portal.PortalIni());
        // Others may pass through to the installation and the portal's certificate.
        fs::permissions(dir.Path(), fs::perms(0755));
        fs::permissions(app, fs::perms(IsRoot() ? 0755 : 0555));
    }

    User MakeUser(const std::string& name) const {
        User user{dir / name, display.Env()};
        const fs::path config = user.home / ".config";
        const fs::path runtime = dir / (name + "-runtime");
        fs::create_directories(config / "gtk-3.0");
        fs::create_directory(runtime);
        // As the display's own users have it: no printers looked for over D-Bus.
        std::ofstream(config / "gtk-3.0" / "settings.ini")
            << "[Settings]\ngtk-print-backends=file\n";
        GiveToTheUser(user.home);
        GiveToTheUser(runtime);
        fs::permissions(user.home, fs::perms(0700));
        fs::permissions(runtime, fs::perms(0700));
        user.env["HOME"] = user.home.string();
        user.env["XDG_CONFIG_HOME"] = config.string();
        user.env["XDG_RUNTIME_DIR"] = runtime.string();
        return user;
    }

    // Starts `program` of the installation as `user`.
    std::unique_ptr<ChildProcess> Start(const fs::path& program, const User& user,
                                        const std::vector<std::string>& args,
                                        const std::string& logName) {
        if (!IsRoot())
            return std::make_unique<ProgramUnderTest>(program, args, user.env, dir / logName);
        std::vector<std::string> asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                             "--", program.string()};
        asNobody.insert(asNobody.end(), args.begin(), args.end());
        return std::make_unique<ProgramUnderTest>("/usr/bin/setpriv", asNobody, user.env,
                                                  dir / logName);
    }

    // Starts the launcher as `user`, signs in from its dialog as `customer` with "Beni Hatırla"
    // ticked, or as the dialog was filled when `customer` is empty, waits for the portal
    // window of `expected` and closes it.
    void SignIn(const User& user, const std::string& customer, const std::string& expected,
                const std::string& logName) {
        const auto run = Start(launcher, user, {}, logName);
        const std::string dialog = ExpectWindow(display, kDialogTitle, *run);
        ASSERT_FALSE(dialog.empty());
        const SignInSteps steps(display, dialog, kGtkPace);
        if (customer.empty())
            steps.SubmitAsFilled();
        else
            steps.SignIn(customer, "ali", "s3cret");
        const std::string portalWindow =
            ExpectWindow(display, "^Kolve Q7RN - Kolve Portal - " + expected + "$", *run);
        ASSERT_FALSE(portalWindow.empty());
        CloseAndExpectExitZero(display, portalWindow, *run);
    }

    // Whether the portal's home page, opened in the portal window as `user`, finds the session
    // cookie of a sign-in in that user's browser profile.
    std::string SessionOf(const User& user, const std::string& logName) {
        const auto run =
            Start(app / "kolve-portal-window", user, {"https://" + portal.Host() + "/"}, logName);
        const std::string window =
            ExpectWindow(display, "^Kolve Q7RN - Kolve Portal - session: ", *run);
        if (window.empty())
            return "";
        const std::string title = display.WindowTitle(window);
        CloseAndExpectExitZero(display, window, *run);
        return title.substr(title.find("session: "));
    }

    TempDir dir;
    TestDisplay display{dir / "display"};
    DemoPortalServer portal{dir / "portal"};
    fs::path app = dir / "app";
    fs::path launcher =
        InstallProgram(fs::path(KOLVE_BIN_DIR) / "kolve-b2b", app, portal.PortalIni());
};

TEST_F(LauncherForEveryUser, EachUserKeepsTheirOwnSignInAndProfileAndTheFolderStaysAsItWas) {
    const std::set<std::string> installed = FileNames(app);
    const User ayse = MakeUser("ayse");
    const User mehmet = MakeUser("mehmet");

    SignIn(ayse, "ACME-7", "ACME-7", "ayse-first");
    EXPECT_EQ(SessionOf(mehmet, "mehmet-home"), "session: none");
    EXPECT_EQ(SessionOf(ayse, "ayse-home"), "session: present");
    SignIn(mehmet, "FIRST-1", "FIRST-1", "mehmet");
    // Ayşe's dialog opens with her own sign-in, whose remembered password the portal takes.
    SignIn(ayse, "", "ACME-7", "ayse-again");

    for (const auto& [user, customer] :
         {std::pair(&ayse, "ACME-7"), std::pair(&mehmet, "FIRST-1")}) {
        SCOPED_TRACE(user->home.string());
        const std::string remembered = ReadFile(user->DataFolder() / "vqr.ini");
        EXPECT_EQ(remembered.rfind("[vqr]\r\nRememberMe=1\r\nCompany=" + std::string(customer) +
                                       "\r\nUser=ali\r\nPassword=",
                                   0),
                  0u)
            << remembered;
        EXPECT_TRUE(fs::is_regular_file(user->DataFolder() / "CustomCache" / "cookies.sqlite"));
        for (const fs::path& folder : {user->home / ".local", user->home / ".local" / "share",
                                       user->DataFolder(), user->DataFolder() / "CustomCache"})
            EXPECT_EQ(ModeOf(folder), 0700u) << folder;
        EXPECT_EQ(ModeOf(user->DataFolder() / "vqr.ini"), 0600u);
    }
    EXPECT_EQ(FileNames(app), installed) << "nothing written beside the program";
}

TEST_F(LauncherForEveryUser, DiagnoseNamesTheUsersFolderAndChecksTheFilesThere) {
    const User ayse = MakeUser("ayse");
    User noDisplay = ayse;
    noDisplay.env["DISPLAY"] = "";
    const auto run = Start(launcher, noDisplay, {"--diagnose"}, "diagnose");
    ASSERT_EQ(run->WaitExit(kExitTimeout), std::optional<int>(1)) << "no display, no live check";
    const std::string report = run->Output();
    const std::string folder = RegexQuote(ayse.DataFolder().string());
    EXPECT_TRUE(HasLine(report, "Kullanıcı veri klasörü: tamam \\(" + folder +
                                    " \\(program klasörüne yazılamıyor: erişim izni yok\\)\\)"))
        << report;
    EXPECT_TRUE(HasLine(report, "CustomCache: tamam \\(oluşturulabilir ve yazılabilir: " + folder +
                                    "/CustomCache\\)"))
        << report;
    EXPECT_TRUE(HasLine(report, "vqr.ini: tamam \\(yok, hatırlanan giriş yok\\)")) << report;
    EXPECT_FALSE(fs::exists(app / "CustomCache"));
}

} // namespace
} // namespace kolve::test
