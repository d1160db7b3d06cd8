// Laying the fake runtime's registry values, variable and folders into the Wine prefix.
#include "tests/webview2/FakeRuntimeInstall.h"

#include <stdexcept>

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

// The EdgeUpdate client key, where the runtime keeps its "pv" and "location" values.
constexpr wchar_t kClientKey[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr wchar_t kPolicyKey[] =
    L"SOFTWARE\\Policies\\Microsoft\\Edge\\WebView2\\BrowserExecutableFolder";
constexpr wchar_t kVariable[] = L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";

// A registry root and the view flag that is ORed into the access mask; per user the flag is 0.
struct Key {
    HKEY root;
    REGSAM view;
};

Key KeyOf(FakeRuntimeInstall::Place place) {
    switch (place) {
    case FakeRuntimeInstall::Machine32:
        return {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY};
    case FakeRuntimeInstall::Machine64:
        return {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY};
    case FakeRuntimeInstall::User:
        // User falls through to the return after the switch, so it opens HKEY_CURRENT_USER without
        // a view flag.
        break;
    }
    return {HKEY_CURRENT_USER, 0};
}

void SetValue(Key key, const wchar_t* subkey, const std::wstring& name, DWORD type,
              const void* data, DWORD bytes) {
    HKEY opened = nullptr;
    // RegCreateKeyExW also opens a key that already exists, so a second Record in the same place
    // overwrites its values.
    if (RegCreateKeyExW(key.root, subkey, 0, nullptr, 0, KEY_SET_VALUE | key.view, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create a registry key");
    const LONG result =
        RegSetValueExW(opened, name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes);
    // The key is closed before any throw, so a failed write still releases the handle.
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS)
        throw std::runtime_error("cannot set a registry value");
}

void SetText(Key key, const wchar_t* subkey, const std::wstring& name, const std::wstring& text) {
    // The byte count includes the terminating null: "1.2" gives (3 + 1) * sizeof(wchar_t) bytes.
    SetValue(key, subkey, name, REG_SZ, text.c_str(),
             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

} // namespace

FakeRuntimeInstall::FakeRuntimeInstall() {
    // Anything left in the prefix is cleared first, so each test starts from no runtime at all.
    Clear();
}

FakeRuntimeInstall::~FakeRuntimeInstall() {
    Clear();
}

void FakeRuntimeInstall::Clear() {
    for (Place place : {Machine32, Machine64, User}) {
        const Key key = KeyOf(place);
        // The result is ignored, so a key that is already absent is no error; this call removes
        // only a key with no subkeys, and Record writes values only.
        RegDeleteKeyExW(key.root, kClientKey, key.view, 0);
    }
    // The policy key is cleared only under HKEY_CURRENT_USER, the only place Policy writes it.
    RegDeleteKeyW(HKEY_CURRENT_USER, kPolicyKey);
    // A null value removes the variable from this process's environment.
    SetEnvironmentVariableW(kVariable, nullptr);
}

void FakeRuntimeInstall::Record(Place place, const std::wstring& version,
                                const fs::path& location) {
    SetText(KeyOf(place), kClientKey, L"pv", version);
    SetText(KeyOf(place), kClientKey, L"location", location.wstring());
}

void FakeRuntimeInstall::RecordNumber(Place place, DWORD pv) {
    // The number is stored as REG_DWORD, four bytes, in place of the usual text.
    SetValue(KeyOf(place), kClientKey, L"pv", REG_DWORD, &pv, sizeof pv);
}

void FakeRuntimeInstall::Policy(const std::wstring& program, const fs::path& folder) {
    SetText({HKEY_CURRENT_USER, 0}, kPolicyKey, program, folder.wstring());
}

void FakeRuntimeInstall::Variable(const fs::path& folder) {
    SetEnvironmentVariableW(kVariable, folder.c_str());
}

fs::path FakeRuntimeInstall::Lay(const fs::path& folder, const fs::path& library) {
    const fs::path libraryFolder = folder / "EBWebView" / "x64";
    fs::create_directories(libraryFolder);
    // copy_file with default options throws when the target exists, so laying a library twice into
    // one folder fails.
    fs::copy_file(library, libraryFolder / "EmbeddedBrowserWebView.dll");
    return libraryFolder;
}

} // namespace kolve::test
