// The launcher installed like a desktop program: scripts/install into a temporary application
// folder and user data folder, the menu entry, the installed launcher started from the entry's
// command under Xvfb and signed in with the keyboard alone, a reinstall that keeps the user's
// files, windows at twice the size (GDK_SCALE=2), and scripts/uninstall.
#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <regex>

#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/e2e/harness/ProgramUnderTest.h"
#include "tests/e2e/harness/ProgramWindows.h"
#include "tests/e2e/harness/SignInSteps.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

const std::string kSignedInTitle = "^Kolve Q7RN - Kolve Portal - ACME-7$";
const std::vector<std::string> kIconSizes = {"16x16", "22x22", "24x24",   "32x32",
                                             "48x48", "64x64", "128x128", "256x256"};

// The environment of one user: a home and data folder of their own, on the test's display.
std::map<std::string, std::string> UserEnv(const std::map<std::string, std::string>& displayEnv,
                                           const fs::path& dataHome) {
    auto env = displayEnv;
    env["XDG_DATA_HOME"] = dataHome.string();
    return env;
}

ProcessResult RunScript(const std::string& script, const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env) {
    return RunProcess(std::string(KOLVE_SOURCE_DIR) + "/scripts/" + script, args, {}, env);
}

// Installs the tests' own build tree, as it is, into `prefix`.
ProcessResult Install(const fs::path& prefix, const std::map<std::string, std::string>& env,
                      std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--build-dir", KOLVE_BUILD_DIR, "--no-build", "--prefix",
                                  prefix.string()};
    args.insert(args.end(), more.begin(), more.end());
    return RunScript("install", args, env);
}

// The program a desktop would start for the entry, read the way GLib's launcher reads it: the
// entry's string escapes undone, the "%%" field code expanded, then the command line split
// with shell quoting.
std::string EntryExecutable(const fs::path& entry) {
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    if (!info)
        return {};
    std::string command = g_app_info_get_commandline(G_APP_INFO(info));
    g_object_unref(info);
    for (size_t at = command.find("%%"); at != std::string::npos; at = command.find("%%", at + 1))
        command.erase(at, 1);
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(command.c_str(), nullptr, &argv, nullptr))
        return {};
    const std::string executable = argv[0];
    g_strfreev(argv);
    return executable;
}

ProcessResult ValidateEntry(const fs::path& entry) {
    return RunProcess("/usr/bin/desktop-file-validate", {entry.string()});
}

// Every regular file under `folder` with its bytes, by path relative to it.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file())
            files[fs::relative(item.path(), folder).string()] = ReadFile(item.path());
    return files;
}

// The user's own files in an application folder: settings, remembered sign-in, profile.
std::map<std::string, std::string> UserFiles(const fs::path& app) {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : FilesUnder(app))
        if (name == "portal.ini" || name == "vqr.ini" || name.rfind("CustomCache/", 0) == 0)
            files[name] = bytes;
    return files;
}

// Distance between two pictures of equal size: ImageMagick's normalised root mean square error
// (0 same, 1 opposite); -1 when they cannot be compared.
double PictureDistance(const fs::path& a, const fs::path& b) {
    const ProcessResult result =
        RunProcess("/usr/bin/compare", {"-metric", "RMSE", a.string(), b.string(), "null:"});
    std::smatch match;
    if (!std::regex_search(result.err, match, std::regex(R"(\(([0-9.e-]+)\))")))
        return -1;
    return std::stod(match[1]);
}

// How much fine detail a picture has: how far a slight blur moves it. A picture blown up from
// half the pixels has little left to lose.
double FineDetail(const fs::path& png, const fs::path& work) {
    const fs::path blurred = work / ("blurred-" + png.filename().string());
    RunProcess("/usr/bin/convert", {png.string(), "-blur", "0x1", blurred.string()});
    return PictureDistance(png, blurred);
}

