// The Windows setup program and the portable zip that scripts/package-windows leaves in the
// Windows build's package folder, used as a user would under Wine: in a prefix and HOME of the
// test's own (Wine links the desktop folder into HOME), silently (/S, /D=, /PURGE), and checked
// from outside: the files in the folder, the shortcuts' targets and descriptions read from the
// .lnk files, the uninstall entry read with Wine's reg.exe.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/e2e/harness/ShellLink.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/e2e/harness/WinePrefix.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kWineTimeout = std::chrono::minutes(2);
const fs::path kPackage = KOLVE_WINDOWS_PACKAGE_DIR;
const std::string kVersion = KOLVE_VERSION;
const fs::path kSetup = kPackage / ("kolve-b2b-" + kVersion + "-setup.exe");
const fs::path kZip = kPackage / ("kolve-b2b-" + kVersion + "-windows-x64.zip");
const std::string kUninstallKey =
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kolve B2B";
const std::vector<std::string> kProgramFiles = {"kolve-b2b.exe", "kolve-link.exe", "Rijndael.dll",
                                                "banner.bmp", "banner@2x.bmp", "kolve-b2b.ico",
                                                "portal.ini.example", "uninstall.exe"};

const std::string kSettings = "[portal]\r\nHost=portal.example.com\r\n"
                              "PayloadKey=Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa\r\n"
                              "PayloadIV=Ue4Io7Pa1Sd9Fg2H\r\nSignaturePrefix=Ab3#d\r\n"
                              "SignatureSuffix=zQ\r\n[remember]\r\nPasswordKey=Kolve-wine-1\r\n";
// A remembered sign-in as the launcher writes it; its bytes only have to survive.
const std::string kRemembered = "[Login]\r\nCustomer=KOLVE01\r\nUser=ayşe\r\nPassword=9F3A\r\n";

