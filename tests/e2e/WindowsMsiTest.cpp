// The MSI that scripts/package-windows leaves beside setup, under Wine's msiexec as a deployment
// tool runs it: silently (/qn) for every user, started, upgraded in place from an older version
// (made by the test from the zip's folder with packaging/windows/make-msi, as the script makes
// the package's), another build of the same version, a downgrade refused, uninstalled; the
// users' data kept throughout; and the WebView2 runtime check recording in the MSI's uninstall
// entry what setup's records in its own, for the same machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "tests/e2e/WindowsSetupFixture.h"
#include "tests/e2e/harness/ShellLink.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

const fs::path kMsi = kPackage / ("kolve-b2b-" + kVersion + "-x64.msi");
const fs::path kMakeMsi = fs::path(KOLVE_SOURCE_DIR) / "packaging/windows/make-msi";
const std::string kUninstallRoot =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kOlderVersion = "2.9.0";
const std::string kRemembered = "[Login]\r\nCustomer=KOLVE01\r\nUser=ayşe\r\nPassword=9F3A\r\n";
// The MSI installs setup's files, with the runtime check beside the program in place of an
// uninstaller of its own.
const std::vector<std::string> kMsiFiles = [] {
    std::vector<std::string> files = kProgramFiles;
    std::replace(files.begin(), files.end(), std::string("uninstall.exe"),
                 std::string("webview2-check.exe"));
    return files;
}();
const std::string kPolicyKey =
    "SOFTWARE\\Policies\\Microsoft\\Edge\\WebView2\\BrowserExecutableFolder";
const std::string kClientStateKey =
    "SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// A Linux path as Windows programs under Wine name it, on drive Z:.
