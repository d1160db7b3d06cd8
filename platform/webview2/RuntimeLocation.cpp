// The search for the WebView2 runtime: the override folder first, else every installation the
// registry records, newest first, the first whose client library is there.
#include "platform/webview2/RuntimeLocation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/win32/Windows.h"

namespace kolve::webview2 {
namespace {

namespace fs = std::filesystem;

// The Evergreen runtime's product code with EdgeUpdate, the updater that installs it.
constexpr wchar_t kClientKey[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr wchar_t kPolicyKey[] =
    L"SOFTWARE\\Policies\\Microsoft\\Edge\\WebView2\\BrowserExecutableFolder";
constexpr wchar_t kOverrideVariable[] = L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";

#if defined(__x86_64__) || defined(_M_X64)
constexpr wchar_t kArchitecture[] = L"x64";
#elif defined(__aarch64__) || defined(_M_ARM64)
constexpr wchar_t kArchitecture[] = L"arm64";
#else
constexpr wchar_t kArchitecture[] = L"x86";
#endif

using Version = std::array<unsigned long, 4>;

// "120.0.2210.91": four numbers. Anything else is not a version this search can compare.
std::optional<Version> ParseVersion(const std::wstring& text) {
    Version version{};
    size_t at = 0;
    for (size_t part = 0; part < version.size(); ++part) {
        const size_t end = part + 1 < version.size() ? text.find(L'.', at) : text.size();
        if (end == std::wstring::npos || end == at || end - at > 9)
            return std::nullopt;
        for (size_t i = at; i < end; ++i) {
            if (text[i] < L'0' || text[i] > L'9')
                return std::nullopt;
            version[part] = version[part] * 10 + (text[i] - L'0');
        }
        at = end + 1;
    }
    return version;
}

std::wstring Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    return length > 0 && length < MAX_PATH * 2 ? value : std::wstring();
}

// A text value of the registry, its environment variables expanded when it is of that type;
// nothing when the key or value is missing or of another type.
std::optional<std::wstring> ReadText(HKEY root, REGSAM view, const wchar_t* subkey,
                                     const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD bytes = 0;
    std::optional<std::wstring> text;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && bytes < 64 * 1024) {
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                             &bytes) == ERROR_SUCCESS) {
            value.resize(std::min(value.size(), size_t{bytes / sizeof(wchar_t)}));
            value.erase(std::find(value.begin(), value.end(), L'\0'), value.end());
            text = std::move(value);
        }
    }
    RegCloseKey(key);
    if (text && type == REG_EXPAND_SZ) {
        wchar_t expanded[MAX_PATH * 2] = {};
        const DWORD length = ExpandEnvironmentStringsW(text->c_str(), expanded, MAX_PATH * 2);
        text = length > 0 && length <= MAX_PATH * 2 ? std::wstring(expanded) : std::wstring();
    }
    return text;
}

bool IsFile(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

fs::path ClientLibrary(const fs::path& runtimeFolder) {
    return runtimeFolder / L"EBWebView" / kArchitecture / L"EmbeddedBrowserWebView.dll";
}

std::u16string Text(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

// A runtime folder named for this program: by policy (per machine before per user; for this
// program's file name before the "*" that names every program), else by the environment.
std::optional<std::pair<fs::path, std::u16string>> OverrideFolder(const fs::path& executable) {
    const struct {
        HKEY root;
        const char16_t* name;
    } policies[] = {{HKEY_LOCAL_MACHINE, u"HKLM"}, {HKEY_CURRENT_USER, u"HKCU"}};
    for (const auto& policy : policies)
        for (const std::wstring& program : {executable.filename().wstring(), std::wstring(L"*")})
            if (auto folder = ReadText(policy.root, 0, kPolicyKey, program.c_str());
                folder && !folder->empty())
                return std::pair{fs::path(*folder),
                                 std::u16string(policy.name) + u" BrowserExecutableFolder ilkesi"};
    if (std::wstring folder = Environment(kOverrideVariable); !folder.empty())
        return std::pair{fs::path(folder), Text(kOverrideVariable)};
    return std::nullopt;
}

struct Recorded {
    Version version;
    RuntimeInstallation installation;
};

// The installations the registry records, in a usable form: a "pv" of four numbers, not the
// 0.0.0.0 an uninstall leaves.
std::vector<Recorded> RecordedInstallations() {
    const fs::path machineDefault =
        fs::path(Environment(L"ProgramFiles(x86)")) / L"Microsoft\\EdgeWebView\\Application";
    const fs::path userDefault =
        fs::path(Environment(L"LOCALAPPDATA")) / L"Microsoft\\EdgeWebView\\Application";
    const struct {
        HKEY root;
        REGSAM view;
        const char16_t* name;
        const fs::path& defaultLocation;
    } places[] = {
        {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, u"HKLM (32 bit)", machineDefault},
        {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, u"HKLM (64 bit)", machineDefault},
        {HKEY_CURRENT_USER, 0, u"HKCU", userDefault},
    };
    std::vector<Recorded> found;
    for (const auto& place : places) {
        const auto pv = ReadText(place.root, place.view, kClientKey, L"pv");
        const auto version = pv ? ParseVersion(*pv) : std::nullopt;
        if (!version || *version == Version{})
            continue;
        const auto location = ReadText(place.root, place.view, kClientKey, L"location");
        const fs::path folder =
            (location && !location->empty() ? fs::path(*location) : place.defaultLocation) / *pv;
        found.push_back(
            {*version, {ClientLibrary(folder), folder, Text(*pv), InstalledRuntime, place.name}});
    }
    // Newest first; of equal versions, the one found first.
    std::stable_sort(found.begin(), found.end(),
                     [](const Recorded& a, const Recorded& b) { return a.version > b.version; });
    return found;
}

} // namespace

const char16_t kInstallRuntime[] =
    u"Microsoft Edge WebView2 Runtime'ı (Evergreen) Microsoft'un sitesinden "
    u"(https://developer.microsoft.com/microsoft-edge/webview2/) indirip kurun.";

RuntimeSearch FindWebView2Runtime(const fs::path& executable) {
    if (const auto named = OverrideFolder(executable)) {
        const fs::path folder =
            named->first.is_absolute() ? named->first : executable.parent_path() / named->first;
        RuntimeInstallation runtime{ClientLibrary(folder), folder, u"", FixedVersionRuntime,
                                    named->second};
        if (IsFile(runtime.clientLibrary))
            return {std::move(runtime), u""};
        return {std::nullopt, named->second +
                                  u" ile verilen WebView2 çalışma zamanı klasöründe "
                                  u"tarayıcı kitaplığı yok: " +
                                  runtime.clientLibrary.u16string() +
                                  u". Klasörü düzeltin ya da ayarı kaldırın."};
    }
    const std::vector<Recorded> recorded = RecordedInstallations();
    for (const Recorded& candidate : recorded)
        if (IsFile(candidate.installation.clientLibrary))
            return {candidate.installation, u""};
    if (recorded.empty())
        return {std::nullopt,
                u"Bu bilgisayarda Microsoft Edge WebView2 çalışma zamanı bulunamadı. " +
                    std::u16string(kInstallRuntime)};
    const RuntimeInstallation& newest = recorded.front().installation;
    return {std::nullopt, u"Microsoft Edge WebView2 çalışma zamanı " + newest.version +
                              u" kayıtlı, ama sürüm klasöründe tarayıcı kitaplığı yok: " +
                              newest.clientLibrary.u16string() +
                              u". Çalışma zamanını onarın ya da yeniden "
                              u"kurun: " +
                              kInstallRuntime};
}

} // namespace kolve::webview2