// One of a registry key's values by name; empty when there is none.
std::string ValueOf(const std::map<std::string, std::string>& values, const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

// One display and one prefix for the whole program: making a prefix takes several seconds.
// Each test starts with the launcher not installed.
struct Machine {
    TempDir folder;
    TestDisplay display{folder / "display"};
    WinePrefix prefix{folder.Path()};
};
Machine& TheMachine() {
    static Machine machine;
    return machine;
}

class WindowsSetup : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kSetup) || !fs::exists(kZip))
            GTEST_SKIP() << "no " << kSetup.filename() << " and " << kZip.filename() << " in "
                         << kPackage << ": run scripts/package-windows";
        Forget();
    }
    void TearDown() override {
        if (!IsSkipped())
            Forget();
    }

    const WinePrefix& prefix() { return TheMachine().prefix; }

    // The prefix's user folder (C:\users\NAME), named after the Unix user.
    fs::path UserFolder() {
        for (const auto& entry : fs::directory_iterator(TheMachine().folder / "prefix/drive_c/users"))
            if (entry.path().filename() != "Public" && fs::is_directory(entry.path() / "AppData"))
                return entry.path();
        ADD_FAILURE() << "no user folder in the prefix";
        return {};
    }
    fs::path DefaultFolder() { return UserFolder() / "AppData/Local/Programs/Kolve B2B"; }
    fs::path StartMenuLink() {
        return UserFolder() /
               "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kolve B2B v3.lnk";
    }
    fs::path DesktopLink() { return UserFolder() / "Desktop/Kolve B2B v3.lnk"; }
    fs::path DriveC() { return TheMachine().folder / "prefix/drive_c"; }
    fs::path ElsewhereFolder() { return DriveC() / "Kolve Elsewhere/B2B"; }

    // Removes every trace of an earlier installation, so that each test starts afresh.
    void Forget() {
        fs::remove_all(DefaultFolder());
        fs::remove_all(DriveC() / "Kolve Elsewhere");
        fs::remove(StartMenuLink());
        fs::remove(DesktopLink());
        // A wineserver kept running makes each Windows program start in a fraction of a second;
        // it may have been ended, with every program of the prefix, by the test before.
        ChildProcess server("wineserver", {"-p"}, prefix().Env(), logDir / "server");
        server.WaitExit(kWineTimeout);
        Wine({"reg", "delete", kUninstallKey, "/f"}, "forget");
    }

    std::map<std::string, std::string> Env() {
        auto env = prefix().Env();
        env["DISPLAY"] = TheMachine().display.Env().at("DISPLAY");
        if (!locale.empty())
            env["LC_ALL"] = locale;
        return env;
    }
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args,
                                        const std::string& logName) {
        return std::make_unique<ChildProcess>("wine", args, Env(), logDir / logName);
    }
    // Runs a Windows program to its end; returns its exit code (-1 when it did not end).
    int Wine(const std::vector<std::string>& args, const std::string& logName,
             std::string* output = nullptr) {
        const auto run = Start(args, logName);
        const auto code = run->WaitExit(kWineTimeout);
        if (output)
            *output = run->Output();
        return code.value_or(-1);
    }
    // `option` (/D= or _?=) with a folder, as the last words of the command line, the way they
    // are typed: without quotes around a folder with spaces. Wine puts quotes around an
    // argument with spaces, so the folder goes as one argument a word.
    static std::vector<std::string> FolderOption(const std::string& option,
                                                 const std::string& folder) {
        std::vector<std::string> words;
        std::istringstream split(option + folder);
        for (std::string word; split >> word;)
            words.push_back(word);
        return words;
    }

    // Setup, silently, into `folder` when one is given; returns its exit code.
    int Install(const fs::path& folder = {}) {
        std::vector<std::string> args = {kSetup.string(), "/S"};
        if (!folder.empty())
            for (auto& word : FolderOption("/D=", WindowsPath(folder)))
                args.push_back(word);
        return Wine(args, "setup");
    }
    // The uninstaller of `folder`, silently; returns its exit code. It is run as it runs
    // itself: a copy in the temporary folder, told with _?= which folder to uninstall, so
    // that the uninstaller in that folder can go too. Run so, it is waited for.
    int Uninstall(const fs::path& folder, const std::vector<std::string>& options = {}) {
        const fs::path copy = logDir / "uninstall-copy.exe";
        fs::copy_file(folder / "uninstall.exe", copy, fs::copy_options::overwrite_existing);
        std::vector<std::string> args = {copy.string(), "/S"};
        args.insert(args.end(), options.begin(), options.end());
        for (auto& word : FolderOption("_?=", WindowsPath(folder)))
            args.push_back(word);
        return Wine(args, "uninstall");
    }

    // The uninstall entry's values by name; empty when there is no entry.
    std::map<std::string, std::string> UninstallEntry() {
        std::string output;
        std::map<std::string, std::string> values;
        if (Wine({"reg", "query", kUninstallKey}, "query", &output) != 0)
            return values;
        static const std::regex kValue(R"(^\s+(\S+)\s+(REG_\w+)\s+(.*?)\r?$)");
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_match(line, match, kValue))
                values[match[1]] = match[3];
        }
        return values;
    }

    // The Windows form of a folder in the prefix's drive C:.
    std::string WindowsPath(const fs::path& folder) {
        std::string path = "C:" + folder.string().substr(DriveC().string().size());
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    // kolve-link.exe --machine from `folder`, with a portal.ini there: its two lines.
    void ExpectKolveLinkRuns(const fs::path& folder) {
        WriteFile(folder / "portal.ini", kSettings);
        std::string output;
        EXPECT_EQ(Wine({(folder / "kolve-link.exe").string(), "--machine"}, "link", &output), 0)
            << ReadFile(logDir / "link.err");
        EXPECT_TRUE(std::regex_search(output, std::regex(R"(^\S+\r?\n\S+\r?\n$)"))) << output;
    }

    void ExpectProgramFiles(const fs::path& folder) {
        for (const auto& file : kProgramFiles)
            EXPECT_TRUE(fs::is_regular_file(folder / file)) << folder / file;
        EXPECT_FALSE(fs::exists(folder / "portal.ini")) << "a package without settings";
    }

    TempDir logDir;
    // The system's locale for the programs run, when not the prefix's Turkish one.
    std::string locale;
};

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
    EXPECT_EQ(ValueOf(entry, "DisplayIcon"),
              WindowsPath(folder) + "\\kolve-b2b.ico");
    EXPECT_EQ(ValueOf(entry, "InstallLocation"),
              WindowsPath(folder));
    EXPECT_EQ(ValueOf(entry, "UninstallString"),
              "\"" + WindowsPath(folder) + "\\uninstall.exe\"");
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
    EXPECT_EQ(ValueOf(entry, "InstallLocation"),
              WindowsPath(folder));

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
    ASSERT_TRUE(WaitUntil([&] { return !TracedMessageBoxTexts(launcher->Errors()).empty(); },
                          kWineTimeout))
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