std::string OnDriveZ(const fs::path& path) {
    std::string name = "Z:" + path.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// The ProductCode property of an MSI, read with msiinfo.
std::string ProductCode(const fs::path& msi, const fs::path& logBase) {
    ChildProcess info("msiinfo", {"export", msi.string(), "Property"}, {}, logBase);
    EXPECT_EQ(info.WaitExit(kWineTimeout), std::optional<int>(0)) << info.Errors();
    std::smatch match;
    const std::string output = info.Output();
    if (std::regex_search(output, match, std::regex(R"(ProductCode\t(\{[0-9A-F-]{36}\}))")))
        return match[1];
    ADD_FAILURE() << "no ProductCode in " << msi << ":\n" << output;
    return {};
}

// The product codes of the MSIs the program's tests installed, so that each test can start
// with none installed.
std::set<std::string>& Installed() {
    static std::set<std::string> codes;
    return codes;
}

class WindowsMsi : public WindowsSetup {
protected:
    void SetUp() override {
        WindowsSetup::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(fs::exists(kMsi)) << "scripts/package-windows made no " << kMsi;
        ForgetProducts();
    }
    void TearDown() override {
        if (!IsSkipped())
            ForgetProducts();
        WindowsSetup::TearDown();
    }

    void ForgetProducts() {
        for (const auto& code : Installed())
            if (!UninstallEntry(kUninstallRoot + code).empty())
                Msiexec({"/x", code});
        Installed().clear();
    }

    // msiexec with `args`, silently, with a verbose log; returns its exit code.
    int Msiexec(std::vector<std::string> args) {
        args.insert(args.begin(), "msiexec");
        args.insert(args.end(), {"/qn", "/l*v", OnDriveZ(logDir / "msiexec.log")});
        return Wine(args, "msiexec");
    }
    std::string MsiLog() { return ReadFile(logDir / "msiexec.log"); }

    // Installs `msi` silently; returns msiexec's exit code.
    int InstallMsi(const fs::path& msi) {
        const std::string code = ProductCode(msi, logDir / "msiinfo");
        Installed().insert(code);
        return Msiexec({"/i", OnDriveZ(msi)});
    }
    int UninstallMsi(const fs::path& msi) { return Msiexec({"/x", OnDriveZ(msi)}); }
    std::map<std::string, std::string> EntryOf(const fs::path& msi) {
        return UninstallEntry(kUninstallRoot + ProductCode(msi, logDir / "msiinfo"));
    }

    // An MSI of `version` made from the zip's application folder, as the package script makes
    // the package's.
    fs::path MakeMsi(const std::string& version) {
        const fs::path unpacked = logDir / "unpacked";
        if (!fs::exists(unpacked / "Kolve B2B")) {
            ChildProcess unzip("unzip", {"-q", kZip.string(), "-d", unpacked.string()}, {},
                               logDir / "unzip");
            EXPECT_EQ(unzip.WaitExit(kWineTimeout), std::optional<int>(0)) << unzip.Errors();
        }
        const fs::path msi =
            logDir / ("kolve-b2b-" + version + "-" + std::to_string(made_++) + "-x64.msi");
        ChildProcess make(kMakeMsi.string(),
                          {version, (unpacked / "Kolve B2B").string(), msi.string()}, {},
                          logDir / "make-msi");
        EXPECT_EQ(make.WaitExit(kWineTimeout), std::optional<int>(0)) << make.Errors();
        return msi;
    }

    // The Start-menu entry: the MSI puts it into ProgramMenuFolder, which the Windows Installer
    // makes the all-users Start menu for an MSI with ALLUSERS=1; Wine's makes it the user's
    // whatever ALLUSERS says. Empty when neither has it.
    fs::path StartMenuEntry() {
        for (const auto& link : {MachineStartMenuLink(), StartMenuLink()})
            if (fs::exists(link))
                return link;
        return {};
    }

    void ExpectMsiFiles(const fs::path& folder) {
        for (const auto& file : kMsiFiles)
            EXPECT_TRUE(fs::is_regular_file(folder / file)) << folder / file;
    }

    // Data the users made: the settings and a remembered sign-in an administrator put beside
    // the program, and a user's own data folder.
    void WriteUsersData() {
        WriteFile(MachineFolder() / "portal.ini", kSettings);
        WriteFile(MachineFolder() / "vqr.ini", kRemembered);
        fs::create_directories(OwnDataFolder() / "CustomCache/Default");
        WriteFile(OwnDataFolder() / "vqr.ini", kRemembered);
        WriteFile(OwnDataFolder() / "CustomCache/Default/Cookies", "cookie bytes");
    }
    void ExpectUsersDataKept() {
        EXPECT_EQ(ReadFile(MachineFolder() / "portal.ini"), kSettings);
        EXPECT_EQ(ReadFile(MachineFolder() / "vqr.ini"), kRemembered);
        EXPECT_EQ(ReadFile(OwnDataFolder() / "vqr.ini"), kRemembered);
        EXPECT_EQ(ReadFile(OwnDataFolder() / "CustomCache/Default/Cookies"), "cookie bytes");
    }

private:
    int made_ = 0;
};

TEST_F(WindowsMsi, InstallsSilentlyForEveryUserStartsAndUninstalls) {
    ASSERT_EQ(InstallMsi(kMsi), 0) << MsiLog();
    const fs::path folder = MachineFolder();
    ExpectMsiFiles(folder);
    EXPECT_FALSE(fs::exists(folder / "uninstall.exe"));
    EXPECT_FALSE(fs::exists(folder / "portal.ini")) << "a package without settings";
    EXPECT_NE(MsiLog().find("Property(S): ALLUSERS = 1"), std::string::npos)
        << "not installed for every user";
    ASSERT_FALSE(StartMenuEntry().empty());
    EXPECT_EQ(ReadShellLink(StartMenuEntry()).target, WindowsPath(folder) + "\\kolve-b2b.exe");

    const auto entry = EntryOf(kMsi);
    EXPECT_EQ(ValueOf(entry, "DisplayName"), "Kolve B2B v3");
    EXPECT_EQ(ValueOf(entry, "DisplayVersion"), kVersion);
    EXPECT_EQ(ValueOf(entry, "Publisher"), "Kolve Otomotiv");
    EXPECT_EQ(ValueOf(entry, "WebView2Runtime"), "missing");
    EXPECT_TRUE(UninstallEntry(kMachineUninstallKey).empty()) << "setup's entry";

    ExpectKolveLinkRuns(folder);
    std::string report;
    Wine({(folder / "kolve-b2b.exe").string(), "--diagnose"}, "diagnose", &report);
    EXPECT_NE(report.find("Kullanıcı veri klasörü: tamam (" + WindowsPath(folder)),
              std::string::npos)
        << report;

    // What is left is what the launcher made: its browser profile, and portal.ini.
    EXPECT_EQ(UninstallMsi(kMsi), 0) << MsiLog();
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"CustomCache", "portal.ini"}));
    EXPECT_TRUE(StartMenuEntry().empty());
    EXPECT_TRUE(EntryOf(kMsi).empty());
}

