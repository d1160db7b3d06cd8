// The program's own WebView2 runtime search side by side with Microsoft's WebView2Loader.dll,
// under Wine: each layout of the table below (registry values, folders, the override variable,
// policies) is put before both, and both must load the same client library (a strict stand-in
// built against Microsoft's WebView2.h, StandInClient.cpp) with the same arguments, the same
// number of times. The rows state what Microsoft's loader does, so that a row that no longer
// holds for it shows too. Two rows are where this program is stricter on purpose, and say why.
// Microsoft's files come from the SDK folder this build was configured with
// (KOLVE_WEBVIEW2_SDK_DIR) and are copied into the test's folder only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows/Windows.h"

#include "platform/text/Utf.h"
#include "tests/platform/webview2/FakeRuntimeInstall.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;
using I = FakeRuntimeInstall;

fs::path ProgramFolder() {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return fs::path(program).parent_path();
}

// The SDK folder as this Windows program sees it: Wine's Z: drive is the Linux root.
fs::path SdkFolder() {
    std::string folder = std::string("Z:") + KOLVE_WEBVIEW2_SDK_DIR;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return Utf8ToWide(folder);
}

// The stand-in client library, built beside the test programs' folder.
fs::path StandIn() {
    return ProgramFolder().parent_path() / "tests" / "webview2-standin" /
           "EmbeddedBrowserWebView.dll";
}
// Lays the stand-in as the client library of the runtime folder `folder`.
void Lay(const fs::path& folder) {
    FakeRuntimeInstall::Lay(folder, StandIn());
}

constexpr char kLauncher[] = "kolve-b2b.exe";

class LoaderDifferential : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path loader = SdkFolder() / "x64" / "WebView2Loader.dll";
        ASSERT_TRUE(fs::exists(loader))
            << "Microsoft's WebView2Loader.dll is missing: " << loader.string()
            << ". It comes from the Microsoft.Web.WebView2 package (build/native/x64/), laid in "
               "../shared/webview2-sdk/ beside the project's folder (see the README there), or "
               "in the folder KOLVE_WEBVIEW2_SDK names when the build is configured.";
        fs::create_directories(App());
        fs::create_directories(Dir() / "microsoft");
        fs::create_directories(Work());
        fs::copy_file(loader, Dir() / "microsoft" / "WebView2Loader.dll");
        fs::copy_file(ProgramFolder().parent_path() / "tests" / "webview2-loader-host" /
                          "loader-host.exe",
                      App() / kLauncher);
    }
    const fs::path& Dir() const { return dir.Path(); }
    fs::path App() const { return Dir() / "Kolve B2B"; }
    fs::path Work() const { return Dir() / "work"; }
    struct Outcome {
        std::string calls;   // the stand-in's lines
        std::string outcome; // what the host saw
    };
    // Runs the host once, in the working folder, and returns the stand-in's log and its outcome.
    Outcome Run(const std::string& name, bool microsoft) {
        const fs::path log = Dir() / (name + ".log");
        const fs::path outcome = Dir() / (name + ".outcome");
        SetEnvironmentVariableW(L"KOLVE_STANDIN_LOG", log.c_str());
        std::wstring command =
            L"\"" + (App() / kLauncher).wstring() + L"\" " +
            (microsoft
                 ? L"microsoft \"" + (Dir() / "microsoft" / "WebView2Loader.dll").wstring() + L"\" "
                 : L"ours ") +
            L"\"" + (Dir() / "CustomCache").wstring() + L"\" \"" + outcome.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   Work().c_str(), &startup, &process));
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD exitCode = 1;
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        EXPECT_EQ(exitCode, 0u) << name;
        return {ReadFile(log), ReadFile(outcome)};
    }

    TempDir dir;
};

// The line the stand-in writes for a call of Microsoft's loader or ours, from the runtime
// folder `folder` (under the test's folder), as runtime kind `kind`.
std::string Call(const fs::path& folder, int kind, const fs::path& profile) {
    return "call library=" +
           Utf16ToUtf8((folder / "EBWebView" / "x64" / "EmbeddedBrowserWebView.dll")
                           .make_preferred()
                           .u16string()) +
           " checkRunningInstance=1 runtimeKind=" + std::to_string(kind) +
           " userDataFolder=" + Utf16ToUtf8(profile.u16string()) +
           " options=(null) apartment=sta handler=answers\n";
}

struct Row {
    const char* name;
    // Lays the row out: the registry through `install`, folders under `dir` (the test's
    // folder; the program lies in "Kolve B2B", the working folder is "work").
    std::function<void(I& install, const fs::path& dir)> lay;
    fs::path loads;          // the runtime folder under the test's folder; empty: none
    int kind = 0;            // the runtime kind both pass
    int calls = 1;           // the stand-in's calls
    const char* refuse = ""; // the stand-in refuses its first call: "return" or "report"
    // Where this program is stricter: it loads nothing and says so, with these words.
    const char16_t* oursRefuses = nullptr;
};

