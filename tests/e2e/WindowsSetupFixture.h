// WindowsSetup: the fixture of the tests that run the Windows setup program and the portable zip
// under Wine, as a user would: in a prefix and HOME of the tests' own (Wine links the desktop
// folder into HOME) on a private display, and checked from outside: the files in the folder, the
// shortcuts read from the .lnk files, the uninstall entry read with Wine's reg.exe. The packages
// are the ones scripts/package-windows leaves in the Windows build's package folder.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness/ChildProcess.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/e2e/harness/WinePrefix.h"
#include "tests/support/TempDir.h"

namespace kolve::test {

inline constexpr auto kWineTimeout = std::chrono::minutes(2);
inline const std::filesystem::path kPackage = KOLVE_WINDOWS_PACKAGE_DIR;
inline const std::string kVersion = KOLVE_VERSION;
inline const std::filesystem::path kSetup = kPackage / ("kolve-b2b-" + kVersion + "-setup.exe");
inline const std::filesystem::path kZip = kPackage / ("kolve-b2b-" + kVersion + "-windows-x64.zip");
inline const std::string kUninstallKey =
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kolve B2B";
// The uninstall entry of setup's installation for every user (/ALLUSERS).
inline const std::string kMachineUninstallKey =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kolve B2B";
inline const std::vector<std::string> kProgramFiles = {"kolve-b2b.exe",
                                                       "kolve-link.exe",
                                                       "Rijndael.dll",
                                                       "banner.bmp",
                                                       "banner@2x.bmp",
                                                       "kolve-b2b.ico",
                                                       "portal.ini.example",
                                                       "policies/kolve-b2b.admx",
                                                       "policies/en-US/kolve-b2b.adml",
                                                       "policies/tr-TR/kolve-b2b.adml",
                                                       "uninstall.exe"};
inline const std::string kSettings =
    "[portal]\r\nHost=portal.example.com\r\n"
    "PayloadKey=Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa\r\n"
    "PayloadIV=Ue4Io7Pa1Sd9Fg2H\r\nSignaturePrefix=Ab3#d\r\n"
    "SignatureSuffix=zQ\r\n[remember]\r\nPasswordKey=Kolve-wine-1\r\n";

// One of a registry key's values by name; empty when there is none.
std::string ValueOf(const std::map<std::string, std::string>& values, const std::string& name);

class WindowsSetup : public ::testing::Test {
protected:
    // Skips when there are no packages; otherwise starts with the launcher not installed.
    void SetUp() override;
    void TearDown() override;

    const WinePrefix& prefix();
    const TestDisplay& display();

    // The prefix's user folder (C:\users\NAME), named after the Unix user.
    std::filesystem::path UserFolder();
    std::filesystem::path DefaultFolder();
    std::filesystem::path StartMenuLink();
    std::filesystem::path DesktopLink();
    // Where an installation for every user goes: Program Files, the all-users Start menu, the
    // public desktop.
    std::filesystem::path MachineFolder();
    std::filesystem::path MachineStartMenuLink();
    std::filesystem::path PublicDesktopLink();
    // The user's own data folder, %LOCALAPPDATA%\Kolve B2B.
    std::filesystem::path OwnDataFolder();
    std::filesystem::path DriveC();
    std::filesystem::path ElsewhereFolder();
    // The Windows form of a folder in the prefix's drive C:.
    std::string WindowsPath(const std::filesystem::path& folder);

    // Removes every trace of an earlier installation, so that each test starts afresh.
    void Forget();

    // The prefix's environment on the display, in `locale` when one is set, plus `extraEnv`.
    std::map<std::string, std::string> Env();
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args,
                                        const std::string& logName);
    // Runs a Windows program to its end; returns its exit code (-1 when it did not end).
    int Wine(const std::vector<std::string>& args, const std::string& logName,
             std::string* output = nullptr);
    // `option` (/D= or _?=) with a folder, as the last words of the command line, the way they
    // are typed: without quotes around a folder with spaces. Wine puts quotes around an
    // argument with spaces, so the folder goes as one argument a word.
    static std::vector<std::string> FolderOption(const std::string& option,
                                                 const std::string& folder);

    // Setup, silently, with `options` before /D=, into `folder` when one is given; returns
    // its exit code.
    int Install(const std::filesystem::path& folder = {},
                const std::filesystem::path& setupProgram = kSetup,
                const std::vector<std::string>& options = {});
    // The uninstaller of `folder`, silently; returns its exit code. It is run as it runs
    // itself: a copy in the temporary folder, told with _?= which folder to uninstall, so
    // that the uninstaller in that folder can go too. Run so, it is waited for.
    int Uninstall(const std::filesystem::path& folder,
                  const std::vector<std::string>& options = {});
    // The values of the uninstall entry `key` by name; empty when there is no entry.
    std::map<std::string, std::string> UninstallEntry(const std::string& key = kUninstallKey);

    // kolve-link.exe --machine from `folder`, with a portal.ini there: its two lines.
    void ExpectKolveLinkRuns(const std::filesystem::path& folder);
    void ExpectProgramFiles(const std::filesystem::path& folder);

    TempDir logDir;
    // The system's locale for the programs run, when not the prefix's Turkish one.
    std::string locale;
    // More environment for the programs run.
    std::map<std::string, std::string> extraEnv;
};

} // namespace kolve::test
