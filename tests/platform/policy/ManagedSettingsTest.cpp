// Managed settings: the first place holding a value decides and says so, an empty value is no
// value, a malformed one is refused by its place and name without falling through to a freer
// place, and INI files are read as places as portal.ini is read.
#include <gtest/gtest.h>

#include "platform/policy/ManagedSettings.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

using test::TempDir;
using test::WriteFile;

// Three INI files standing in for the machine's policy, the user's policy and portal.ini.
class ThreePlaces : public ::testing::Test {
protected:
    // Places are listed from most to least binding: machine policy, user policy, then portal.ini,
    // and the cases below depend on that order. IniFilePlace reads its file when it is built (an
    // unreadable file throws there), so Settings() must be called after the files are written.
    ManagedSettings Settings() const {
        return ManagedSettings({IniFilePlace(dir / "machine.ini", SettingSource::MachinePolicy),
                                IniFilePlace(dir / "user.ini", SettingSource::UserPolicy),
                                IniFilePlace(dir / "portal.ini", SettingSource::PortalIni)});
    }
    // A file holding `[browser] DeveloperTools=value`, unless the value is nullptr.
    void Write(const char* file, const char* value) const {
        // With nullptr the file is left absent; with "" the file holds the key with an empty
        // value, which the cases below expect to count as no value.
        if (value)
            WriteFile(dir / file, std::string("[browser]\r\nDeveloperTools=") + value + "\r\n");
    }

    TempDir dir;
};

TEST_F(ThreePlaces, TheFirstPlaceHoldingAValueDecides) {
    struct Case {
        const char *machine, *user, *portal; // nullptr: the file is not there
        bool value;
        SettingSource source;
    };
    // "" and nullptr are expected to act alike, so an empty value falls through to the next place
    // just as a missing file does. With nothing in any place, the default true comes back with
    // source Default. The last case shows the machine's "1" beating portal.ini's "0" while
    // user.ini is absent.
    const Case cases[] = {
        {"0", "1", "1", false, SettingSource::MachinePolicy},
        {nullptr, "0", "1", false, SettingSource::UserPolicy},
        {"", "0", "1", false, SettingSource::UserPolicy},
        {nullptr, nullptr, "0", false, SettingSource::PortalIni},
        {"", "", "0", false, SettingSource::PortalIni},
        {nullptr, nullptr, nullptr, true, SettingSource::Default},
        {"", "", "", true, SettingSource::Default},
        {"1", nullptr, "0", true, SettingSource::MachinePolicy},
    };
    for (const Case& c : cases) {
        // The directory is emptied between cases because Write with nullptr does not delete a file
        // left by the previous case.
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        Write("machine.ini", c.machine);
        Write("user.ini", c.user);
        Write("portal.ini", c.portal);
        // The arguments are the section, the key, the form that parses the text, and the value
        // used when no place holds one.
        const auto managed = Settings().Get(u"browser", u"DeveloperTools", kOnOffForm, true);
        EXPECT_EQ(managed.value, c.value) << SourceName(c.source);
        EXPECT_EQ(managed.source, c.source) << SourceName(managed.source);
    }
}

TEST_F(ThreePlaces, FindNamesTheValueInItsPlace) {
    Write("user.ini", "1");
    // The section and key differ in case from the file and are still found, so lookup ignores
    // case. The reported name keeps the caller's spelling, not the file's.
    const auto found = Settings().Find(u"BROWSER", u"developertools");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source, SettingSource::UserPolicy);
    EXPECT_EQ(found->value.text, u"1");
    EXPECT_EQ(found->value.name, (dir / "user.ini").string() + ": [BROWSER] developertools");
    // Find gives an empty result, not an error, for a missing key and for a known key asked for in
    // another section.
    EXPECT_FALSE(Settings().Find(u"browser", u"ContextMenu"));
    EXPECT_FALSE(Settings().Find(u"network", u"DeveloperTools"));
}

TEST_F(ThreePlaces, AMalformedValueIsRefusedByNameAndNeverFallsThrough) {
    // Each bad value must throw even though portal.ini holds a valid "0", because a malformed
    // value stops the lookup instead of passing to a lower place. The same files are overwritten
    // each turn, so no clearing is needed.
    for (const char* bad : {"yes", "2", "01", "true", "-1", "on"}) {
        Write("machine.ini", bad);
        Write("portal.ini", "0");
        try {
            Settings().Get(u"browser", u"DeveloperTools", kOnOffForm, true);
            ADD_FAILURE() << bad << " accepted";
        } catch (const SettingsError& e) {
            const std::string message = e.what();
            // The message is matched whole: it gives the file, section, key and the expected form,
            // and it never contains the bad value itself.
            EXPECT_EQ(message, (dir / "machine.ini").string() +
                                   ": [browser] DeveloperTools biçimi yanlış: 1 (açık) ya da 0 "
                                   "(kapalı) olmalı");
        }
    }
}