const fs::path kVersion = "140.0.3485.81";
// A folder whose full path is longer than 520 characters.
const fs::path kLongFolder = fs::path(std::string(120, 'a')) / std::string(120, 'b') /
                             std::string(120, 'c') / std::string(120, 'd') / "Fixed";

std::wstring W(const fs::path& path) {
    return fs::path(path).make_preferred().wstring();
}

const Row kRows[] = {
    {"as the installer writes it, per machine",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeWebView" / kVersion);
         i.Install(I::Machine, d / "EdgeWebView" / kVersion);
     },
     "EdgeWebView/140.0.3485.81"},
    {"as the installer writes it, per user",
     [](I& i, const fs::path& d) {
         Lay(d / "User" / kVersion);
         i.Install(I::User, d / "User" / kVersion);
     },
     "User/140.0.3485.81"},
    {"ClientState only",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeWebView" / kVersion);
         i.RecordFolder(I::Machine, W(d / "EdgeWebView" / kVersion));
     },
     "EdgeWebView/140.0.3485.81"},
    {"the version folder elsewhere than location\\pv",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeCore" / kVersion);
         i.RecordFolder(I::Machine, W(d / "EdgeCore" / kVersion));
         i.RecordClient(I::Machine, kVersion.wstring(), d / "EdgeWebView");
     },
     "EdgeCore/140.0.3485.81"},
    {"Clients only",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeWebView" / kVersion);
         i.RecordClient(I::Machine, kVersion.wstring(), d / "EdgeWebView");
     },
     ""},
    {"pv 0.0.0.0, as an uninstall leaves it",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeWebView" / "0.0.0.0");
         i.Install(I::Machine, d / "EdgeWebView" / "0.0.0.0");
     },
     ""},
    {"older than the minimum",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeWebView" / "86.0.615.0");
         i.Install(I::Machine, d / "EdgeWebView" / "86.0.615.0");
     },
     ""},
    {"the minimum",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeWebView" / "86.0.616.0");
         i.Install(I::Machine, d / "EdgeWebView" / "86.0.616.0");
     },
     "EdgeWebView/86.0.616.0"},
    {"two installed versions, the user's newer",
     [](I& i, const fs::path& d) {
         Lay(d / "Machine" / "120.0.2210.91");
         Lay(d / "User" / kVersion);
         i.Install(I::Machine, d / "Machine" / "120.0.2210.91");
         i.Install(I::User, d / "User" / kVersion);
     },
     "Machine/120.0.2210.91"},
    {"the machine's version folder gone",
     [](I& i, const fs::path& d) {
         Lay(d / "User" / kVersion);
         i.Install(I::Machine, d / "Machine" / "120.0.2210.91");
         i.Install(I::User, d / "User" / kVersion);
     },
     "User/140.0.3485.81"},
    // Taken as it is, never expanded.
    {"a REG_EXPAND_SZ version folder",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeWebView" / kVersion);
         i.RecordFolder(I::Machine, W(d / "EdgeWebView" / kVersion), I::Stable, REG_EXPAND_SZ);
     },
     "EdgeWebView/140.0.3485.81"},
    {"a REG_EXPAND_SZ version folder with %VAR%",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeWebView" / kVersion);
         SetEnvironmentVariableW(L"KOLVE_RUNTIME_FOLDER", W(d / "EdgeWebView").c_str());
         i.RecordFolder(I::Machine, L"%KOLVE_RUNTIME_FOLDER%\\" + kVersion.wstring(), I::Stable,
                        REG_EXPAND_SZ);
     },
     ""},
    {"a preview channel only",
     [](I& i, const fs::path& d) {
         Lay(d / "Canary" / "142.0.3501.0");
         i.Install(I::User, d / "Canary" / "142.0.3501.0", I::Canary);
     },
     "Canary/142.0.3501.0"},
    {"preview channels, Beta per user before Dev per machine",
     [](I& i, const fs::path& d) {
         Lay(d / "Dev" / "142.0.3501.0");
         Lay(d / "Beta" / "141.0.3485.0");
         i.Install(I::Machine, d / "Dev" / "142.0.3501.0", I::Dev);
         i.Install(I::User, d / "Beta" / "141.0.3485.0", I::Beta);
     },
     "Beta/141.0.3485.0"},
    {"stable per user and Beta per machine",
     [](I& i, const fs::path& d) {
         Lay(d / "Beta" / "141.0.3485.0");
         Lay(d / "User" / kVersion);
         i.Install(I::Machine, d / "Beta" / "141.0.3485.0", I::Beta);
         i.Install(I::User, d / "User" / kVersion);
     },
     "User/140.0.3485.81"},
    {"the variable",
     [](I& i, const fs::path& d) {
         Lay(d / "Fixed");
         Lay(d / "EdgeWebView" / kVersion);
         i.Install(I::Machine, d / "EdgeWebView" / kVersion);
         i.Variable(W(d / "Fixed"));
     },
     "Fixed", 1},
    {"a relative variable, from the program's folder",
     [](I& i, const fs::path& d) {
         Lay(d / "Kolve B2B" / "runtime");
         Lay(d / "work" / "runtime");
         i.Variable(L"runtime");
     },
     "Kolve B2B/runtime", 1},
    {"a \\\\?\\ variable",
     [](I& i, const fs::path& d) {
         Lay(d / "Fixed");
         i.Variable(L"\\\\?\\" + W(d / "Fixed"));
     },
     "Fixed", 1},
    {"a variable with %VAR%",
     [](I& i, const fs::path& d) {
         Lay(d / "Fixed");
         SetEnvironmentVariableW(L"KOLVE_RUNTIME_FOLDER", W(d / "Fixed").c_str());
         i.Variable(L"%KOLVE_RUNTIME_FOLDER%");
     },
     ""},
    {"the policy, per machine, for the launcher",
     [](I& i, const fs::path& d) {
         Lay(d / "Policy");
         i.Policy(HKEY_LOCAL_MACHINE, L"kolve-b2b.exe", W(d / "Policy"));
     },
     "Policy", 1},
    {"the policy, per machine, for every program",
     [](I& i, const fs::path& d) {
         Lay(d / "Policy");
         i.Policy(HKEY_LOCAL_MACHINE, L"*", W(d / "Policy"));
     },
     "Policy", 1},
    {"the policy, per user, for the launcher",
     [](I& i, const fs::path& d) {
         Lay(d / "Policy");
         i.Policy(HKEY_CURRENT_USER, L"kolve-b2b.exe", W(d / "Policy"));
     },
     "Policy", 1},
    {"the policy, per user, for every program",
     [](I& i, const fs::path& d) {
         Lay(d / "Policy");
         i.Policy(HKEY_CURRENT_USER, L"*", W(d / "Policy"));
     },
     "Policy", 1},
    {"the machine's policy for every program before the user's for the launcher",
     [](I& i, const fs::path& d) {
         Lay(d / "Policy");
         Lay(d / "UserPolicy");
         i.Policy(HKEY_LOCAL_MACHINE, L"*", W(d / "Policy"));
         i.Policy(HKEY_CURRENT_USER, L"kolve-b2b.exe", W(d / "UserPolicy"));
     },
     "Policy", 1},
    {"the launcher's policy before every program's",
     [](I& i, const fs::path& d) {
         Lay(d / "Policy");
         Lay(d / "Other");
         i.Policy(HKEY_CURRENT_USER, L"*", W(d / "Other"));
         i.Policy(HKEY_CURRENT_USER, L"kolve-b2b.exe", W(d / "Policy"));
     },
     "Policy", 1},
    {"the variable and the policy",
     [](I& i, const fs::path& d) {
         Lay(d / "Fixed");
         Lay(d / "Policy");
         i.Variable(W(d / "Fixed"));
         i.Policy(HKEY_LOCAL_MACHINE, L"*", W(d / "Policy"));
     },
     "Fixed", 1},
    {"a REG_EXPAND_SZ policy with %VAR%",
     [](I& i, const fs::path& d) {
         Lay(d / "Policy");
         SetEnvironmentVariableW(L"KOLVE_RUNTIME_FOLDER", W(d / "Policy").c_str());
         i.Policy(HKEY_CURRENT_USER, L"kolve-b2b.exe", L"%KOLVE_RUNTIME_FOLDER%", REG_EXPAND_SZ);
     },
     "Policy", 1},
    {"a REG_SZ policy with %VAR%",
     [](I& i, const fs::path& d) {
         Lay(d / "Policy");
         SetEnvironmentVariableW(L"KOLVE_RUNTIME_FOLDER", W(d / "Policy").c_str());
         i.Policy(HKEY_CURRENT_USER, L"kolve-b2b.exe", L"%KOLVE_RUNTIME_FOLDER%");
     },
     ""},
    {"a refused first creation, returned",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeWebView" / kVersion);
         i.Install(I::Machine, d / "EdgeWebView" / kVersion);
     },
     "EdgeWebView/140.0.3485.81", 0, 2, "return"},
    {"a refused first creation, reported",
     [](I& i, const fs::path& d) {
         Lay(d / "EdgeWebView" / kVersion);
         i.Install(I::Machine, d / "EdgeWebView" / kVersion);
     },
     "EdgeWebView/140.0.3485.81", 0, 2, "report"},
    {"a refused first creation of a named folder",
     [](I& i, const fs::path& d) {
         Lay(d / "Fixed");
         i.Variable(W(d / "Fixed"));
     },
     "Fixed", 1, 2, "report"},
    // Microsoft's loader takes the Edge browser's own folder; this program refuses it, since
    // the browser is not a WebView2 runtime.
    {"an Edge browser folder",
     [](I& i, const fs::path& d) {
         Lay(d / "Edge" / "Application" / kVersion);
         i.Install(I::Machine, d / "Edge" / "Application" / kVersion);
     },
     "Edge/Application/140.0.3485.81", 0, 1, "", u"Microsoft Edge tarayıcısının kendi klasörü"},
    // Microsoft's loader takes a relative version folder from the working folder, where anyone
    // may plant a library; this program refuses it.
    {"a relative version folder",
     [](I& i, const fs::path& d) {
         Lay(d / "work" / "EdgeWebView" / kVersion);
         i.RecordFolder(I::Machine, L"EdgeWebView\\" + kVersion.wstring());
     },
     "work/EdgeWebView/140.0.3485.81", 0, 1, "", u"tam bir yol değil"},
    // Last: Wine cannot remove its folder again.
    {"a variable of more than 520 characters",
     [](I& i, const fs::path& d) {
         Lay(d / kLongFolder);
         i.Variable(W(d / kLongFolder));
     },
     kLongFolder, 1},
};

