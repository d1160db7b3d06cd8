// Setup's look for the Microsoft Edge WebView2 Runtime under Wine: the runtime's registry values,
// policy, variable and folders laid into the test's prefix as the runtime's installer and an
// administrator leave them; what a silent setup records in the uninstall entry; and the page an
// interactive setup shows without a runtime, read from the window with window-texts.exe and
// used with the keyboard: its button opens the download page in the prefix's browser (a script
// of the test's own), Next goes on to a complete installation.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>

#include "tests/e2e/WindowsSetupFixture.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

const fs::path kWindowTexts = KOLVE_WINDOWS_WINDOW_TEXTS;
const fs::path kSetupTexts = fs::path(KOLVE_SOURCE_DIR) / "packaging/windows/texts.nsh";
const std::string kClientKey =
    "SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
const std::string kClientStateKey =
    "SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
const std::string kPolicyKey =
    "SOFTWARE\\Policies\\Microsoft\\Edge\\WebView2\\BrowserExecutableFolder";
const std::string kVariable = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";
const std::string kDownloadPage = "https://developer.microsoft.com/microsoft-edge/webview2/";
const std::string kRuntimeVersion = "120.0.2210.91";

// One of setup's texts, `name` in `language` (LANG_ENGLISH, LANG_TURKISH), as texts.nsh gives it
// (with $\r and $\n as the characters); empty when there is none.
std::string SetupText(const std::string& name, const std::string& language) {
    std::istringstream lines(ReadFile(kSetupTexts));
    const std::regex kLangString(R"re(^LangString (\w+) \$\{(\w+)\} "(.*)"$)re");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, kLangString) && match[1] == name &&
            match[2] == language) {
            std::string text = match[3];
            for (const auto& [escape, character] :
                 {std::pair<std::string, std::string>{"$\\r", "\r"}, {"$\\n", "\n"}})
                for (size_t at; (at = text.find(escape)) != std::string::npos;)
                    text.replace(at, escape.size(), character);
            return text;
        }
    }
    return {};
}

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class WindowsSetupRuntime : public WindowsSetup {
public:
    enum Place { Machine32, Machine64, User };
    using WindowsSetup::DefaultFolder;
    using WindowsSetup::extraEnv;
    using WindowsSetup::WindowsPath;

    void SetUp() override {
        WindowsSetup::SetUp();
        if (!IsSkipped())
            ForgetRuntime();
    }

    // Folders the runtimes of a test lie in: one of the test's own, and the default locations.
    fs::path Runtimes() { return DriveC() / "WebView2 Runtimes"; }
    fs::path MachineDefault() {
        return DriveC() / "Program Files (x86)/Microsoft/EdgeWebView/Application";
    }
    fs::path UserDefault() {
        return UserFolder() / "AppData/Local/Microsoft/EdgeWebView/Application";
    }

    // Records `version` of the Evergreen runtime in `place` as its installer does: the
    // ClientState key's "EBWebView" (the version folder, under `location`, by default the
    // runtime's default folder) and "pv", the Clients key's "pv", "location" and "name".
    void Record(Place place, const std::string& version, const fs::path& location = {}) {
        const fs::path folder =
            (location.empty() ? (place == User ? UserDefault() : MachineDefault()) : location);
        Reg(place, kClientStateKey,
            {"/v", "EBWebView", "/t", "REG_SZ", "/d", WindowsPath(folder / version)});
        Reg(place, kClientStateKey, {"/v", "pv", "/t", "REG_SZ", "/d", version});
        Reg(place, kClientKey, {"/v", "pv", "/t", "REG_SZ", "/d", version});
        Reg(place, kClientKey, {"/v", "location", "/t", "REG_SZ", "/d", WindowsPath(folder)});
        Reg(place, kClientKey,
            {"/v", "name", "/t", "REG_SZ", "/d", "Microsoft Edge WebView2 Runtime"});
    }
    // Records a version folder that is a number, as no installer writes it.
    void RecordNumber(Place place, int value) {
        Reg(place, kClientStateKey,
            {"/v", "EBWebView", "/t", "REG_DWORD", "/d", std::to_string(value)});
    }
    // Names `folder` as the runtime folder of the program `program` by policy under `root`.
    void Policy(const std::string& root, const std::string& program, const fs::path& folder) {
        ASSERT_EQ(Wine({"reg", "add", root + "\\" + kPolicyKey, "/v", program, "/t", "REG_SZ", "/d",
                        WindowsPath(folder), "/f"},
                       "reg"),
                  0);
    }
    // Lays a client library into the runtime folder `folder`: a stand-in file, since setup,
    // like the launcher's search, looks only for the file.
    void LayClientLibrary(const fs::path& folder) {
        fs::create_directories(folder / "EBWebView/x64");
        WriteFile(folder / "EBWebView/x64/EmbeddedBrowserWebView.dll", "client library");
    }
    // What setup recorded: the uninstall entry's WebView2Runtime value.
    std::string Finding() { return ValueOf(UninstallEntry(), "WebView2Runtime"); }

    // Adds the value `value` (reg's arguments) to `key` in `place`.
    void Reg(Place place, const std::string& key, std::vector<std::string> value) {
        std::vector<std::string> args = {"reg", "add", (place == User ? "HKCU\\" : "HKLM\\") + key};
        args.insert(args.end(), value.begin(), value.end());
        args.push_back("/f");
        if (place != User)
            args.push_back(place == Machine32 ? "/reg:32" : "/reg:64");
        ASSERT_EQ(Wine(args, "reg"), 0) << ReadFile(logDir / "reg.err");
    }

protected:
    // No runtime in any place, no policy, no variable.
    void ForgetRuntime() {
        // One start of reg.exe for all of them: a key in brackets with a "-" is deleted, and
        // the 32-bit view's keys of HKLM\SOFTWARE lie under WOW6432Node.
        const fs::path forget = logDir / "forget-runtime.reg";
        WriteFile(forget, "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\" +
                              kClientKey.substr(kClientKey.find('\\') + 1) +
                              "]\r\n\r\n"
                              "[-HKEY_LOCAL_MACHINE\\" +
                              kClientKey + "]\r\n\r\n[-HKEY_CURRENT_USER\\" + kClientKey +
                              "]\r\n\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\" +
                              kClientStateKey.substr(kClientStateKey.find('\\') + 1) +
                              "]\r\n\r\n[-HKEY_CURRENT_USER\\" + kClientStateKey +
                              "]\r\n\r\n[-HKEY_LOCAL_MACHINE\\" + kPolicyKey +
                              "]\r\n\r\n[-HKEY_CURRENT_USER\\" + kPolicyKey + "]\r\n");
        std::string file = "Z:" + forget.string();
        std::replace(file.begin(), file.end(), '/', '\\');
        ASSERT_EQ(Wine({"reg", "import", file}, "forget-runtime"), 0)
            << ReadFile(logDir / "forget-runtime.err");
        fs::remove_all(Runtimes());
        fs::remove_all(MachineDefault());
        fs::remove_all(UserDefault());
        extraEnv.erase(kVariable);
    }

    // The texts setup's window shows, read by window-texts.exe; empty while there is no window.
    std::vector<std::string> WindowTexts() {
        std::string output;
        if (Wine({kWindowTexts.string(), "Kolve B2B "}, "window-texts", &output) != 0)
            return {};
        std::vector<std::string> texts;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            std::string text;
            for (size_t at = 0; at < line.size(); ++at) {
                if (line[at] == '\\' && at + 1 < line.size()) {
                    const char kind = line[++at];
                    text += kind == 'r' ? '\r' : kind == 'n' ? '\n' : kind;
                } else {
                    text += line[at];
                }
            }
            texts.push_back(text);
        }
        return texts;
    }
    // Waits until setup's window shows `text`; returns everything it shows then, or nothing.
    std::optional<std::vector<std::string>> WaitForText(const std::string& text) {
        std::vector<std::string> texts;
        if (!WaitUntil([&] { return Shows(texts = WindowTexts(), text); }, kWineTimeout)) {
            ADD_FAILURE() << "setup never showed \"" << text << "\"; its last texts:\n"
                          << ::testing::PrintToString(texts);
            return std::nullopt;
        }
        return texts;
    }
    // Waits until setup's window, or what is left of it, no longer shows `text`.
    bool WaitUntilGone(const std::string& text) {
        return WaitUntil([&] { return !Shows(WindowTexts(), text); }, kWineTimeout);
    }
};

