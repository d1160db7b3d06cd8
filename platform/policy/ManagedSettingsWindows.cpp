// The policy on Windows: the registry keys that group policy writes, the machine's
// (HKEY_LOCAL_MACHINE) before the user's (HKEY_CURRENT_USER). Both lie under Software\Policies,
// which only administrators can write.
#include "platform/windows/Windows.h"

#include "platform/policy/ManagedSettings.h"
#include "platform/policy/RegistryPolicy.h"

#include "platform/text/ErrorCode.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// The value's data: RRF_RT_ANY, with a REG_EXPAND_SZ expanded (its type then reads REG_SZ).
// Nothing when the key or the value is missing.
std::optional<std::pair<DWORD, std::wstring>>
QueryValue(HKEY root, const wchar_t* key, const wchar_t* name, const std::string& fullName) {
    DWORD type = 0;
    DWORD bytes = 0;
    LSTATUS status = RegGetValueW(root, key, name, RRF_RT_ANY, &type, nullptr, &bytes);
    std::wstring data;
    // The value may grow between the calls (an administrator's edit); ask again until it fits.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        data.assign(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        status = RegGetValueW(root, key, name, RRF_RT_ANY, &type, data.data(), &bytes);
        if (status == ERROR_SUCCESS) {
            data.resize(bytes / sizeof(wchar_t));
            return std::pair{type, data};
        }
    }
    if (status == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    throw SettingsError(fullName + " okunamıyor: hata " + ErrorCode(status));
}

} // namespace

SettingsPlace RegistryPolicyPlace(HKEY root, const std::string& rootName, SettingSource source) {
    return {source,
            [root, rootName](std::u16string_view section,
                             std::u16string_view name) -> std::optional<FoundValue> {
                const std::u16string key = kPolicyKey + (u"\\" + std::u16string(section));
                const std::string fullName =
                    rootName + "\\" + Utf16ToUtf8(key) + ": " + Utf16ToUtf8(name);
                const auto value =
                    QueryValue(root, Wide(key), Wide(std::u16string(name)), fullName);
                if (!value)
                    return std::nullopt;
                const auto& [type, data] = *value;
                if (type == REG_DWORD) {
                    DWORD number = 0;
                    memcpy(&number, data.data(), sizeof number);
                    return FoundValue{Utf8ToUtf16(std::to_string(number)), fullName};
                }
                if (type != REG_SZ)
                    throw SettingsError(fullName +
                                        " türü yanlış: REG_SZ, REG_EXPAND_SZ ya da REG_DWORD "
                                        "olmalı");
                // Up to the first NUL: a text value's stored end, and any stray one.
                const std::wstring text(data.c_str());
                return FoundValue{std::u16string(text.begin(), text.end()), fullName};
            }};
}

std::vector<SettingsPlace> SystemPolicyPlaces() {
    return {
        RegistryPolicyPlace(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", SettingSource::MachinePolicy),
        RegistryPolicyPlace(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", SettingSource::UserPolicy)};
}

} // namespace kolve