TEST_F(LoaderDifferential, EachLayoutLoadsTheSameClientLibraryAsMicrosoftsLoader) {
    const fs::path profile = Dir() / "CustomCache";
    int row = 0;
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        ++row;
        // The last row's folders go; the program, Microsoft's loader and the logs stay.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(Dir()))
            if (entry.is_directory() && entry.path().filename() != "Kolve B2B" &&
                entry.path().filename() != "microsoft")
                fs::remove_all(entry.path(), ignored);
        fs::remove_all(App() / "runtime");
        fs::create_directories(Work());
        FakeRuntimeInstall install;
        const fs::path layout = Dir();
        r.lay(install, layout);
        SetEnvironmentVariableW(L"KOLVE_STANDIN_REFUSE", Utf8ToWide(r.refuse).c_str());
        const Outcome microsoft = Run("microsoft-" + std::to_string(row), true);
        const Outcome ours = Run("ours-" + std::to_string(row), false);
        SetEnvironmentVariableW(L"KOLVE_STANDIN_REFUSE", nullptr);
        SetEnvironmentVariableW(L"KOLVE_RUNTIME_FOLDER", nullptr);

        std::string expected;
        if (!r.loads.empty())
            for (int call = 0; call < r.calls; ++call)
                expected += Call(layout / r.loads, r.kind, profile);
        EXPECT_EQ(microsoft.calls, expected) << "Microsoft's loader: " << microsoft.outcome;
        if (r.oursRefuses) {
            EXPECT_EQ(ours.calls, "");
            EXPECT_NE(ours.outcome.find(Utf16ToUtf8(r.oursRefuses)), std::string::npos)
                << ours.outcome;
        } else {
            EXPECT_EQ(ours.calls, microsoft.calls) << "ours: " << ours.outcome;
        }
    }
}

