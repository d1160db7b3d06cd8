// The setup program's installation for every user of the machine (/ALLUSERS) under Wine, silent
// as a deployment tool runs it: Program Files, the all-users Start menu and public desktop, the
// uninstall entry under HKLM, the launcher started from there, and the uninstaller's removing
// what it installed while the users' own data folders stay. Beside it a per-user installation
// that neither touches. Wine gives every program administrator rights, so the elevation prompt
// a standard user sees on a PC is not shown here.
#include <gtest/gtest.h>

#include <regex>

#include "tests/e2e/WindowsSetupFixture.h"
#include "tests/e2e/harness/ShellLink.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kAllUsers = {"/ALLUSERS"};
const std::string kRemembered = "[Login]\r\nCustomer=KOLVE01\r\nUser=ayşe\r\nPassword=9F3A\r\n";

class WindowsMachineSetup : public WindowsSetup {
protected:
    // A user's data in their own folder, as the launcher keeps it when the program folder is
    // not theirs to write.
    void WriteOwnData() {
        fs::create_directories(OwnDataFolder() / "CustomCache/Default");
        WriteFile(OwnDataFolder() / "vqr.ini", kRemembered);
        WriteFile(OwnDataFolder() / "CustomCache/Default/Cookies", "cookie bytes");
    }
    void ExpectOwnDataKept() {
        EXPECT_EQ(ReadFile(OwnDataFolder() / "vqr.ini"), kRemembered);
        EXPECT_EQ(ReadFile(OwnDataFolder() / "CustomCache/Default/Cookies"), "cookie bytes");
    }
};

TEST_F(WindowsMachineSetup, InstallsForEveryUserIntoProgramFilesWithItsEntriesUnderHklm) {
    ASSERT_EQ(Install({}, kSetup, kAllUsers), 0) << ReadFile(logDir / "setup.err");
    const fs::path folder = MachineFolder();
    ExpectProgramFiles(folder);
    EXPECT_FALSE(fs::exists(DefaultFolder()));

    const std::string exe = WindowsPath(folder) + "\\kolve-b2b.exe";
    EXPECT_EQ(ReadShellLink(MachineStartMenuLink()).target, exe);
    EXPECT_EQ(ReadShellLink(PublicDesktopLink()).target, exe);
    EXPECT_FALSE(fs::exists(StartMenuLink()));
    EXPECT_FALSE(fs::exists(DesktopLink()));

    EXPECT_TRUE(UninstallEntry().empty()) << "an entry for the current user only";
    const auto entry = UninstallEntry(kMachineUninstallKey);
    EXPECT_EQ(ValueOf(entry, "DisplayName"), "Kolve B2B v3");
    EXPECT_EQ(ValueOf(entry, "DisplayVersion"), kVersion);
    EXPECT_EQ(ValueOf(entry, "Publisher"), "Kolve Otomotiv");
    EXPECT_EQ(ValueOf(entry, "InstallLocation"), WindowsPath(folder));
    EXPECT_EQ(ValueOf(entry, "UninstallString"), "\"" + WindowsPath(folder) + "\\uninstall.exe\"");
    EXPECT_EQ(ValueOf(entry, "WebView2Runtime"), "missing");

    ExpectKolveLinkRuns(folder);
}

// The launcher installed for every user starts, and says which folder it keeps the user's data
// in and why. Under Wine every folder of drive C: is writable (Windows' access lists are not
// applied), so it is the program's; an unwritable program folder is shown by the user data
// folder's own tests.
TEST_F(WindowsMachineSetup, TheInstalledLauncherStartsAndNamesItsDataFolder) {
    ASSERT_EQ(Install({}, kSetup, kAllUsers), 0);
    WriteFile(MachineFolder() / "portal.ini", kSettings);
    std::string report;
    Wine({(MachineFolder() / "kolve-b2b.exe").string(), "--diagnose"}, "diagnose", &report);
    EXPECT_NE(report.find("Kullanıcı veri klasörü: tamam (" + WindowsPath(MachineFolder()) +
                          " (program klasörü yazılabilir))"),
              std::string::npos)
        << report;
}

TEST_F(WindowsMachineSetup, AnUpgradeGoesWhereTheInstalledVersionIs) {
    const fs::path folder = ElsewhereFolder();
    std::vector<std::string> options = kAllUsers;
    for (auto& word : FolderOption("/D=", WindowsPath(folder)))
        options.push_back(word);
    ASSERT_EQ(Install({}, kSetup, options), 0);
    ExpectProgramFiles(folder);
    EXPECT_EQ(ValueOf(UninstallEntry(kMachineUninstallKey), "InstallLocation"),
              WindowsPath(folder));

    fs::remove(folder / "banner.bmp");
    WriteFile(folder / "portal.ini", kSettings);
    ASSERT_EQ(Install({}, kSetup, kAllUsers), 0);
    EXPECT_TRUE(fs::exists(folder / "banner.bmp"));
    EXPECT_EQ(ReadFile(folder / "portal.ini"), kSettings);
    EXPECT_FALSE(fs::exists(MachineFolder()));
}

