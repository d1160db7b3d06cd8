// The Windows setup program and the portable zip that scripts/package-windows leaves in the
// Windows build's package folder, used as a user would under Wine: in a prefix and HOME of the
// test's own (Wine links the desktop folder into HOME), silently (/S, /D=, /PURGE), and checked
// from outside: the files in the folder, the shortcuts' targets and descriptions read from the
// .lnk files, the uninstall entry read with Wine's reg.exe.
#include <gtest/gtest.h>

#include <regex>

#include "tests/e2e/WindowsSetupFixture.h"
#include "tests/e2e/harness/ShellLink.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

// A remembered sign-in as the launcher writes it; its bytes only have to survive.
const std::string kRemembered = "[Login]\r\nCustomer=KOLVE01\r\nUser=ayşe\r\nPassword=9F3A\r\n";

TEST_F(WindowsSetup, SilentInstallPutsTheFilesShortcutsAndUninstallEntryInPlace) {
    ASSERT_EQ(Install(), 0);
    const fs::path folder = DefaultFolder();
    ExpectProgramFiles(folder);
    EXPECT_EQ(ReadFile(folder / "portal.ini.example"),
              ReadFile(fs::path(KOLVE_SOURCE_DIR) / "portal.ini.example"));

    const std::string exe = WindowsPath(folder) + "\\kolve-b2b.exe";
    EXPECT_EQ(ReadShellLink(StartMenuLink()).target, exe);
    EXPECT_EQ(ReadShellLink(DesktopLink()).target, exe);

    const auto entry = UninstallEntry();
    EXPECT_EQ(ValueOf(entry, "DisplayName"), "Kolve B2B v3");
    EXPECT_EQ(ValueOf(entry, "DisplayVersion"), kVersion);
    EXPECT_EQ(ValueOf(entry, "Publisher"), "Kolve Otomotiv");
    EXPECT_EQ(ValueOf(entry, "DisplayIcon"), WindowsPath(folder) + "\\kolve-b2b.ico");
    EXPECT_EQ(ValueOf(entry, "InstallLocation"), WindowsPath(folder));
    EXPECT_EQ(ValueOf(entry, "UninstallString"), "\"" + WindowsPath(folder) + "\\uninstall.exe\"");
    // The size in KiB of the program's files, as a REG_DWORD (reg prints it in hex); each file
    // counts in whole KiB. The uninstaller is written apart from them.
    ASSERT_TRUE(entry.count("EstimatedSize"));
    const auto kib = std::stoul(entry.at("EstimatedSize"), nullptr, 16);
    uintmax_t bytes = 0;
    for (const auto& file : kProgramFiles)
        if (file != "uninstall.exe")
            bytes += fs::file_size(folder / file);
    EXPECT_GE(kib * 1024, bytes);
    EXPECT_LE(kib * 1024, bytes + kProgramFiles.size() * 1024);

    ExpectKolveLinkRuns(folder);
}

TEST_F(WindowsSetup, InstallsIntoTheFolderGivenWithD) {
    const fs::path folder = ElsewhereFolder();
    ASSERT_EQ(Install(folder), 0);
    ExpectProgramFiles(folder);
    EXPECT_FALSE(fs::exists(DefaultFolder()));
    EXPECT_EQ(ReadShellLink(StartMenuLink()).target, WindowsPath(folder) + "\\kolve-b2b.exe");
    const auto entry = UninstallEntry();
    EXPECT_EQ(ValueOf(entry, "InstallLocation"), WindowsPath(folder));

    // An upgrade without /D= goes where the installed version is.
    fs::remove(folder / "banner.bmp");
    ASSERT_EQ(Install(), 0);
    EXPECT_TRUE(fs::exists(folder / "banner.bmp"));
    EXPECT_FALSE(fs::exists(DefaultFolder()));

    EXPECT_EQ(Uninstall(folder), 0);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(UninstallEntry().empty());
}

TEST_F(WindowsSetup, InstallingAgainKeepsTheUsersFilesByteForByte) {
    ASSERT_EQ(Install(), 0);
    const fs::path folder = DefaultFolder();
    const std::string settings = kSettings + "; the user's own comment\r\n";
    WriteFile(folder / "portal.ini", settings);
    WriteFile(folder / "vqr.ini", kRemembered);
    fs::create_directories(folder / "CustomCache/Default");
    WriteFile(folder / "CustomCache/Default/Cookies", "cookie bytes");
    // A program file the user lost comes back, which shows that setup did run again.
    fs::remove(folder / "kolve-link.exe");
    WriteFile(folder / "banner.bmp", "damaged");

    ASSERT_EQ(Install(), 0);
    EXPECT_EQ(ReadFile(folder / "portal.ini"), settings);
    EXPECT_EQ(ReadFile(folder / "vqr.ini"), kRemembered);
    EXPECT_EQ(ReadFile(folder / "CustomCache/Default/Cookies"), "cookie bytes");
    EXPECT_TRUE(fs::exists(folder / "kolve-link.exe"));
    EXPECT_GT(fs::file_size(folder / "banner.bmp"), 1000u);
    ExpectKolveLinkRuns(folder);
}