class InstalledLauncher : public ::testing::Test {
protected:
    std::unique_ptr<ChildProcess> Start(const TestDisplay& on, const fs::path& program,
                                        const std::string& logName,
                                        std::map<std::string, std::string> more = {}) {
        auto env = UserEnv(on.Env(), dataHome);
        env.insert(more.begin(), more.end());
        return std::make_unique<ProgramUnderTest>(program, std::vector<std::string>{}, env,
                                                  dir / logName);
    }

    // Keys go to the focused window, as a user at the keyboard gives them, a key at a time
    // ("type:" text types it). A mnemonic presses its check box for a moment, which takes
    // the keys meanwhile, so the next key comes at a user's pace.
    static void Keys(const TestDisplay& on, const std::string& window,
                     const std::vector<std::string>& steps) {
        on.Activate(window);
        for (const auto& step : steps) {
            if (step.rfind("type:", 0) == 0)
                on.Type(step.substr(5));
            else
                on.Key(step);
            ::usleep(300 * 1000);
        }
    }

    // Signs in on `dialog` with the keyboard, waits for the signed-in portal page, keeps a
    // picture of it (portal-window-<name>.png under the artefacts) and closes the program.
    fs::path SignInAndShootThePortal(const TestDisplay& on, const std::string& dialog,
                                     ChildProcess& process, const std::string& name) {
        Keys(on, dialog, {"type:ACME-7", "Tab", "type:ali", "Tab", "type:s3cret", "Return"});
        const fs::path shot = Artefact("portal-window-" + name + ".png");
        const std::string portalWindow = ExpectWindow(on, kSignedInTitle, process);
        if (portalWindow.empty())
            return shot;
        EXPECT_TRUE(
            WaitUntil([&] { return on.IsMaximized(portalWindow); }, std::chrono::seconds(30)));
        // The caption names the page before it is fully drawn: take pictures until two in a
        // row are the same.
        const fs::path previous = dir / ("previous-" + name + ".png");
        EXPECT_TRUE(WaitUntil(
            [&] {
                if (fs::exists(shot))
                    fs::copy_file(shot, previous, fs::copy_options::overwrite_existing);
                return on.Screenshot(portalWindow, shot) > 16 && fs::exists(previous) &&
                       PictureDistance(shot, previous) == 0;
            },
            std::chrono::seconds(30)));
        CloseAndExpectExitZero(on, portalWindow, process);
        return shot;
    }

    static fs::path Artefact(const std::string& name) { return ScreenshotFolder() / name; }

    TempDir dir;
    fs::path dataHome = dir / "data";
};

