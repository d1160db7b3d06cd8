// Finding the Microsoft Edge WebView2 runtime without Microsoft's loader library, from the facts
// the runtime publishes. The Evergreen runtime records its installed version as the "pv" value
// of its EdgeUpdate client key, per machine (in the 32-bit and the 64-bit registry view) and per
// user, with the folder of its versions as "location"; each version's folder holds the runtime's
// client library, EBWebView\<architecture>\EmbeddedBrowserWebView.dll. A runtime folder named by
// the BrowserExecutableFolder policy or the WEBVIEW2_BROWSER_EXECUTABLE_FOLDER environment
// variable replaces the search, as it does for Microsoft's loader.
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
    std::u16string source; // where it was found, for support: "HKLM (32 bit)", an override's name
};

// The runtime to load, or why there is none (a Turkish text saying what to do).
struct RuntimeSearch {
    std::optional<RuntimeInstallation> runtime;
    std::u16string problem;
};

// The newest usable runtime for the program at `executable` (its full path: an override's
// relative folder is taken from the program's folder, the policy is looked up by its file name).
RuntimeSearch FindWebView2Runtime(const std::filesystem::path& executable);

// What to install and from where, for every text that finds no usable runtime.
extern const char16_t kInstallRuntime[];

} // namespace kolve::webview2
