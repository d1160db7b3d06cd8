// The search for the WebView2 runtime, in the order Microsoft's loader searches
// (RuntimeFacts.h): the override folder, else each channel's recorded version folder, the first
// that is usable. Where this program is stricter than that loader, it says why it passed a
// folder over: a relative folder in the registry (never taken from the working folder) and the
// Edge browser's own folder.
#include "platform/windows/Windows.h"

#include "platform/webview2/RuntimeLocation.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <vector>

#include "platform/webview2/RuntimeFacts.h"

namespace kolve::webview2 {
namespace {

namespace fs = std::filesystem;
using namespace facts;

#if defined(__x86_64__) || defined(_M_X64)
// Names the client library's architecture subfolder for the architecture this program is built
// for, so a 64-bit x86 build looks in EBWebView\x64.
constexpr wchar_t kArchitecture[] = L"x64";
#elif defined(__aarch64__) || defined(_M_ARM64)
constexpr wchar_t kArchitecture[] = L"arm64";
#else
constexpr wchar_t kArchitecture[] = L"x86";
#endif

using Version = std::array<unsigned long, 4>;

// "120.0.2210.91": four numbers. Anything else is not a version this search can compare.
std::optional<Version> ParseVersion(const std::wstring& text) {
    // Reads exactly four dot-separated parts: the first three end at the next dot and the last
    // runs to the end, so "120.0.2210.91" gives {120, 0, 2210, 91}, while "120.0.2210" (no third
    // dot) and "1.2.3.4.5" (a dot inside the last part) are refused.
    Version version{};
    size_t at = 0;
    for (size_t part = 0; part < version.size(); ++part) {
        const size_t end = part + 1 < version.size() ? text.find(L'.', at) : text.size();
        // An empty part, as in "1..2.3", is refused, and a part is kept to nine digits so it stays
        // below 2^32 and cannot overflow an unsigned long.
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

// The whole value of an environment variable, however long; empty when it is not set.
std::wstring Environment(const wchar_t* name) {
    // The first call, with no buffer, returns the size needed including the terminator, or zero
    // when the variable is unset; the second returns the length without it, which trims the
    // terminator.
    std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
    if (value.empty())
        return value;
    value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

std::wstring Expanded(const std::wstring& text) {
    // The sizing call counts the terminator, and here the filling call counts it too, hence the
    // minus one; a failed call (zero) leaves an empty text.
    std::wstring expanded(ExpandEnvironmentStringsW(text.c_str(), nullptr, 0), L'\0');
    if (expanded.empty())
        return expanded;
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), expanded.data(),
                                                   static_cast<DWORD>(expanded.size()));
    expanded.resize(length > 0 ? length - 1 : 0);
    return expanded;
}

// A text value of the registry, REG_SZ or REG_EXPAND_SZ; nothing when the key or value is
// missing or of another type. A REG_EXPAND_SZ is expanded when `expand` holds, else taken as it
// is.
std::optional<std::wstring> ReadText(HKEY root, REGSAM view, const std::wstring& subkey,
                                     const wchar_t* name, bool expand) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD bytes = 0;
    std::optional<std::wstring> text;
    // Values of 64 KiB or more are passed over. The buffer gets one unit more than the value
    // needs, so a value stored without its terminator still ends in one.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && bytes < 64 * 1024) {
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                             &bytes) == ERROR_SUCCESS) {
            // The second query reports the bytes actually written; everything from the first NUL
            // on is cut, so embedded or trailing terminators never reach the path.
            value.resize(std::min(value.size(), size_t{bytes / sizeof(wchar_t)}));
            value.erase(std::find(value.begin(), value.end(), L'\0'), value.end());
            text = std::move(value);
        }
    }
    RegCloseKey(key);
    // Expansion follows the type the second query reported, and happens after the key is closed.
    if (text && expand && type == REG_EXPAND_SZ)
        text = Expanded(*text);
    return text;
}