TEST_F(InstalledLauncher, InstallsRunsFromTheMenuEntryAndKeepsTheRememberedSignInOnReinstall) {
    TestDisplay display{dir / "display"};
    DemoPortalServer portal{dir / "portal"};
    const auto env = UserEnv(display.Env(), dataHome);
    const fs::path app = dir / "Kolve B2B"; // a blank in the folder name, as users have them

    const ProcessResult installed = Install(app, env);
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    for (const char* file : {"kolve-b2b", "kolve-link", "librijndael.so", "libkolve-browser.so",
                             "banner.png", "banner@2x.png", "portal.ini.example",
                             "kolve-b2b.desktop", "web-extension/libkolve-web-extension.so"})
        EXPECT_TRUE(fs::is_regular_file(app / file)) << file;
    EXPECT_FALSE(fs::exists(app / "portal.ini")) << "only the template is installed";
    EXPECT_NE(installed.out.find("portal.ini.example"), std::string::npos)
        << "the user is told to make portal.ini\n"
        << installed.out;
    for (const auto& size : kIconSizes) {
        EXPECT_TRUE(fs::is_regular_file(app / "icons/hicolor" / size / "apps/kolve-b2b.png"));
        EXPECT_TRUE(fs::is_regular_file(dataHome / "icons/hicolor" / size / "apps/kolve-b2b.png"))
            << size;
    }

    // The menu entry is valid and starts the installed launcher.
    const fs::path entry = dataHome / "applications/kolve-b2b.desktop";
    const ProcessResult valid = ValidateEntry(entry);
    EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
    EXPECT_EQ(valid.out + valid.err, "") << "no errors, warnings or hints";
    EXPECT_NE(ReadFile(entry).find("\nName=Kolve B2B v3\n"), std::string::npos);
    const fs::path launcher = EntryExecutable(entry);
    ASSERT_EQ(launcher, app / "kolve-b2b");

    // First start: sign in with the keyboard alone. The customer code edit has the focus,
    // Tab goes on to the next edit, Alt+B ticks "Beni Hatırla", Enter in the password submits.
    WriteFile(app / "portal.ini", portal.PortalIni());
    const auto first = Start(display, launcher, "first");
    const std::string dialog = ExpectWindow(display, kDialogTitle, *first);
    ASSERT_FALSE(dialog.empty());
    // The sizes a title bar, task bar or switcher draws; the larger ones stay on disk.
    const std::string icons = display.Run("xprop", {"-id", dialog, "_NET_WM_ICON"});
    for (const char* size : {"Icon (16 x 16)", "Icon (32 x 32)", "Icon (48 x 48)"})
        EXPECT_NE(icons.find(size), std::string::npos) << "the dialog carries " << size;
    for (const char* size : {"Icon (64 x 64)", "Icon (128 x 128)", "Icon (256 x 256)"})
        EXPECT_EQ(icons.find(size), std::string::npos) << "the dialog does not carry " << size;
    Keys(display, dialog,
         {"type:ACME-7", "Tab", "type:ali", "Tab", "type:s3cret", "alt+b", "Return"});
    const std::string portalWindow = ExpectWindow(display, kSignedInTitle, *first);
    ASSERT_FALSE(portalWindow.empty());
    EXPECT_NE(display.Run("xprop", {"-id", portalWindow, "_NET_WM_ICON"}).find("Icon (16 x 16)"),
              std::string::npos)
        << "the portal window carries the icon";
    CloseAndExpectExitZero(display, portalWindow, *first);
    const std::string remembered = ReadFile(app / "vqr.ini");
    ASSERT_EQ(remembered.rfind("[vqr]\r\nRememberMe=1\r\nCompany=ACME-7\r\nUser=ali\r\n", 0), 0u)
        << remembered;
    ASSERT_TRUE(fs::is_directory(app / "CustomCache"));

    // Reinstall over it: the user's files stay byte for byte.
    const auto before = UserFiles(app);
    const ProcessResult again = Install(app, env);
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(UserFiles(app), before);

    // Second start: the dialog comes up filled from the remembered sign-in; Tab twice to the
    // password edit, which holds the remembered password, and Enter signs in with it.
    const auto second = Start(display, launcher, "second");
    const std::string filled = ExpectWindow(display, kDialogTitle, *second);
    ASSERT_FALSE(filled.empty());
    Keys(display, filled, {"Tab", "Tab", "Return"});
    const std::string signedInAgain = ExpectWindow(display, kSignedInTitle, *second);
    ASSERT_FALSE(signedInAgain.empty());
    EXPECT_EQ(ReadFile(app / "vqr.ini"), remembered);
    CloseAndExpectExitZero(display, signedInAgain, *second);
    EXPECT_EQ(portal.Log().find(" 403"), std::string::npos) << portal.Log();
}