TEST_F(WindowsMsi, UpgradesAnOlderVersionInPlaceKeepingTheUsersData) {
    const fs::path older = MakeMsi(kOlderVersion);
    ASSERT_EQ(InstallMsi(older), 0) << MsiLog();
    EXPECT_EQ(ValueOf(EntryOf(older), "DisplayVersion"), kOlderVersion);
    WriteUsersData();

    ASSERT_EQ(InstallMsi(kMsi), 0) << MsiLog();
    EXPECT_TRUE(EntryOf(older).empty()) << "the older version is still registered";
    EXPECT_EQ(ValueOf(EntryOf(kMsi), "DisplayVersion"), kVersion);
    ExpectMsiFiles(MachineFolder());
    EXPECT_FALSE(StartMenuEntry().empty());
    ExpectUsersDataKept();
    ExpectKolveLinkRuns(MachineFolder());

    // The older version refuses to replace the newer one.
    EXPECT_NE(InstallMsi(older), 0);
    EXPECT_NE(MsiLog().find("WIX_DOWNGRADE_DETECTED = {"), std::string::npos) << MsiLog();
    EXPECT_TRUE(EntryOf(older).empty());
    EXPECT_EQ(ValueOf(EntryOf(kMsi), "DisplayVersion"), kVersion);
    ExpectMsiFiles(MachineFolder());

    // Uninstalling removes the MSI's files; what the users made stays.
    EXPECT_EQ(UninstallMsi(kMsi), 0) << MsiLog();
    for (const auto& file : kMsiFiles)
        EXPECT_FALSE(fs::exists(MachineFolder() / file)) << file;
    EXPECT_TRUE(StartMenuEntry().empty());
    EXPECT_TRUE(EntryOf(kMsi).empty());
    ExpectUsersDataKept();
}

TEST_F(WindowsMsi, AnotherBuildOfTheSameVersionReplacesTheInstalledOne) {
    const fs::path rebuilt = MakeMsi(kVersion);
    ASSERT_NE(ProductCode(rebuilt, logDir / "msiinfo"), ProductCode(kMsi, logDir / "msiinfo"));
    ASSERT_EQ(InstallMsi(kMsi), 0) << MsiLog();
    fs::remove(MachineFolder() / "banner.bmp");

    ASSERT_EQ(InstallMsi(rebuilt), 0) << MsiLog();
    EXPECT_TRUE(EntryOf(kMsi).empty()) << "two of the same version are registered";
    EXPECT_EQ(ValueOf(EntryOf(rebuilt), "DisplayVersion"), kVersion);
    ExpectMsiFiles(MachineFolder());

    EXPECT_EQ(UninstallMsi(rebuilt), 0) << MsiLog();
    EXPECT_FALSE(fs::exists(MachineFolder()));
}

class WindowsMsiRuntime;

struct RuntimeCase {
    const char* name;
    // Lays the runtime (or not) into the prefix, given the program folder and a folder of the
    // test's own.
    std::function<void(WindowsMsiRuntime&, const fs::path& programFolder, const fs::path& runtimes)>
        arrange;
    const char* finding;
};