TEST(SettingForms, OnOffAndAbsolutePaths) {
    EXPECT_EQ(kOnOffForm.read(u"1"), true);
    EXPECT_EQ(kOnOffForm.read(u"0"), false);
    // Only exactly "1" and "0" are read. An empty string, padding, a leading zero, other words and
    // hexadecimal all give an empty result.
    for (const char16_t* bad : {u"", u"00", u"1 ", u"evet", u"TRUE", u"0x1"})
        EXPECT_FALSE(kOnOffForm.read(bad)) << Utf16ToUtf8(bad);

    // A non-ASCII absolute path comes back unchanged, while a bare name, "./", ".." and a relative
    // path with a separator are all refused.
    const std::filesystem::path absolute = std::filesystem::temp_directory_path() / "İndirilenler";
    EXPECT_EQ(kAbsolutePathForm.read(absolute.u16string()), absolute);
    for (const char16_t* bad : {u"İndirilenler", u"./down", u"..", u"a/b"})
        EXPECT_FALSE(kAbsolutePathForm.read(bad)) << Utf16ToUtf8(bad);
}

TEST(SettingSources, AreNamedInTurkish) {
    EXPECT_STREQ(SourceName(SettingSource::MachinePolicy), "makine ilkesi");
    EXPECT_STREQ(SourceName(SettingSource::UserPolicy), "kullanıcı ilkesi");
    EXPECT_STREQ(SourceName(SettingSource::PortalIni), "portal.ini");
    EXPECT_STREQ(SourceName(SettingSource::Default), "varsayılan");
}

TEST(IniFilePlaces, AreReadAsPortalIniIs) {
    TempDir dir;
    // No file holds nothing.
    EXPECT_FALSE(IniFilePlace(dir / "policy.ini", SettingSource::MachinePolicy)
                     .find(u"browser", u"DeveloperTools"));
    // UTF-16LE with its byte-order mark, blanks and quotes around the value as the profile
    // routines take them.
    const std::u16string text = u"\uFEFF[browser]\r\nDownloadFolder = \"/srv/İndirilenler\"\r\n";
    // The UTF-16 text is written as the raw bytes of its char16_t units, byte-order mark first.
    WriteFile(dir / "policy.ini", std::string(reinterpret_cast<const char*>(text.data()),
                                              text.size() * sizeof(char16_t)));
    const auto found = IniFilePlace(dir / "policy.ini", SettingSource::MachinePolicy)
                           .find(u"browser", u"DownloadFolder");
    ASSERT_TRUE(found);
    // The blanks around "=" and the surrounding double quotes are stripped from the value.
    EXPECT_EQ(found->text, u"/srv/İndirilenler");
}

TEST(IniFilePlaces, AFileThatCannotBeReadIsAnErrorNamingIt) {
    TempDir dir;
    struct Case {
        std::string bytes; // empty: a folder in the file's place
        std::string reason;
    };
    // Each case must make the IniFilePlace constructor throw: a directory in the file's place,
    // UTF-8 with a byte-order mark, and UTF-16 without one. The message must start with the path
    // and contain the reason.
    const Case cases[] = {
        {"", "ayar dosyası okunamıyor"},
        {"\xEF\xBB\xBF[browser]\r\nDeveloperTools=0\r\n", "UTF-8 bayt sırası işaretiyle"},
        {std::string("[\0b\0r\0o\0w\0s\0e\0r\0]\0", 18), "bayt sırası işareti olmayan UTF-16"},
    };
    for (const Case& c : cases) {
        // remove_all clears whichever the previous case left behind, a file or a directory.
        std::filesystem::remove_all(dir / "policy.ini");
        if (c.bytes.empty())
            std::filesystem::create_directory(dir / "policy.ini");
        else
            WriteFile(dir / "policy.ini", c.bytes);
        try {
            IniFilePlace(dir / "policy.ini", SettingSource::MachinePolicy);
            ADD_FAILURE() << c.reason << ": read";
        } catch (const SettingsError& e) {
            const std::string message = e.what();
            // rfind with position 0 returns 0 only if the message begins with the path.
            EXPECT_EQ(message.rfind((dir / "policy.ini").string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace kolve