TEST_F(InstalledLauncher, AtTwiceTheSizeTheDialogKeepsItsLayoutAndTheBannerStaysSharp) {
    TestDisplay display{dir / "display", "2560x1600"};
    DemoPortalServer portal{dir / "portal"};
    const fs::path app = dir / "app";
    const ProcessResult installed =
        Install(app, UserEnv(display.Env(), dataHome), {"--no-desktop-entry"});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    EXPECT_FALSE(fs::exists(dataHome / "applications/kolve-b2b.desktop"));
    WriteFile(app / "portal.ini", portal.PortalIni());

    const auto normal = Start(display, app / "kolve-b2b", "scale1", {{"GDK_SCALE", "1"}});
    const std::string small = ExpectWindow(display, kDialogTitle, *normal);
    ASSERT_FALSE(small.empty());
    EXPECT_EQ(display.WindowSize(small), "994x591");
    const fs::path shot1 = Artefact("sign-in-dialog-scale1.png");
    EXPECT_TRUE(display.ScreenshotWhenDrawn(small, shot1));
    const fs::path portal1 = SignInAndShootThePortal(display, small, *normal, "scale1");

    const auto doubled = Start(display, app / "kolve-b2b", "scale2", {{"GDK_SCALE", "2"}});
    const std::string large = ExpectWindow(display, kDialogTitle, *doubled);
    ASSERT_FALSE(large.empty());
    ASSERT_EQ(display.WindowSize(large), "1988x1182");
    const fs::path shot2 = Artefact("sign-in-dialog-scale2.png");
    EXPECT_TRUE(display.ScreenshotWhenDrawn(large, shot2));

    // Brought back to half its size the large dialog looks like the normal one: every control
    // in its place at twice the size, nothing cut off.
    const fs::path halved = dir / "halved.png";
    RunProcess("/usr/bin/convert", {shot2.string(), "-resize", "50%", halved.string()});
    const double distance = PictureDistance(halved, shot1);
    EXPECT_GE(distance, 0);
    EXPECT_LT(distance, 0.03) << "the large dialog differs from the normal one";

    // The banner (325 × 82 at the top left) is drawn from its picture at twice the pixels:
    // much finer than the normal dialog's banner blown up to the same size.
    const fs::path banner2 = dir / "banner2.png", bannerBlownUp = dir / "banner1x2.png";
    RunProcess("/usr/bin/convert",
               {shot2.string(), "-crop", "640x150+4+16", "+repage", banner2.string()});
    RunProcess("/usr/bin/convert", {shot1.string(), "-crop", "320x75+2+8", "+repage", "-resize",
                                    "200%", bannerBlownUp.string()});
    const double sharp = FineDetail(banner2, dir.Path());
    const double blownUp = FineDetail(bannerBlownUp, dir.Path());
    EXPECT_GT(sharp, 1.4 * blownUp) << sharp << " vs " << blownUp;

    // The portal page at twice the size: its top left corner, brought back to half, shows
    // what it shows at the normal size. A slight blur evens out how the glyphs are drawn at
    // each size; text moved by a few pixels still stands out.
    const fs::path portal2 = SignInAndShootThePortal(display, large, *doubled, "scale2");
    const fs::path corner1 = dir / "corner1.png", corner2 = dir / "corner2.png";
    RunProcess("/usr/bin/convert", {portal1.string(), "-crop", "640x240+0+0", "+repage", "-blur",
                                    "0x2", corner1.string()});
    RunProcess("/usr/bin/convert", {portal2.string(), "-crop", "1280x480+0+0", "+repage", "-resize",
                                    "50%", "-blur", "0x2", corner2.string()});
    const double pageDistance = PictureDistance(corner1, corner2);
    EXPECT_GE(pageDistance, 0);
    EXPECT_LT(pageDistance, 0.03) << "the large page differs from the normal one";
}

TEST_F(InstalledLauncher, TheMenuEntryStartsTheLauncherInFoldersWithAnyCharacters) {
    // The install step that writes the entry, run on its own: CMake itself cannot install
    // into a folder whose name holds a backslash, but the entry must still be right.
    for (const std::string name : {"plain", "two words", "dollar$HOME", "quote\"d", "it's",
                                   "back\\slash", "tick`s", "Müşteri"}) {
        SCOPED_TRACE(name);
        const fs::path app = dir / name;
        fs::create_directories(app);
        // GLib only reads an entry whose program exists.
        fs::copy_file("/bin/true", app / "kolve-b2b");
        const ProcessResult written = RunProcess(
            "/usr/bin/cmake",
            {"-DCMAKE_INSTALL_PREFIX=" + app.string(),
             "-DKOLVE_DESKTOP_TEMPLATE=" KOLVE_SOURCE_DIR "/app/resources/kolve-b2b.desktop", "-P",
             KOLVE_SOURCE_DIR "/cmake/InstallDesktopEntry.cmake"});
        ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
        const ProcessResult valid = ValidateEntry(app / "kolve-b2b.desktop");
        EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
        EXPECT_EQ(EntryExecutable(app / "kolve-b2b.desktop"), (app / "kolve-b2b").string());
    }
}

