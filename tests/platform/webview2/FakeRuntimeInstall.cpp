// Laying the fake runtime's registry values, variable and folders into the Wine prefix.
#include "tests/platform/webview2/FakeRuntimeInstall.h"

#include <stdexcept>

#include "platform/webview2/RuntimeFacts.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;
using namespace webview2::facts;

// The trailing backslash lets ChannelKey's name be appended directly.
constexpr wchar_t kClientsKey[] = L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\";

// Pairs a registry root with the view flag that every open or delete under it must use.
struct Key {
    HKEY root;
    REGSAM view;
};

// Machine places use HKEY_LOCAL_MACHINE in its 32-bit view (KEY_WOW64_32KEY). User places use
// HKEY_CURRENT_USER with no view flag.
Key KeyOf(FakeRuntimeInstall::Place place) {
    return place == FakeRuntimeInstall::Machine ? Key{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}
                                                : Key{HKEY_CURRENT_USER, 0};
}

std::wstring ChannelKey(FakeRuntimeInstall::Channel channel) {
    // The channel is used as an index into these four names. This relies on Stable, Beta, Dev and
    // Canary being 0 to 3 in that order.
    const wchar_t* keys[] = {kStableChannel, kBetaChannel, kDevChannel, kCanaryChannel};
    return keys[channel];
}

void SetValue(Key key, const std::wstring& subkey, const std::wstring& name, DWORD type,
              const void* data, DWORD bytes) {
    HKEY opened = nullptr;
    // RegCreateKeyExW opens the key if it exists and creates it otherwise. The key is closed
    // before the result of the set is checked, so a failed set does not leave it open.
    if (RegCreateKeyExW(key.root, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE | key.view, nullptr,
                        &opened, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create a registry key");
    const LONG result =
        RegSetValueExW(opened, name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS)
        throw std::runtime_error("cannot set a registry value");
}

void SetText(Key key, const std::wstring& subkey, const std::wstring& name,
             const std::wstring& text, DWORD type = REG_SZ) {
    // The size counts the terminating null. For example, L"1.2" is 3 characters, so it takes
    // (3+1)*2 = 8 bytes with 2-byte wchar_t.
    SetValue(key, subkey, name, type, text.c_str(),
             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

} // namespace

// Clearing on construction and again on destruction means each test starts, and leaves, without
// values from another.
FakeRuntimeInstall::FakeRuntimeInstall() {
    Clear();
}

FakeRuntimeInstall::~FakeRuntimeInstall() {
    Clear();
}

void FakeRuntimeInstall::Clear() {
    // This covers 2 places × 4 channels × 2 parents = 16 keys. Return values aren't checked, so
    // keys that aren't there are simply passed over.
    for (Place place : {Machine, User})
        for (Channel channel : {Stable, Beta, Dev, Canary})
            for (const wchar_t* parent : {kClientStateKey, kClientsKey}) {
                const Key key = KeyOf(place);
                RegDeleteKeyExW(key.root, (parent + ChannelKey(channel)).c_str(), key.view, 0);
            }
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kPolicyKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, kPolicyKey);
    // Passing nullptr removes the variable from this process's environment.
    SetEnvironmentVariableW(kOverrideVariable, nullptr);
}

void FakeRuntimeInstall::Install(Place place, const fs::path& folder, Channel channel) {
    // The version is the folder's last name, and the location is its parent. For example, a folder
    // …/Application/1.2.3 records version 1.2.3 at location …/Application.
    const std::wstring version = folder.filename().wstring();
    RecordFolder(place, folder.wstring(), channel);
    SetText(KeyOf(place), kClientStateKey + ChannelKey(channel), L"pv", version);
    const std::wstring clients = kClientsKey + ChannelKey(channel);
    SetText(KeyOf(place), clients, L"pv", version);
    SetText(KeyOf(place), clients, L"location", folder.parent_path().wstring());
    SetText(KeyOf(place), clients, L"name", L"Microsoft Edge WebView2 Runtime");
}

void FakeRuntimeInstall::RecordFolder(Place place, const std::wstring& value, Channel channel,
                                      DWORD type) {
    SetText(KeyOf(place), kClientStateKey + ChannelKey(channel), kVersionFolderValue, value, type);
}

void FakeRuntimeInstall::RecordClient(Place place, const std::wstring& version,
                                      const fs::path& location) {
    // Always writes the Stable channel's Clients key, whatever other channels hold.
    SetText(KeyOf(place), kClientsKey + ChannelKey(Stable), L"pv", version);
    SetText(KeyOf(place), kClientsKey + ChannelKey(Stable), L"location", location.wstring());
}

void FakeRuntimeInstall::Policy(HKEY root, const std::wstring& program, const std::wstring& folder,
                                DWORD type) {
    // Policy values are written with no view flag. The program is the value's name and the folder
    // is its data.
    SetText({root, 0}, kPolicyKey, program, folder, type);
}

void FakeRuntimeInstall::Variable(const std::wstring& folder) {
    SetEnvironmentVariableW(kOverrideVariable, folder.c_str());
}

fs::path FakeRuntimeInstall::Lay(const fs::path& folder, const fs::path& library) {
    const fs::path libraryFolder = folder / kClientLibraryFolder / "x64";
    fs::create_directories(libraryFolder);
    // copy_file with default options fails if the library is already there, so a folder can be
    // laid out only once.
    fs::copy_file(library, libraryFolder / kClientLibraryName);
    return libraryFolder;
}

} // namespace kolve::test