bool IsFile(const fs::path& path) {
    // A directory of that name does not count, nor does a path whose attributes cannot be read.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

fs::path ClientLibrary(const fs::path& runtimeFolder) {
    // For example a folder C:\R gives C:\R\EBWebView\x64\EmbeddedBrowserWebView.dll on a 64-bit
    // x86 build.
    return runtimeFolder / kClientLibraryFolder / kArchitecture / kClientLibraryName;
}

std::u16string Text(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

// "C:\...", "\\server\share\..." and "\\?\..." name a folder of their own.
bool IsFullPath(const std::wstring& folder) {
    const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    // A drive letter needs its separator: "C:folder" is relative to drive C's current folder and
    // is refused, as is "\folder", which hangs on the current drive.
    if (folder.size() >= 3 && std::iswalpha(folder[0]) && folder[1] == L':' && separator(folder[2]))
        return true;
    return folder.size() >= 3 && separator(folder[0]) && separator(folder[1]);
}

// The Edge browser's own folder, in any letter case.
bool IsEdgeBrowserFolder(const fs::path& folder) {
    // The trailing separator lets a folder ending in ...\Edge\Application match the searched part,
    // which ends in one; slashes become backslashes and both sides are lower-cased, so C:/Program
    // Files/Microsoft/EDGE/Application matches.
    std::wstring text = folder.wstring() + L"\\";
    std::wstring part = kEdgeBrowserFolder;
    std::replace(text.begin(), text.end(), L'/', L'\\');
    const auto lower = [](std::wstring& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return std::towlower(c); });
    };
    lower(text);
    lower(part);
    return text.find(part) != std::wstring::npos;
}

std::u16string EdgeBrowserProblem(const fs::path& folder) {
    return folder.u16string() +
           u" Microsoft Edge tarayıcısının kendi klasörü; WebView2 çalışma zamanı olarak "
           u"kullanılamaz";
}

// A runtime folder named for this program: by the environment, else by policy (per machine
// before per user; for this program's file name before the "*" that names every program).
std::optional<std::pair<std::wstring, std::u16string>> NamedFolder(const fs::path& executable) {
    // Order: the environment variable, then per machine the value named for this program's file
    // name and then "*", then the same two per user; an empty value is passed over like a missing
    // one. The first found also returns a name for its source, used in the messages.
    if (std::wstring folder = Environment(kOverrideVariable); !folder.empty())
        return std::pair{folder, Text(kOverrideVariable)};
    const struct {
        HKEY root;
        const char16_t* name;
    } policies[] = {{HKEY_LOCAL_MACHINE, u"HKLM"}, {HKEY_CURRENT_USER, u"HKCU"}};
    for (const auto& policy : policies)
        for (const std::wstring& program : {executable.filename().wstring(), std::wstring(L"*")})
            if (auto folder = ReadText(policy.root, 0, kPolicyKey, program.c_str(), true);
                folder && !folder->empty())
                return std::pair{*folder,
                                 std::u16string(policy.name) + u" BrowserExecutableFolder ilkesi"};
    return std::nullopt;
}

RuntimeSearch FromOverride(const std::wstring& named, const std::u16string& source,
                           const fs::path& executable) {
    // A relative folder is taken against the program's folder, never the working folder. An
    // override that fails is reported as it is: the channels are not searched instead. An override
    // carries no version.
    const fs::path folder = OverrideFolder(named, executable.parent_path());
    if (IsEdgeBrowserFolder(folder))
        return {std::nullopt, source + u" ile verilen klasör " + EdgeBrowserProblem(folder) +
                                  u". Klasörü düzeltin ya da ayarı kaldırın."};
    RuntimeInstallation runtime{ClientLibrary(folder), folder, u"", FixedVersionRuntime, source};
    if (IsFile(runtime.clientLibrary))
        return {std::move(runtime), u""};
    return {std::nullopt, source +
                              u" ile verilen WebView2 çalışma zamanı klasöründe "
                              u"tarayıcı kitaplığı yok: " +
                              runtime.clientLibrary.u16string() +
                              u". Klasörü düzeltin ya da ayarı kaldırın."};
}

// The version folder one channel's installer recorded in one place, or why it is not usable;
// nothing when none is recorded there.
struct Recorded {
    std::optional<RuntimeInstallation> usable;
    std::u16string problem;
};