struct MachineUninstallCase {
    const char* name;
    std::vector<std::string> options;
    bool keepsProgramFolderFiles;
};

void PrintTo(const MachineUninstallCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsMachineUninstall : public WindowsMachineSetup,
                                public ::testing::WithParamInterface<MachineUninstallCase> {};

// What the installation for every user added goes; the settings an administrator put beside the
// program only when purged; the user's own data folder never.
TEST_P(WindowsMachineUninstall, RemovesWhatItInstalledAndNeverTheUsersOwnData) {
    ASSERT_EQ(Install({}, kSetup, kAllUsers), 0);
    const fs::path folder = MachineFolder();
    WriteFile(folder / "portal.ini", kSettings);
    WriteFile(folder / "vqr.ini", kRemembered);
    WriteOwnData();

    EXPECT_EQ(Uninstall(folder, GetParam().options), 0) << ReadFile(logDir / "uninstall.err");
    for (const auto& file : kProgramFiles)
        EXPECT_FALSE(fs::exists(folder / file)) << file;
    EXPECT_FALSE(fs::exists(MachineStartMenuLink()));
    EXPECT_FALSE(fs::exists(PublicDesktopLink()));
    EXPECT_TRUE(UninstallEntry(kMachineUninstallKey).empty());
    if (GetParam().keepsProgramFolderFiles) {
        EXPECT_EQ(ReadFile(folder / "portal.ini"), kSettings);
        EXPECT_EQ(ReadFile(folder / "vqr.ini"), kRemembered);
    } else {
        EXPECT_FALSE(fs::exists(folder));
    }
    ExpectOwnDataKept();
}

INSTANTIATE_TEST_SUITE_P(Silently, WindowsMachineUninstall,
                         ::testing::Values(MachineUninstallCase{"KeepingTheSettings", {}, true},
                                           MachineUninstallCase{"Purging", {"/PURGE"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each uninstaller knows its own installation: the one for every user and the current user's
// own stand side by side, and removing either leaves the other whole.
TEST_F(WindowsMachineSetup, LivesBesideAPerUserInstallationWithoutTouchingIt) {
    ASSERT_EQ(Install(), 0);
    ASSERT_EQ(Install({}, kSetup, kAllUsers), 0);
    ExpectProgramFiles(DefaultFolder());
    ExpectProgramFiles(MachineFolder());
    EXPECT_EQ(ValueOf(UninstallEntry(), "InstallLocation"), WindowsPath(DefaultFolder()));
    EXPECT_EQ(ValueOf(UninstallEntry(kMachineUninstallKey), "InstallLocation"),
              WindowsPath(MachineFolder()));

    EXPECT_EQ(Uninstall(MachineFolder()), 0);
    EXPECT_FALSE(fs::exists(MachineFolder()));
    EXPECT_FALSE(fs::exists(MachineStartMenuLink()));
    EXPECT_TRUE(UninstallEntry(kMachineUninstallKey).empty());
    ExpectProgramFiles(DefaultFolder());
    EXPECT_TRUE(fs::exists(StartMenuLink()));
    EXPECT_TRUE(fs::exists(DesktopLink()));
    EXPECT_FALSE(UninstallEntry().empty());

    ASSERT_EQ(Install({}, kSetup, kAllUsers), 0);
    EXPECT_EQ(Uninstall(DefaultFolder()), 0);
    EXPECT_FALSE(fs::exists(DefaultFolder()));
    EXPECT_FALSE(fs::exists(StartMenuLink()));
    EXPECT_TRUE(UninstallEntry().empty());
    ExpectProgramFiles(MachineFolder());
    EXPECT_TRUE(fs::exists(MachineStartMenuLink()));
    EXPECT_FALSE(UninstallEntry(kMachineUninstallKey).empty());
}

TEST_F(WindowsMachineSetup, RefusesWhileTheLauncherRunsFromTheFolder) {
    ASSERT_EQ(Install({}, kSetup, kAllUsers), 0);
    // Without portal.ini the launcher shows why in a box and waits there, running.
    const auto launcher = Start({(MachineFolder() / "kolve-b2b.exe").string()}, "launcher");
    ASSERT_TRUE(
        WaitUntil([&] { return !TracedMessageBoxTexts(launcher->Errors()).empty(); }, kWineTimeout))
        << launcher->Errors();
    EXPECT_EQ(Install({}, kSetup, kAllUsers), 2);
    EXPECT_EQ(Uninstall(MachineFolder()), 2);
    ExpectProgramFiles(MachineFolder());
    prefix().EndPrograms();
}

} // namespace
} // namespace kolve::test
