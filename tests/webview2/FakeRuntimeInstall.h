// FakeRuntimeInstall: the WebView2 runtime as the registry and the disk show it, laid into the
// test's Wine prefix and removed again: the EdgeUpdate client key's "pv" and "location" values
// per machine (in either registry view) and per user, the BrowserExecutableFolder policy, the
// WEBVIEW2_BROWSER_EXECUTABLE_FOLDER variable, and version folders holding a client library
// (the build's fake one, or any other library).
#pragma once

#include <filesystem>
#include <string>

#include "platform/win32/Windows.h"

namespace kolve::test {

class FakeRuntimeInstall {
public:
    enum Place { Machine32, Machine64, User };

    // Starts from nothing: no client key in any place, no policy value, no variable.
    FakeRuntimeInstall();
    // Removes everything this object laid into the registry and the environment.
    ~FakeRuntimeInstall();
    FakeRuntimeInstall(const FakeRuntimeInstall&) = delete;
    FakeRuntimeInstall& operator=(const FakeRuntimeInstall&) = delete;

    // Records a runtime `version` in `place`, installed under `location`.
    void Record(Place place, const std::wstring& version, const std::filesystem::path& location);
    // Records a "pv" that is no text: a number, as no installer writes it.
    void RecordNumber(Place place, DWORD pv);
    // Names `folder` as the runtime folder for the program file `program` by policy (per user).
    void Policy(const std::wstring& program, const std::filesystem::path& folder);
    // Names `folder` in the environment variable.
    void Variable(const std::filesystem::path& folder);

    // Lays `library` as the client library of the runtime folder `folder`, and returns the
    // folder the library lies in.
    static std::filesystem::path Lay(const std::filesystem::path& folder,
                                     const std::filesystem::path& library);

private:
    static void Clear();
};

} // namespace kolve::test
