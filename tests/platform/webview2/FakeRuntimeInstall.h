// FakeRuntimeInstall: the WebView2 runtime as the registry and the disk show it, laid into the
// test's Wine prefix and removed again: each channel's version folder as its installer records
// it (the ClientState key's "EBWebView" and "pv", the Clients key's "pv", "location" and
// "name"), per machine in the 32-bit registry view and per user, the BrowserExecutableFolder
// policy, the WEBVIEW2_BROWSER_EXECUTABLE_FOLDER variable, and version folders holding a client
// library (the build's fake one, or any other library).
#pragma once

#include <filesystem>
#include <string>

#include "platform/windows/Windows.h"

namespace kolve::test {

class FakeRuntimeInstall {
public:
    enum Place { Machine, User };
    enum Channel { Stable, Beta, Dev, Canary };

    // Starts from nothing: no channel's keys in any place, no policy value, no variable.
    FakeRuntimeInstall();
    // Removes everything this object laid into the registry and the environment.
    ~FakeRuntimeInstall();
    FakeRuntimeInstall(const FakeRuntimeInstall&) = delete;
    FakeRuntimeInstall& operator=(const FakeRuntimeInstall&) = delete;

    // Records the version folder `folder` (named after its version) of `channel` in `place`,
    // as the runtime's installer does.
    void Install(Place place, const std::filesystem::path& folder, Channel channel = Stable);
    // Records only the ClientState key's "EBWebView" value, as `type` (REG_SZ, REG_EXPAND_SZ).
    void RecordFolder(Place place, const std::wstring& value, Channel channel = Stable,
                      DWORD type = REG_SZ);
    // Records only the stable channel's Clients key's "pv" and "location", which the
    // documentation names for detecting an installation.
    void RecordClient(Place place, const std::wstring& version,
                      const std::filesystem::path& location);
    // Names `folder` as the runtime folder for the program file `program` (or "*") by policy
    // under `root`, as `type`.
    void Policy(HKEY root, const std::wstring& program, const std::wstring& folder,
                DWORD type = REG_SZ);
    // Names `folder` in the environment variable.
    void Variable(const std::wstring& folder);

    // Lays `library` as the client library of the runtime folder `folder`, and returns the
    // folder the library lies in.
    static std::filesystem::path Lay(const std::filesystem::path& folder,
                                     const std::filesystem::path& library);

private:
    static void Clear();
};

} // namespace kolve::test