void PrintTo(const RuntimeCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsMsiRuntime : public WindowsMsi, public ::testing::WithParamInterface<RuntimeCase> {
public:
    using WindowsSetup::WindowsPath;

    void Reg(const std::vector<std::string>& args) {
        std::vector<std::string> command = {"reg", "add"};
        command.insert(command.end(), args.begin(), args.end());
        command.push_back("/f");
        ASSERT_EQ(Wine(command, "reg"), 0) << ReadFile(logDir / "reg.err");
    }
    // The client library in a runtime folder: a stand-in, since both checks look only for it.
    static void LayClientLibrary(const fs::path& folder) {
        fs::create_directories(folder / "EBWebView/x64");
        WriteFile(folder / "EBWebView/x64/EmbeddedBrowserWebView.dll", "client library");
    }

protected:
    void TearDown() override {
        if (!IsSkipped()) {
            for (const char* key : {"HKLM\\SOFTWARE\\Policies\\Microsoft\\Edge\\WebView2",
                                    "HKLM\\SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate"})
                Wine({"reg", "delete", key, "/f"}, "forget-runtime");
            fs::remove_all(Runtimes());
        }
        WindowsMsi::TearDown();
    }
    fs::path Runtimes() { return DriveC() / "WebView2 Runtimes"; }
};

// Setup for every user and the MSI, on the same machine, record the same finding.
TEST_P(WindowsMsiRuntime, RecordsWhatSetupRecords) {
    GetParam().arrange(*this, MachineFolder(), Runtimes());
    ASSERT_EQ(Install({}, kSetup, {"/ALLUSERS"}), 0);
    EXPECT_EQ(ValueOf(UninstallEntry(kMachineUninstallKey), "WebView2Runtime"), GetParam().finding);
    ASSERT_EQ(Uninstall(MachineFolder()), 0);

    ASSERT_EQ(InstallMsi(kMsi), 0) << MsiLog();
    EXPECT_EQ(ValueOf(EntryOf(kMsi), "WebView2Runtime"), GetParam().finding) << MsiLog();
    EXPECT_EQ(UninstallMsi(kMsi), 0) << MsiLog();
}

using R = WindowsMsiRuntime;
INSTANTIATE_TEST_SUITE_P(
    ByRuntime, WindowsMsiRuntime,
    ::testing::Values(
        RuntimeCase{"None", [](R&, const fs::path&, const fs::path&) {}, "missing"},
        RuntimeCase{"PerMachine",
                    [](R& t, const fs::path&, const fs::path& runtimes) {
                        const fs::path folder = runtimes / "Machine/120.0.2210.91";
                        t.Reg({"HKLM\\" + kClientStateKey, "/v", "EBWebView", "/t", "REG_SZ", "/d",
                               t.WindowsPath(folder), "/reg:32"});
                        R::LayClientLibrary(folder);
                    },
                    "found"},
        RuntimeCase{"PerMachineOlderThanTheMinimum",
                    [](R& t, const fs::path&, const fs::path& runtimes) {
                        const fs::path folder = runtimes / "Machine/86.0.615.0";
                        t.Reg({"HKLM\\" + kClientStateKey, "/v", "EBWebView", "/t", "REG_SZ", "/d",
                               t.WindowsPath(folder), "/reg:32"});
                        R::LayClientLibrary(folder);
                    },
                    "missing"},
        RuntimeCase{"APolicyForEveryProgram",
                    [](R& t, const fs::path&, const fs::path& runtimes) {
                        t.Reg({"HKLM\\" + kPolicyKey, "/v", "*", "/t", "REG_SZ", "/d",
                               t.WindowsPath(runtimes / "Fixed")});
                        R::LayClientLibrary(runtimes / "Fixed");
                    },
                    "found"},
        // A relative folder is the program folder's: the check knows where the MSI put it.
        RuntimeCase{"APolicyFolderInTheProgramFolder",
                    [](R& t, const fs::path& program, const fs::path&) {
                        t.Reg({"HKLM\\" + kPolicyKey, "/v", "kolve-b2b.exe", "/t", "REG_SZ", "/d",
                               "Runtime"});
                        R::LayClientLibrary(program / "Runtime");
                    },
                    "found"},
        RuntimeCase{"APolicyFolderWithoutTheLibrary",
                    [](R& t, const fs::path&, const fs::path& runtimes) {
                        t.Reg({"HKLM\\" + kPolicyKey, "/v", "*", "/t", "REG_SZ", "/d",
                               t.WindowsPath(runtimes / "Empty")});
                        fs::create_directories(runtimes / "Empty");
                    },
                    "missing"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kolve::test