TEST_F(InstalledLauncher, UninstallRemovesWhatInstallAddedAndTheUsersDataOnlyWhenAsked) {
    const fs::path app = dir / "app";
    const auto env = UserEnv({{"HOME", (dir / "home").string()}}, dataHome);
    ASSERT_EQ(Install(app, env).exitCode, 0);
    const auto desktopFiles = FilesUnder(dataHome);
    ASSERT_FALSE(desktopFiles.empty());
    WriteFile(app / "portal.ini", "[portal]\r\nHost=portal.example.com\r\n");
    WriteFile(app / "vqr.ini", "[vqr]\r\nRememberMe=1\r\n");
    fs::create_directories(app / "CustomCache/storage");
    WriteFile(app / "CustomCache/storage/cookies.sqlite", "cookies");
    const auto userFiles = UserFiles(app);

    const ProcessResult removed = RunScript("uninstall", {"--prefix", app.string()}, env);
    ASSERT_EQ(removed.exitCode, 0) << removed.out << removed.err;
    EXPECT_EQ(FilesUnder(app), userFiles) << "everything installed went, the user's data stayed";
    EXPECT_FALSE(fs::exists(app / "icons"));
    EXPECT_TRUE(fs::is_empty(dataHome)) << "nor the folders made for the menu entry and icons";

    // Installed again, the user's data is still there; purged, nothing is left.
    ASSERT_EQ(Install(app, env).exitCode, 0);
    EXPECT_EQ(UserFiles(app), userFiles);
    const ProcessResult purged = RunScript("uninstall", {"--prefix", app.string(), "--purge"}, env);
    EXPECT_EQ(purged.exitCode, 0) << purged.out << purged.err;
    EXPECT_FALSE(fs::exists(app));
    for (const auto& [name, bytes] : desktopFiles)
        EXPECT_FALSE(fs::exists(dataHome / name)) << name;
}

TEST_F(InstalledLauncher, PurgeAfterAPlainUninstallRemovesTheUsersDataLeftBehind) {
    const fs::path app = dir / "app";
    const auto env = UserEnv({{"HOME", (dir / "home").string()}}, dataHome);
    ASSERT_EQ(Install(app, env).exitCode, 0);
    WriteFile(app / "portal.ini", "[portal]\r\nHost=portal.example.com\r\n");
    WriteFile(app / "vqr.ini", "[vqr]\r\nRememberMe=1\r\n");
    WriteFile(app / ".vqr.ini.Ab12Cd", "[vqr]\r\nRememberMe=1\r\n"); // an interrupted save
    fs::create_directories(app / "CustomCache/storage");
    WriteFile(app / "CustomCache/storage/cookies.sqlite", "cookies");
    const ProcessResult removed = RunScript("uninstall", {"--prefix", app.string()}, env);
    ASSERT_EQ(removed.exitCode, 0) << removed.out << removed.err;
    ASSERT_TRUE(fs::exists(app / "portal.ini"));

    const ProcessResult purged = RunScript("uninstall", {"--prefix", app.string(), "--purge"}, env);
    EXPECT_EQ(purged.exitCode, 0) << purged.out << purged.err;
    EXPECT_FALSE(fs::exists(app)) << "the settings, sign-in and cookies are gone with the folder";
}

