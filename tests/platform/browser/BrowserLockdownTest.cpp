// The browser's lockdown read from the managed settings: today's behaviour by default, each
// value from portal.ini's [browser] section or the policy over it, with where it came from, and
// a malformed value refused by its name.
#include <gtest/gtest.h>

#include <set>

#include "platform/browser/BrowserLockdown.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

using test::TempDir;
using test::WriteFile;

class Lockdown : public ::testing::Test {
protected:
    // The policy file is listed before portal.ini, and ThePolicyWinsOverPortalIniValueByValue
    // shows that the first place that sets a value wins, one value at a time.
    LockdownInForce Read() const {
        return ReadBrowserLockdown(
            ManagedSettings({IniFilePlace(dir / "policy.ini", SettingSource::MachinePolicy),
                             IniFilePlace(dir / "portal.ini", SettingSource::PortalIni)}));
    }
    // A new fixture is made for each test, so each test starts with an empty folder that holds
    // neither file.
    TempDir dir;
};

TEST_F(Lockdown, NothingSetKeepsEachBrowserAsItWas) {
    const LockdownInForce read = Read();
    // With no file present, the result equals a default-built BrowserLockdown; only DeveloperTools
    // differs by platform.
    EXPECT_EQ(read.lockdown, BrowserLockdown());
#ifdef _WIN32
    EXPECT_TRUE(read.lockdown.DeveloperTools) << "WebView2 offers them";
#else
    EXPECT_FALSE(read.lockdown.DeveloperTools) << "WebKitGTK never enabled them";
#endif
    EXPECT_TRUE(read.lockdown.ContextMenu);
    EXPECT_TRUE(read.lockdown.SaveAs);
    EXPECT_TRUE(read.lockdown.Print);
    EXPECT_TRUE(read.lockdown.Downloads);
    EXPECT_TRUE(read.lockdown.DownloadFolder.empty());
    // sources holds one entry per value, and each is Default when nothing set it.
    for (const SettingSource source : read.sources)
        EXPECT_EQ(source, SettingSource::Default);
    // Index 5 is DownloadFolder, the last value; an empty folder is shown as a fixed phrase, not
    // as a path.
    EXPECT_EQ(LockdownValueText(read.lockdown, 5), "kullanıcının indirme klasörü");
}

TEST_F(Lockdown, ThePolicyWinsOverPortalIniValueByValue) {
    const std::filesystem::path vendor = dir.Path() / "vendor";
    const std::filesystem::path company = dir.Path() / "company";
    // portal.ini sets all six values and the policy sets three of them: DeveloperTools, Print and
    // DownloadFolder.
    WriteFile(dir / "portal.ini", "[browser]\r\nDeveloperTools=1\r\nContextMenu=0\r\nSaveAs=0\r\n"
                                  "Print=0\r\nDownloads=0\r\nDownloadFolder=" +
                                      vendor.string() + "\r\n");
    WriteFile(dir / "policy.ini", "[browser]\r\nDeveloperTools=0\r\nPrint=1\r\nDownloadFolder=" +
                                      company.string() + "\r\n");
    const LockdownInForce read = Read();
    BrowserLockdown expected;
    expected.DeveloperTools = false;
    expected.ContextMenu = false;
    expected.SaveAs = false;
    expected.Print = true;
    expected.Downloads = false;
    expected.DownloadFolder = company;
    EXPECT_EQ(read.lockdown, expected);
    using S = SettingSource;
    // Sources follow the value order DeveloperTools, ContextMenu, SaveAs, Print, Downloads,
    // DownloadFolder, so the policy's three values sit at indexes 0, 3 and 5.
    EXPECT_EQ(read.sources, (std::array<S, 6>{S::MachinePolicy, S::PortalIni, S::PortalIni,
                                              S::MachinePolicy, S::PortalIni, S::MachinePolicy}));
    // The first five values are on/off and are shown as one of two words; Print is the only one
    // the policy turned on.
    const char* texts[] = {"kapalı", "kapalı", "kapalı", "açık", "kapalı"};
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(LockdownValueText(read.lockdown, i), texts[i]) << i;
    // A folder that is set is shown as its path.
    EXPECT_EQ(LockdownValueText(read.lockdown, 5), company.string());
}

TEST_F(Lockdown, AMalformedValueIsRefusedByItsName) {
    struct Case {
        std::string line;
        // Each message begins with the full path of the file, then names the section and the key.
        std::string message; // after the file's name
    };
    const Case cases[] = {
        {"Downloads=hayır",
         ": [browser] Downloads biçimi yanlış: 1 (açık) ya da 0 (kapalı) olmalı"},
        {"DownloadFolder=İndirilenler", ": [browser] DownloadFolder biçimi yanlış: mutlak bir yol "
                                        "olmalı"},
    };
    for (const Case& c : cases) {
        // Each case rewrites policy.ini with a single bad line, so the refusal must come from that
        // line alone.
        WriteFile(dir / "policy.ini", "[browser]\r\n" + c.line + "\r\n");
        try {
            Read();
            // Reaching this line means Read returned without throwing SettingsError.
            ADD_FAILURE() << c.line << " accepted";
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.what(), (dir / "policy.ini").string() + c.message);
        }
    }
}

TEST(LockdownValues, AreNamedOnceEach) {
    std::set<std::u16string> names;
    for (const LockdownValue& value : kLockdownValues)
        EXPECT_TRUE(names.insert(value.name).second);
    // The folder value must be last, which is why index 5 is the folder in the tests above.
    EXPECT_EQ(kLockdownValues.back().form, LockdownValue::Form::Folder);
}

} // namespace
} // namespace kolve