struct LanguageCase {
    const char* name;
    const char* locale;
    const char* shortcutDescription;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsSetupLanguage : public WindowsSetup,
                             public ::testing::WithParamInterface<LanguageCase> {};

// A silent setup shows no text; the shortcut's description is one of its texts.
TEST_P(WindowsSetupLanguage, SpeaksTheSystemsLanguage) {
    locale = GetParam().locale;
    ASSERT_EQ(Install(), 0);
    EXPECT_EQ(ReadShellLink(StartMenuLink()).description, GetParam().shortcutDescription);
}

INSTANTIATE_TEST_SUITE_P(
    BySystem, WindowsSetupLanguage,
    ::testing::Values(LanguageCase{"Turkish", "tr_TR.UTF-8", "Kolve B2B portalına giriş"},
                      LanguageCase{"English", "C.UTF-8", "Sign in to the Kolve B2B portal"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UninstallCase {
    const char* name;
    std::vector<std::string> options;
    bool keepsUserFiles;
};

void PrintTo(const UninstallCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsUninstall : public WindowsSetup,
                         public ::testing::WithParamInterface<UninstallCase> {};

TEST_P(WindowsUninstall, RemovesTheProgramAndItsEntriesAndTheUsersFilesOnlyWhenAsked) {
    ASSERT_EQ(Install(), 0);
    const fs::path folder = DefaultFolder();
    WriteFile(folder / "portal.ini", kSettings);
    WriteFile(folder / "vqr.ini", kRemembered);
    // What interrupted saves leave: a temporary file, and the backup of an earlier version.
    const std::vector<std::string> leftovers = {".vqr.ini.1234567", ".vqr.ini.42.old"};
    for (const auto& name : leftovers)
        WriteFile(folder / name, kRemembered);
    // The support log and its earlier file.
    const std::vector<std::string> logs = {"kolve-b2b.log", "kolve-b2b.log.1"};
    for (const auto& name : logs)
        WriteFile(folder / name, "2026-12-15T02:00:00Z 42 Başladı\n");
    fs::create_directories(folder / "CustomCache/Default");
    WriteFile(folder / "CustomCache/Default/Cookies", "cookie bytes");

    EXPECT_EQ(Uninstall(folder, GetParam().options), 0);
    for (const auto& file : kProgramFiles)
        EXPECT_FALSE(fs::exists(folder / file)) << file;
    EXPECT_FALSE(fs::exists(StartMenuLink()));
    EXPECT_FALSE(fs::exists(DesktopLink()));
    EXPECT_TRUE(UninstallEntry().empty());
    if (GetParam().keepsUserFiles) {
        EXPECT_EQ(ReadFile(folder / "portal.ini"), kSettings);
        EXPECT_EQ(ReadFile(folder / "vqr.ini"), kRemembered);
        EXPECT_EQ(ReadFile(folder / "CustomCache/Default/Cookies"), "cookie bytes");
        for (const auto& name : leftovers)
            EXPECT_TRUE(fs::exists(folder / name)) << name;
        for (const auto& name : logs)
            EXPECT_TRUE(fs::exists(folder / name)) << name;
    } else {
        EXPECT_FALSE(fs::exists(folder)) << "the folder with the user's files stays";
    }
}

INSTANTIATE_TEST_SUITE_P(Silently, WindowsUninstall,
                         ::testing::Values(UninstallCase{"KeepingUserFiles", {}, true},
                                           UninstallCase{"Purging", {"/PURGE"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsSetup, RefusesWhileTheLauncherRunsFromTheFolder) {
    ASSERT_EQ(Install(), 0);
    const fs::path folder = DefaultFolder();
    // Without portal.ini the launcher shows why in a box and waits there, running.
    const auto launcher = Start({(folder / "kolve-b2b.exe").string()}, "launcher");
    ASSERT_TRUE(
        WaitUntil([&] { return !TracedMessageBoxTexts(launcher->Errors()).empty(); }, kWineTimeout))
        << launcher->Errors();
    WriteFile(folder / "banner.bmp", "left as it was");

    EXPECT_EQ(Install(), 2);
    EXPECT_TRUE(ReadFile(folder / "banner.bmp") == "left as it was") << "setup wrote over it";
    EXPECT_EQ(Uninstall(folder), 2);
    ExpectProgramFiles(folder);
    EXPECT_FALSE(UninstallEntry().empty());

    // Once it has ended, setup goes ahead.
    prefix().EndPrograms();
    EXPECT_EQ(Install(), 0);
    EXPECT_GT(fs::file_size(folder / "banner.bmp"), 1000u);
}

TEST_F(WindowsSetup, TheZipUnpacksToAFolderWhoseKolveLinkRuns) {
    TempDir unpacked;
    ChildProcess unzip("unzip", {"-q", kZip.string(), "-d", unpacked.Path().string()}, {},
                       logDir / "unzip");
    ASSERT_EQ(unzip.WaitExit(kWineTimeout), std::optional<int>(0)) << unzip.Errors();
    std::vector<std::string> top;
    for (const auto& entry : fs::directory_iterator(unpacked.Path()))
        top.push_back(entry.path().filename().string());
    ASSERT_EQ(top, std::vector<std::string>{"Kolve B2B"});
    const fs::path folder = unpacked / "Kolve B2B";
    for (const auto& file : kProgramFiles) {
        if (file != "uninstall.exe") {
            EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
        }
    }
    EXPECT_FALSE(fs::exists(folder / "uninstall.exe"));
    ExpectKolveLinkRuns(folder);
}

} // namespace
} // namespace kolve::test
