// The Windows policy places: values of each registry type read as text or refused by name,
// the machine's key before the user's, and the program's places being exactly those two keys.
#include "platform/windows/Windows.h"

#include <gtest/gtest.h>

#include "platform/policy/ManagedSettings.h"
#include "platform/policy/RegistryPolicy.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// A registry key of the test's own under HKEY_CURRENT_USER, standing in for a root, removed
// with everything under it at the end.
class TestRoot {
public:
    // The key name carries the process ID and a per-test suffix, so concurrent test processes and
    // the two roots in one test never share a key.
    explicit TestRoot(const std::wstring& name)
        : path_(L"Software\\KolveTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name) {
        // KEY_ALL_ACCESS is needed because the key is passed to RegistryPolicyPlace as a root and
        // SetPolicy creates subkeys under it.
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    // The handle is closed first, then RegDeleteTreeW removes the key with all its subkeys, so
    // every value a test wrote goes with it.
    ~TestRoot() {
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    HKEY Key() const { return key_; }

private:
    std::wstring path_;
    HKEY key_ = nullptr;
};

// Writes one value under `root`\<policy key>\<section>; the result of RegSetValueExW.
LSTATUS SetPolicy(HKEY root, const std::wstring& section, const std::wstring& name, DWORD type,
                  const void* data, DWORD bytes) {
    const std::wstring path = Wide(kPolicyKey) + std::wstring(L"\\") + section;
    HKEY key = nullptr;
    // RegCreateKeyExW opens the key if it exists and creates any missing keys on the path; only
    // KEY_SET_VALUE is asked for because the key is used just to write one value.
    LSTATUS status =
        RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    status = RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(key);
    return status;
}
LSTATUS SetText(HKEY root, const std::wstring& section, const std::wstring& name, DWORD type,
                const std::wstring& text) {
    // The byte count includes the terminating null that string registry types carry, so "1" is
    // written as 4 bytes.
    return SetPolicy(root, section, name, type, text.c_str(),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}
LSTATUS SetNumber(HKEY root, const std::wstring& section, const std::wstring& name, DWORD number) {
    return SetPolicy(root, section, name, REG_DWORD, &number, sizeof number);
}

TEST(RegistryPolicy, ReadsTextsAndNumbersAsText) {
    TestRoot root(L"types");
    // The variable is set in this process, so the REG_EXPAND_SZ value below is expected to come
    // back with %KOLVE_TEST_SHARE% expanded to it.
    SetEnvironmentVariableW(L"KOLVE_TEST_SHARE", L"\\\\server\\İndirilenler");
    ASSERT_EQ(SetNumber(root.Key(), L"browser", L"DeveloperTools", 0), ERROR_SUCCESS);
    // 4000000000 is above the largest signed 32-bit value, so reading it back as "4000000000"
    // shows the DWORD is taken as unsigned.
    ASSERT_EQ(SetNumber(root.Key(), L"browser", L"Large", 4000000000u), ERROR_SUCCESS);
    ASSERT_EQ(SetText(root.Key(), L"browser", L"ContextMenu", REG_SZ, L"1"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(root.Key(), L"browser", L"DownloadFolder", REG_EXPAND_SZ,
                      L"%KOLVE_TEST_SHARE%\\kolve"),
              ERROR_SUCCESS);
    // "TEST" is the label that replaces the root key's name at the front of each value's name.
    const SettingsPlace place =
        RegistryPolicyPlace(root.Key(), "TEST", SettingSource::MachinePolicy);
    struct Case {
        const char16_t* name;
        const char16_t* text;
    };
    // Every type comes back as text: a DWORD as decimal digits, REG_SZ as written, and
    // REG_EXPAND_SZ with its variable expanded.
    for (const Case& c :
         {Case{u"DeveloperTools", u"0"}, Case{u"Large", u"4000000000"}, Case{u"ContextMenu", u"1"},
          Case{u"DownloadFolder", u"\\\\server\\İndirilenler\\kolve"}}) {
        const auto found = place.find(u"browser", c.name);
        ASSERT_TRUE(found) << Utf16ToUtf8(c.name);
        EXPECT_EQ(found->text, c.text) << Utf16ToUtf8(c.name);
        EXPECT_EQ(found->name,
                  "TEST\\Software\\Policies\\Kolve\\B2B\\browser: " + Utf16ToUtf8(c.name));
    }
    // Neither a missing value nor a missing section key is an error; both give an empty result.
    EXPECT_FALSE(place.find(u"browser", u"SaveAndPrint"));
    EXPECT_FALSE(place.find(u"network", u"DeveloperTools"));
}

TEST(RegistryPolicy, AValueOfAnotherTypeIsRefusedByName) {
    TestRoot root(L"wrongtype");
    const unsigned char bytes[] = {1, 0, 0, 0};
    // sizeof includes the literal's own terminator, so the data ends in the extra nulls that
    // REG_MULTI_SZ needs.
    const wchar_t multi[] = L"1\0\0";
    const ULONGLONG large = 1;
    ASSERT_EQ(SetPolicy(root.Key(), L"browser", L"Binary", REG_BINARY, bytes, sizeof bytes),
              ERROR_SUCCESS);
    ASSERT_EQ(SetPolicy(root.Key(), L"browser", L"Multi", REG_MULTI_SZ, multi, sizeof multi),
              ERROR_SUCCESS);
    ASSERT_EQ(SetPolicy(root.Key(), L"browser", L"Qword", REG_QWORD, &large, sizeof large),
              ERROR_SUCCESS);
    const SettingsPlace place = RegistryPolicyPlace(root.Key(), "TEST", SettingSource::UserPolicy);
    for (const char16_t* name : {u"Binary", u"Multi", u"Qword"}) {
        try {
            // The place's own find throws for these types, so the refusal happens before any form
            // is applied.
            place.find(u"browser", name);
            ADD_FAILURE() << Utf16ToUtf8(name) << " read";
        } catch (const SettingsError& e) {
            EXPECT_STREQ(e.what(),
                         ("TEST\\Software\\Policies\\Kolve\\B2B\\browser: " + Utf16ToUtf8(name) +
                          " türü yanlış: REG_SZ, REG_EXPAND_SZ ya da REG_DWORD olmalı")
                             .c_str());
        }
    }
}

TEST(RegistryPolicy, TheMachinesValueWinsOverTheUsers) {
    TestRoot machine(L"machine");
    TestRoot user(L"user");
    ASSERT_EQ(SetNumber(machine.Key(), L"browser", L"DeveloperTools", 0), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(user.Key(), L"browser", L"DeveloperTools", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(user.Key(), L"browser", L"ContextMenu", 0), ERROR_SUCCESS);
    ASSERT_EQ(SetText(machine.Key(), L"browser", L"SaveAndPrint", REG_SZ, L"evet"), ERROR_SUCCESS);
    // The machine's place comes first, and that order alone gives its values precedence.
    const ManagedSettings settings(
        {RegistryPolicyPlace(machine.Key(), "M", SettingSource::MachinePolicy),
         RegistryPolicyPlace(user.Key(), "U", SettingSource::UserPolicy)});
    const auto tools = settings.Get(u"browser", u"DeveloperTools", kOnOffForm, true);
    EXPECT_FALSE(tools.value);
    EXPECT_EQ(tools.source, SettingSource::MachinePolicy);
    // ContextMenu is only under the user's root, so the lookup falls through to it and reports
    // UserPolicy.
    const auto menu = settings.Get(u"browser", u"ContextMenu", kOnOffForm, true);
    EXPECT_FALSE(menu.value);
    EXPECT_EQ(menu.source, SettingSource::UserPolicy);
    // "evet" is in the machine's key, is not a valid on-off value, and makes Get throw.
    EXPECT_THROW(settings.Get(u"browser", u"SaveAndPrint", kOnOffForm, true), SettingsError);
}

// The program's own places are HKEY_LOCAL_MACHINE's and HKEY_CURRENT_USER's policy keys, in
// that order. The test writes both (the test's Wine prefix lets it write the machine's) under a
// section of its own and removes them again.
TEST(RegistryPolicy, TheProgramReadsTheMachinesThenTheUsersPolicyKey) {
    const std::wstring section = L"test-" + std::to_wstring(GetCurrentProcessId());
    // Writing HKEY_LOCAL_MACHINE usually needs administrator rights, so when access is denied the
    // test is skipped rather than failed.
    if (SetNumber(HKEY_LOCAL_MACHINE, section, L"Both", 0) == ERROR_ACCESS_DENIED)
        GTEST_SKIP() << "this user cannot write HKEY_LOCAL_MACHINE's policy key";
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, section, L"Both", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, section, L"UserOnly", 1), ERROR_SUCCESS);
    const std::u16string section16(section.begin(), section.end());
    const ManagedSettings settings(SystemPolicyPlaces());
    const auto both = settings.Find(section16, u"Both");
    const auto userOnly = settings.Find(section16, u"UserOnly");
    const std::wstring key = Wide(kPolicyKey) + std::wstring(L"\\") + section;
    // The keys are deleted before any assertion, because a failing ASSERT returns from the test
    // and would leave them in the registry.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    ASSERT_TRUE(both);
    EXPECT_EQ(both->source, SettingSource::MachinePolicy);
    EXPECT_EQ(both->value.text, u"0");
    // Values read from the program's own places are named by the full name of their root key.
    EXPECT_EQ(both->value.name, "HKEY_LOCAL_MACHINE\\Software\\Policies\\Kolve\\B2B\\" +
                                    Utf16ToUtf8(section16) + ": Both");
    ASSERT_TRUE(userOnly);
    EXPECT_EQ(userOnly->source, SettingSource::UserPolicy);
    EXPECT_EQ(userOnly->value.name, "HKEY_CURRENT_USER\\Software\\Policies\\Kolve\\B2B\\" +
                                        Utf16ToUtf8(section16) + ": UserOnly");
}

} // namespace
} // namespace kolve