TEST_F(InstalledLauncher, TheInstalledUninstallerRemovesItsOwnFolderWithoutTheSourceTree) {
    const fs::path app = dir / "app";
    const auto env = UserEnv({{"HOME", (dir / "home").string()}}, dataHome);
    ASSERT_EQ(Install(app, env).exitCode, 0);
    const fs::path uninstaller = app / "kolve-b2b-uninstall";
    ASSERT_TRUE(fs::exists(uninstaller));
    EXPECT_EQ(fs::status(uninstaller).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    WriteFile(app / "vqr.ini", "[vqr]\r\nRememberMe=1\r\n");
    ASSERT_FALSE(FilesUnder(dataHome).empty());

    // Run from a copy of the folder's own, away from the source tree: no --prefix needed.
    const ProcessResult removed = RunProcess(uninstaller.string(), {"--purge"}, {}, env);
    EXPECT_EQ(removed.exitCode, 0) << removed.out << removed.err;
    EXPECT_FALSE(fs::exists(app));
    EXPECT_TRUE(!fs::exists(dataHome) || fs::is_empty(dataHome)) << "nor the menu entry and icons";
}

TEST_F(InstalledLauncher, UninstallLeavesTheMenuEntryOfAnotherInstallation) {
    const fs::path older = dir / "older", newer = dir / "newer";
    const auto env = UserEnv({{"HOME", (dir / "home").string()}}, dataHome);
    ASSERT_EQ(Install(older, env).exitCode, 0);
    ASSERT_EQ(Install(newer, env).exitCode, 0); // the menu entry now starts this one
    const auto desktopFiles = FilesUnder(dataHome);

    const ProcessResult removed = RunScript("uninstall", {"--prefix", older.string()}, env);
    ASSERT_EQ(removed.exitCode, 0) << removed.out << removed.err;
    EXPECT_FALSE(fs::exists(older));
    EXPECT_EQ(FilesUnder(dataHome), desktopFiles);
    EXPECT_EQ(EntryExecutable(dataHome / "applications/kolve-b2b.desktop"),
              (newer / "kolve-b2b").string());
}

TEST_F(InstalledLauncher, InstallAndUninstallRefuseFoldersThatAreNotTheirs) {
    const fs::path stranger = dir / "someone-elses";
    fs::create_directories(stranger);
    WriteFile(stranger / "notes.txt", "mine");
    // A folder with a portal.ini among other files is not what an uninstall leaves behind.
    const fs::path withSettings = dir / "with-settings";
    fs::create_directories(withSettings);
    WriteFile(withSettings / "portal.ini", "[portal]\r\n");
    WriteFile(withSettings / "notes.txt", "mine");
    const auto env = UserEnv({{"HOME", (dir / "home").string()}}, dataHome);
    struct Case {
        std::string script;
        std::vector<std::string> args;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"install", {"--no-build", "--build-dir", KOLVE_BUILD_DIR, "--prefix", ""}, 2},
        {"install", {"--no-build", "--build-dir", KOLVE_BUILD_DIR, "--prefix", "/"}, 2},
        {"install", {"--no-build", "--build-dir", KOLVE_BUILD_DIR, "--prefix", "//."}, 2},
        {"install",
         {"--no-build", "--build-dir", KOLVE_BUILD_DIR, "--prefix",
          (stranger / "notes.txt").string()},
         1},
        {"install", {"--no-build", "--build-dir", (dir / "nothing").string()}, 1},
        {"install", {"--bogus"}, 2},
        {"uninstall", {"--prefix", ""}, 2},
        {"uninstall", {"--prefix", "/"}, 2},
        {"uninstall", {"--prefix", stranger.string(), "--purge"}, 1},
        {"uninstall", {"--prefix", withSettings.string(), "--purge"}, 1},
        {"uninstall", {"--prefix", (dir / "nothing").string(), "--purge"}, 1},
        {"uninstall", {"--prefix"}, 2},
    };
    for (const auto& c : cases) {
        const ProcessResult result = RunScript(c.script, c.args, env);
        EXPECT_EQ(result.exitCode, c.exitCode)
            << c.script << " " << ::testing::PrintToString(c.args) << "\n"
            << result.out << result.err;
        EXPECT_FALSE(result.err.empty()) << "a refusal says why";
    }
    EXPECT_EQ(FilesUnder(stranger), (std::map<std::string, std::string>{{"notes.txt", "mine"}}));
    EXPECT_EQ(FilesUnder(withSettings),
              (std::map<std::string, std::string>{{"notes.txt", "mine"},
                                                  {"portal.ini", "[portal]\r\n"}}));
    EXPECT_FALSE(fs::exists(dataHome / "kolve-b2b"));
}

} // namespace
} // namespace kolve::test
