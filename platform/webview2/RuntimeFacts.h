// The facts Microsoft's WebView2 loader finds the runtime by, as measured against its
// WebView2Loader.dll: read by the launcher's search (RuntimeLocation.cpp) and by setup's check
// (packaging/windows/webview2-runtime.nsh, which reads this file with !searchparse: keep each
// fact's name and its text on one line, and the text free of quotes).
//
// - The WEBVIEW2_BROWSER_EXECUTABLE_FOLDER variable names a runtime folder, taken as it is (no
//   %VAR% expanded; a relative folder is the program's folder's).
// - Else the BrowserExecutableFolder policy does: per machine, then per user; the value named by
//   the program's file name, then "*". A REG_EXPAND_SZ value is expanded, a REG_SZ is not.
// - Either replaces the search: the runtime is that folder's client library or none.
// - Else each channel in turn, stable first, then Beta, Dev and Canary: the EBWebView value of
//   the channel's ClientState key (the full path of the version folder, never expanded), per
//   machine in the 32-bit registry view, then per user. The version is the folder's name; a folder
//   older than the minimum, or one without the client library, is passed over.
// - A creation that fails is made once more before the failure is reported.
#pragma once

namespace kolve::webview2::facts {

// clang-format off
constexpr wchar_t kOverrideVariable[] = L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";
constexpr wchar_t kPolicyKey[] = L"SOFTWARE\\Policies\\Microsoft\\Edge\\WebView2\\BrowserExecutableFolder";
constexpr wchar_t kClientStateKey[] = L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\";
constexpr wchar_t kVersionFolderValue[] = L"EBWebView";
constexpr wchar_t kStableChannel[] = L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr wchar_t kBetaChannel[] = L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}";
constexpr wchar_t kDevChannel[] = L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}";
constexpr wchar_t kCanaryChannel[] = L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}";
constexpr wchar_t kMinimumVersion[] = L"86.0.616.0";
// The Edge browser's own folder: a browser, not a WebView2 runtime, refused by this program.
constexpr wchar_t kEdgeBrowserFolder[] = L"\\Edge\\Application\\";
constexpr wchar_t kClientLibraryFolder[] = L"EBWebView";
constexpr wchar_t kClientLibraryName[] = L"EmbeddedBrowserWebView.dll";
// clang-format on

} // namespace kolve::webview2::facts