TEST_F(LoaderDifferential, AForcedProxyReachesTheClientLibraryAsMicrosoftsInterfaceReadsIt) {
    Lay(Dir() / "Fixed");
    FakeRuntimeInstall install;
    install.Variable(W(Dir() / "Fixed"));
    SetEnvironmentVariableW(L"KOLVE_HOST_PROXY_SERVER", L"http://proxy.corp.example:3128");
    const Outcome microsoft = Run("microsoft-proxy", true);
    const Outcome ours = Run("ours-proxy", false);
    SetEnvironmentVariableW(L"KOLVE_HOST_PROXY_SERVER", nullptr);

    const std::string options = "options arguments=--proxy-server=http://proxy.corp.example:3128 "
                                "--proxy-bypass-list=intranet.example target=101.0.1210.39\n";
    // Microsoft's loader passes an options object on to the client library; what that object
    // answers through Microsoft's declaration is what this program's declaration put in it.
    EXPECT_NE(microsoft.calls.find(" options=given "), std::string::npos) << microsoft.calls;
    EXPECT_NE(microsoft.calls.find(options), std::string::npos) << microsoft.calls;
    EXPECT_NE(ours.calls.find(" options=given "), std::string::npos) << ours.calls;
    EXPECT_NE(ours.calls.find(options), std::string::npos) << ours.calls;
}

} // namespace
} // namespace kolve::test
