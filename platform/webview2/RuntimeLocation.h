// Finding the Microsoft Edge WebView2 runtime without Microsoft's loader library, by the rules
// that library follows (RuntimeFacts.h): an override folder (the variable, else the policy)
// replaces the search; else each release channel's installer-recorded version folder, stable
// first. Each version folder holds the runtime's client library,
// EBWebView\<architecture>\EmbeddedBrowserWebView.dll.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/webview2/WebView2Interfaces.h"

namespace kolve::webview2 {

// One runtime the program can load.
struct RuntimeInstallation {
    std::filesystem::path clientLibrary; // EmbeddedBrowserWebView.dll, a full path
    std::filesystem::path folder;        // the version folder, or the folder named by an override
    std::u16string version;              // "120.0.2210.91"; empty for an override's folder
    RuntimeKind kind = InstalledRuntime;
    // Where it was found, for support: "HKLM (32 bit) ClientState, kararlı kanal", or the
    // override's name.
    std::u16string source;
};

// The runtime to load, or why there is none (a Turkish text saying what to do).
struct RuntimeSearch {
    std::optional<RuntimeInstallation> runtime;
    std::u16string problem;
};

// The runtime for the program at `executable` (its full path: an override's relative folder is
// taken from the program's folder, the policy is looked up by its file name).
RuntimeSearch FindWebView2Runtime(const std::filesystem::path& executable);

// The folder an override names, as the search uses it: a drive path ("C:\..."), a UNC path
// ("\\server\share\...") or a "\\?\" path as it is; any other is taken from `programFolder`.
std::filesystem::path OverrideFolder(const std::wstring& named,
                                     const std::filesystem::path& programFolder);

// What to install and from where, for every text that finds no usable runtime.
extern const char16_t kInstallRuntime[];

} // namespace kolve::webview2