struct FindingCase {
    const char* name;
    std::function<void(WindowsSetupRuntime&)> arrange;
    const char* finding;
};

void PrintTo(const FindingCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsSetupFinding : public WindowsSetupRuntime,
                            public ::testing::WithParamInterface<FindingCase> {};

// A silent setup installs whatever it finds, with exit code 0, and records the finding.
TEST_P(WindowsSetupFinding, SilentSetupInstallsAndRecordsWhetherTheRuntimeIsThere) {
    GetParam().arrange(*this);
    ASSERT_EQ(Install(), 0);
    ExpectProgramFiles(DefaultFolder());
    EXPECT_EQ(Finding(), GetParam().finding);
}

using T = WindowsSetupRuntime;
INSTANTIATE_TEST_SUITE_P(
    ByRuntime, WindowsSetupFinding,
    ::testing::Values(
        FindingCase{"None", [](T&) {}, "missing"},
        FindingCase{"PerUser",
                    [](T& t) {
                        t.Record(T::User, kRuntimeVersion, t.Runtimes() / "User");
                        t.LayClientLibrary(t.Runtimes() / "User" / kRuntimeVersion);
                    },
                    "found"},
        FindingCase{"PerUserInTheDefaultFolder",
                    [](T& t) {
                        t.Record(T::User, kRuntimeVersion);
                        t.LayClientLibrary(t.UserDefault() / kRuntimeVersion);
                    },
                    "found"},
        FindingCase{"PerMachineIn32BitViewInTheDefaultFolder",
                    [](T& t) {
                        t.Record(T::Machine32, kRuntimeVersion);
                        t.LayClientLibrary(t.MachineDefault() / kRuntimeVersion);
                    },
                    "found"},
        // Microsoft's loader reads the 32-bit view only.
        FindingCase{"PerMachineIn64BitViewOnly",
                    [](T& t) {
                        t.Record(T::Machine64, kRuntimeVersion, t.Runtimes() / "Machine");
                        t.LayClientLibrary(t.Runtimes() / "Machine" / kRuntimeVersion);
                    },
                    "missing"},
        FindingCase{"OlderThanTheMinimum",
                    [](T& t) {
                        t.Record(T::Machine32, "86.0.615.0", t.Runtimes() / "Machine");
                        t.LayClientLibrary(t.Runtimes() / "Machine/86.0.615.0");
                    },
                    "missing"},
        FindingCase{"APreviewChannelOnly",
                    [](T& t) {
                        t.Reg(T::User,
                              "SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\"
                              "{65C35B14-6C1D-4122-AC46-7148CC9D6497}",
                              {"/v", "EBWebView", "/t", "REG_SZ", "/d",
                               t.WindowsPath(t.Runtimes() / "Canary/123.0.1.0")});
                        t.LayClientLibrary(t.Runtimes() / "Canary/123.0.1.0");
                    },
                    "found"},
        FindingCase{"AnOlderInstallationWithItsLibraryBesideANewerWithout",
                    [](T& t) {
                        t.Record(T::Machine32, "121.0.0.1");
                        t.Record(T::User, kRuntimeVersion, t.Runtimes() / "User");
                        t.LayClientLibrary(t.Runtimes() / "User" / kRuntimeVersion);
                    },
                    "found"},
        FindingCase{"TheVersionAnUninstallLeaves",
                    [](T& t) {
                        t.Record(T::User, "0.0.0.0", t.Runtimes() / "User");
                        t.LayClientLibrary(t.Runtimes() / "User/0.0.0.0");
                    },
                    "missing"},
        FindingCase{"AVersionOfThreeNumbers",
                    [](T& t) {
                        t.Record(T::Machine64, "120.0.2210", t.Runtimes() / "Machine");
                        t.LayClientLibrary(t.Runtimes() / "Machine/120.0.2210");
                    },
                    "missing"},
        FindingCase{"AVersionWithALetter",
                    [](T& t) {
                        t.Record(T::User, "120.0.22a0.91", t.Runtimes() / "User");
                        t.LayClientLibrary(t.Runtimes() / "User/120.0.22a0.91");
                    },
                    "missing"},
        FindingCase{"AVersionThatIsANumber", [](T& t) { t.RecordNumber(T::User, 120); }, "missing"},
        FindingCase{"AVersionFolderWithoutTheClientLibrary",
                    [](T& t) {
                        t.Record(T::User, kRuntimeVersion, t.Runtimes() / "User");
                        fs::create_directories(t.Runtimes() / "User" / kRuntimeVersion);
                    },
                    "missing"},
        FindingCase{"APolicyForTheLauncher",
                    [](T& t) {
                        t.Policy("HKCU", "kolve-b2b.exe", t.Runtimes() / "Fixed");
                        t.LayClientLibrary(t.Runtimes() / "Fixed");
                    },
                    "found"},
        FindingCase{"APolicyForEveryProgram",
                    [](T& t) {
                        t.Policy("HKLM", "*", t.Runtimes() / "Fixed");
                        t.LayClientLibrary(t.Runtimes() / "Fixed");
                    },
                    "found"},
        // The policy replaces the search, in the launcher as in setup.
        FindingCase{"APolicyFolderWithoutTheLibraryOverAnInstalledRuntime",
                    [](T& t) {
                        t.Record(T::User, kRuntimeVersion, t.Runtimes() / "User");
                        t.LayClientLibrary(t.Runtimes() / "User" / kRuntimeVersion);
                        t.Policy("HKCU", "kolve-b2b.exe", t.Runtimes() / "Empty");
                    },
                    "missing"},
        FindingCase{"TheVariable",
                    [](T& t) {
                        t.extraEnv[kVariable] = t.WindowsPath(t.Runtimes() / "Fixed");
                        t.LayClientLibrary(t.Runtimes() / "Fixed");
                    },
                    "found"},
        FindingCase{"TheVariableNamingAFolderOfTheProgramsFolder",
                    [](T& t) {
                        t.extraEnv[kVariable] = "runtime";
                        t.LayClientLibrary(t.DefaultFolder() / "runtime");
                    },
                    "found"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PageCase {
    const char* name;
    const char* locale;
    const char* language;
    // The key of the download button's underlined letter.
    const char* downloadKey;
    // Words of the page in its language.
    const char* words;
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

// Interactive setups, whose windows window-texts.exe of the Windows build reads.
class WindowsSetupWindow : public WindowsSetupRuntime {
protected:
    void SetUp() override {
        if (!fs::exists(kWindowTexts))
            GTEST_SKIP() << "no " << kWindowTexts << ": build the Windows build";
        WindowsSetupRuntime::SetUp();
    }
};

class WindowsSetupRuntimePage : public WindowsSetupWindow,
                                public ::testing::WithParamInterface<PageCase> {};

TEST_P(WindowsSetupRuntimePage, SaysTheRuntimeIsMissingOpensTheDownloadPageAndGoesOn) {
    locale = GetParam().locale;
    const std::string language = GetParam().language;
    // The prefix's browser: a script that notes the address it is asked to open.
    const fs::path opened = logDir / "opened.txt";
    const fs::path browser = logDir / "browser";
    WriteFile(browser, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened.string() + "'\n");
    fs::permissions(browser, fs::perms::owner_all);
    ASSERT_EQ(Wine({"reg", "add", "HKCU\\Software\\Wine\\WineBrowser", "/v", "Browsers", "/d",
                    browser.string(), "/f"},
                   "reg"),
              0);

    const auto setup = Start({kSetup.string()}, "setup");
    const std::string text = SetupText("RuntimeText", language);
    ASSERT_NE(text.find(kDownloadPage), std::string::npos) << text;
    ASSERT_NE(text.find(GetParam().words), std::string::npos) << text;
    const auto page = WaitForText(text);
    ASSERT_TRUE(page);
    EXPECT_TRUE(Shows(*page, SetupText("RuntimeTitle", language)))
        << ::testing::PrintToString(*page);
    EXPECT_TRUE(Shows(*page, SetupText("RuntimeSubtitle", language)));
    EXPECT_TRUE(Shows(*page, SetupText("RuntimeDownload", language)));

    const auto window = display().WaitForWindow("^Kolve B2B ", 10000);
    ASSERT_TRUE(window);
    display().SendKey(*window, GetParam().downloadKey);
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(opened) == kDownloadPage + "\n"; }, kWineTimeout))
        << ReadFile(opened);

    // Next, as on every page after it: the folder, the components (their page is the one after
    // the folder's), the files installed.
    display().SendKey(*window, "Return");
    const std::string folder = WindowsPath(DefaultFolder());
    ASSERT_TRUE(WaitForText(folder));
    display().SendKey(*window, "Return");
    ASSERT_TRUE(WaitUntilGone(folder));
    display().SendKey(*window, "Return");
    std::string finish = SetupText("FinishText", language);
    finish.replace(finish.find("$INSTDIR"), 8, folder);
    ASSERT_TRUE(WaitForText(finish));
    display().SendKey(*window, "Return");
    EXPECT_EQ(setup->WaitExit(kWineTimeout), std::optional<int>(0));
    ExpectProgramFiles(DefaultFolder());
    EXPECT_EQ(Finding(), "missing");
}

INSTANTIATE_TEST_SUITE_P(BySystem, WindowsSetupRuntimePage,
                         ::testing::Values(PageCase{"Turkish", "tr_TR.UTF-8", "LANG_TURKISH",
                                                    "alt+s", "portal penceresi"},
                                           PageCase{"English", "C.UTF-8", "LANG_ENGLISH", "alt+d",
                                                    "portal window"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a runtime, the first page setup shows is the folder's: the runtime's page was skipped.
TEST_F(WindowsSetupWindow, ShowsNoRuntimePageWithARuntimeInstalled) {
    Record(User, kRuntimeVersion, Runtimes() / "User");
    LayClientLibrary(Runtimes() / "User" / kRuntimeVersion);
    const auto setup = Start({kSetup.string()}, "setup");
    const auto page = WaitForText(WindowsPath(DefaultFolder()));
    ASSERT_TRUE(page);
    for (const char* language : {"LANG_TURKISH", "LANG_ENGLISH"})
        EXPECT_FALSE(Shows(*page, SetupText("RuntimeTitle", language)));
    prefix().EndPrograms();
}

} // namespace
} // namespace kolve::test