// Returns nothing when no folder is recorded, so the caller moves on quietly; a recorded folder is
// checked in turn for a full path, a version name, the minimum version, the Edge browser's folder
// and the client library, and the first failed check gives the problem.
std::optional<Recorded> RecordedFolder(HKEY root, REGSAM view, const std::wstring& channel,
                                       const std::u16string& source) {
    const auto value =
        ReadText(root, view, std::wstring(kClientStateKey) + channel, kVersionFolderValue, false);
    if (!value || value->empty())
        return std::nullopt;
    const fs::path folder(*value);
    const std::u16string where = u" (" + source + u")";
    if (!IsFullPath(*value))
        return Recorded{std::nullopt,
                        u"WebView2 çalışma zamanının kayıtlı klasörü tam bir yol değil: " +
                            folder.u16string() + where +
                            u"; çalışma klasörüne göre aranmaz. Çalışma zamanını onarın ya da "
                            u"yeniden kurun"};
    const std::wstring name = folder.filename().wstring();
    const auto version = ParseVersion(name);
    if (!version)
        return Recorded{std::nullopt, u"WebView2 çalışma zamanının kayıtlı klasörünün adı bir "
                                      u"sürüm değil: " +
                                          folder.u16string() + where +
                                          u". Çalışma zamanını onarın ya da yeniden kurun"};
    if (*version < *ParseVersion(kMinimumVersion))
        return Recorded{std::nullopt, u"Microsoft Edge WebView2 çalışma zamanı " + Text(name) +
                                          where + u" çok eski; en az " + Text(kMinimumVersion) +
                                          u" gerekir. Çalışma zamanını güncelleyin"};
    if (IsEdgeBrowserFolder(folder))
        return Recorded{std::nullopt, u"Kayıtlı klasör " + EdgeBrowserProblem(folder) + where};
    RuntimeInstallation runtime{ClientLibrary(folder), folder, Text(name), InstalledRuntime,
                                source};
    if (!IsFile(runtime.clientLibrary))
        return Recorded{std::nullopt, u"Microsoft Edge WebView2 çalışma zamanı " + Text(name) +
                                          where +
                                          u" kayıtlı, ama sürüm klasöründe tarayıcı kitaplığı "
                                          u"yok: " +
                                          runtime.clientLibrary.u16string() +
                                          u". Çalışma zamanını onarın ya da yeniden kurun"};
    return Recorded{std::move(runtime), u""};
}

} // namespace

const char16_t kInstallRuntime[] =
    u"Microsoft Edge WebView2 Runtime'ı (Evergreen) Microsoft'un sitesinden "
    u"(https://developer.microsoft.com/microsoft-edge/webview2/) indirip kurun.";

fs::path OverrideFolder(const std::wstring& named, const fs::path& programFolder) {
    return IsFullPath(named) ? fs::path(named) : programFolder / named;
}

RuntimeSearch FindWebView2Runtime(const fs::path& executable) {
    if (const auto named = NamedFolder(executable))
        return FromOverride(named->first, named->second, executable);
    const struct {
        const wchar_t* key;
        const char16_t* name;
    } channels[] = {{kStableChannel, u"kararlı kanal"},
                    {kBetaChannel, u"Beta kanalı"},
                    {kDevChannel, u"Dev kanalı"},
                    {kCanaryChannel, u"Canary kanalı"}};
    const struct {
        HKEY root;
        REGSAM view;
        const char16_t* name;
    } places[] = {{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, u"HKLM (32 bit)"},
                  {HKEY_CURRENT_USER, 0, u"HKCU"}};
    // Each channel is tried per machine in the 32-bit view, then per user, before the next
    // channel; the first usable folder wins, with no comparison against versions recorded later in
    // the order.
    std::u16string firstProblem;
    for (const auto& channel : channels)
        for (const auto& place : places) {
            const std::u16string source =
                std::u16string(place.name) + u" ClientState, " + channel.name;
            auto recorded = RecordedFolder(place.root, place.view, channel.key, source);
            if (!recorded)
                continue;
            if (recorded->usable)
                return {std::move(recorded->usable), u""};
            // Only the first unusable folder's problem is reported, so the message names the
            // channel and place highest in the order.
            if (firstProblem.empty())
                firstProblem = recorded->problem;
        }
    // An empty problem means no place recorded a folder at all.
    if (firstProblem.empty())
        return {std::nullopt,
                u"Bu bilgisayarda Microsoft Edge WebView2 çalışma zamanı bulunamadı. " +
                    std::u16string(kInstallRuntime)};
    return {std::nullopt, firstProblem + u": " + kInstallRuntime};
}

} // namespace kolve::webview2
