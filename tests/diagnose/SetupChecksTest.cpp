// The window-free checks of --diagnose on an installation folder of the test's own, with a
// scripted processor and NetBIOS: what each line says, and that no value of portal.ini or
// vqr.ini ever appears.
#include <gtest/gtest.h>

#include <functional>

#include "diagnose/SetupChecks.h"
#include "tests/link/FakeMachinePlatform.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnusualFiles.h"

namespace kolve {
namespace {

using test::FakeMachinePlatform;
using test::MakeFileLink;
using test::MakeSparseFile;
using test::TempDir;
using test::WriteFile;

// Every value of portal.ini that must stay out of a report. The first test searches the formatted
// report for each one, so a secret added to kSettings belongs in this list too.
const std::string kSecrets[] = {"Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa", "Ue6Eh9Me4Kp8Iu6M", "Ab3#d",
                                "zQ", "Kolve-diag-1"};
// A portal.ini that passes every check, with CRLF line ends. Most tests write it as it is, and the
// table of problems changes a copy of it, so one key at a time fails.
const std::string kSettings = "[portal]\r\nHost=portal.example.com\r\n"
                              "PayloadKey=Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa\r\n"
                              "PayloadIV=Ue6Eh9Me4Kp8Iu6M\r\nSignaturePrefix=Ab3#d\r\n"
                              "SignatureSuffix=zQ\r\n[remember]\r\nPasswordKey=Kolve-diag-1\r\n";

// The user data folder of a program whose folder its user can write.
UserDataFolder InProgramFolder(const std::filesystem::path& folder) {
    // The string here comes back in parentheses after the folder on the "Kullanıcı veri klasörü"
    // line, as the first test shows. A false last field makes that line fail, as the test near the
    // end shows.
    return {folder, true, "program klasörü yazılabilir", true};
}

// Each test gets a fresh temporary folder and the worked-example machine. The cases that need a
// changed machine make their own copy instead of touching this one.
class SetupChecks : public ::testing::Test {
protected:
    // Uses the temporary folder as both the program folder and the user data folder, with a fixed
    // version string that the "Sürüm" line echoes back.
    std::vector<DiagnosisLine> Check() {
        return CheckSetup(dir.Path(), InProgramFolder(dir.Path()), u"3.0.0.1", machine);
    }

    // Returns the first line with this label. It throws when there is none, so a missing check
    // fails the test loudly instead of reading a default line. The table test relies on this
    // through EXPECT_NO_THROW.
    static const DiagnosisLine& Line(const std::vector<DiagnosisLine>& lines,
                                     const std::string& label) {
        for (const DiagnosisLine& line : lines)
            if (line.label == label)
                return line;
        throw std::logic_error("no line " + label);
    }

    // The report as support would read it. The secret searches run on this text, not on the
    // separate fields, so formatting cannot bring back a hidden value.
    static std::string Text(const std::vector<DiagnosisLine>& lines) { return FormatReport(lines); }

    TempDir dir;
    FakeMachinePlatform machine = FakeMachinePlatform::WorkedExample();
};

// Checks that a sound folder passes every line, in a fixed order, and that the report shows no
// value from either ini file.
TEST_F(SetupChecks, AGoodFolderPassesEveryLineInOrderAndShowsNoSecret) {
    WriteFile(dir / "portal.ini", kSettings);
    // The Company value also counts as private; the last searches in this test check that it never
    // appears.
    WriteFile(dir / "vqr.ini", "[vqr]\r\nRememberMe=1\r\nCompany=C-secret-7\r\n");
    const auto lines = Check();
    std::vector<std::string> labels;
    for (const DiagnosisLine& line : lines) {
        labels.push_back(line.label);
        EXPECT_TRUE(line.passed) << line.label << ": " << line.detail;
    }
    // The order is asserted exactly, so adding, moving or renaming a check means changing this
    // list.
    EXPECT_EQ(labels, (std::vector<std::string>{"Sürüm",
                                                "Program klasörü",
                                                "Kullanıcı veri klasörü",
                                                "portal.ini [portal] Host",
                                                "portal.ini [portal] PayloadKey",
                                                "portal.ini [portal] PayloadIV",
                                                "portal.ini [portal] SignaturePrefix",
                                                "portal.ini [portal] SignatureSuffix",
                                                "portal.ini [remember] PasswordKey",
                                                "portal.ini [portal] TrustedCertificate",
                                                "portal.ini [platform] CodePage",
                                                "portal.ini [network] ProxyServer",
                                                "portal.ini [network] ProxyBypassList",
                                                "portal.ini [network] ProxyPacUrl",
                                                "ANSI kod sayfası",
                                                "Makine parmak izi",
                                                "Ağ bağdaştırıcısı adresi",
                                                "CustomCache",
                                                "vqr.ini",
                                                "[browser] DeveloperTools",
                                                "[browser] ContextMenu",
                                                "[browser] SaveAs",
                                                "[browser] Print",
                                                "[browser] Downloads",
                                                "[browser] DownloadFolder",
                                                "Destek günlüğü"}));
    // portal.ini has no [browser] section here, so every lockdown line falls back to its default,
    // and the detail says so.
    EXPECT_EQ(Line(lines, "[browser] Print").detail, "açık; varsayılan");
    EXPECT_EQ(Line(lines, "[browser] DownloadFolder").detail,
              "kullanıcının indirme klasörü; varsayılan");
    EXPECT_EQ(Line(lines, "Sürüm").detail, "3.0.0.1");
    EXPECT_EQ(Line(lines, "Kullanıcı veri klasörü").detail,
              dir.Path().string() + " (program klasörü yazılabilir)");
    // These two values come from the fake machine's worked example. A change to that fake, or to
    // how the check builds them, changes these expected strings.
    EXPECT_EQ(Line(lines, "Makine parmak izi").detail, "6B8C-AD5F-D041-7972");
    EXPECT_EQ(Line(lines, "Ağ bağdaştırıcısı adresi").detail, "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(Line(lines, "vqr.ini").detail, "var ve okunabiliyor");
    // The profile-folder check creates CustomCache when it is absent. vqr.ini is treated
    // differently: a later test shows that checking never creates it.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "CustomCache"));
    const std::string report = Text(lines);
    for (const std::string& secret : kSecrets)
        EXPECT_EQ(report.find(secret), std::string::npos) << secret;
    EXPECT_EQ(report.find("C-secret-7"), std::string::npos);
    // Host is not secret, yet it must not appear either: the report names keys, never their
    // values.
    EXPECT_EQ(report.find("portal.example.com"), std::string::npos) << "no value at all";
}

// Support staff ask the user for the file this line names.
TEST_F(SetupChecks, TheSupportLogLineNamesTheFileWrittenOrStillToBeWritten) {
    WriteFile(dir / "portal.ini", kSettings);
    // In this setup the support log sits in the program folder beside portal.ini.
    const std::string log = (dir / "kolve-b2b.log").string();
    EXPECT_EQ(Line(Check(), "Destek günlüğü").detail, log + " (henüz yazılmadı)");
    // 1500 bytes is shown as "2 KB". Whether a KB is 1000 or 1024 bytes, cutting off the fraction
    // would give 1, so the size is rounded.
    WriteFile(dir / "kolve-b2b.log", std::string(1500, 'x'));
    const DiagnosisLine written = Line(Check(), "Destek günlüğü");
    EXPECT_TRUE(written.passed);
    EXPECT_EQ(written.detail, log + " (2 KB)");
    std::filesystem::remove(dir / "kolve-b2b.log");
    // A folder takes the log file's place, so the log cannot be written and the line must fail
    // with the path named.
    std::filesystem::create_directory(dir / "kolve-b2b.log");
    const DiagnosisLine blocked = Line(Check(), "Destek günlüğü");
    EXPECT_FALSE(blocked.passed);
    EXPECT_EQ(blocked.detail, "yerinde dosya olmayan bir şey var, günlük yazılamıyor: " + log);
}

// Each case breaks one thing in a fresh folder. It then checks that the named line fails with the
// expected prefix, that every other line passes, and that the exit code is 1.
TEST_F(SetupChecks, EachProblemFailsItsOwnLineAndNoOther) {
    struct Case {
        const char* what;
        std::function<void(TempDir&, FakeMachinePlatform&)> arrange;
        std::string label;
        // Only the start of the detail is compared, because most details end with a
        // machine-specific path.
        std::string problemStart;
    };
    // This case arranges nothing, so portal.ini is absent. A line labelled plain "portal.ini" does
    // not appear in the good folder's list; it shows up only when the file itself has a problem.
    const Case cases[] = {
        {"a missing portal.ini", [](TempDir&, FakeMachinePlatform&) {}, "portal.ini",
         "bulunamadı: "},
        {"a folder where portal.ini belongs",
         [](TempDir& d, FakeMachinePlatform&) {
             std::filesystem::create_directory(d / "portal.ini");
         },
         "portal.ini", "okunamıyor: bir dosya değil (bir klasör ya da başka bir şey): "},
        {"portal.ini saved as UTF-8 with a byte-order mark",
         [](TempDir& d, FakeMachinePlatform&) {
             // The three UTF-8 byte-order-mark bytes in front of otherwise valid settings.
             WriteFile(d / "portal.ini", "\xEF\xBB\xBF" + std::string(kSettings));
         },
         "portal.ini", "UTF-8 bayt sırası işaretiyle (BOM) başlıyor; "},
        {"a malformed key",
         [](TempDir& d, FakeMachinePlatform&) {
             std::string ini = kSettings;
             // "PayloadIV=" is 10 characters long, so this replaces the 16-character value with
             // "short", 5 characters. That breaks the 16-letter-or-digit rule for this one key
             // only.
             ini.replace(ini.find("PayloadIV=") + 10, 16, "short");
             WriteFile(d / "portal.ini", ini);
         },
         "portal.ini [portal] PayloadIV", "biçimi yanlış: 16 ASCII harf ya da rakam olmalı"},
        {"a file where the profile folder belongs",
         [](TempDir& d, FakeMachinePlatform&) {
             WriteFile(d / "portal.ini", kSettings);
             // An empty file named CustomCache blocks creating the profile folder of the same
             // name.
             WriteFile(d / "CustomCache", "");
         },
         "CustomCache", "Tarayıcının profil klasörü oluşturulamadı: "},
        {"a folder where vqr.ini belongs",
         [](TempDir& d, FakeMachinePlatform&) {
             WriteFile(d / "portal.ini", kSettings);
             std::filesystem::create_directory(d / "vqr.ini");
         },
         "vqr.ini", "var ama bir dosya değil: "},
        {"a vqr.ini larger than any real one",
         [](TempDir& d, FakeMachinePlatform&) {
             WriteFile(d / "portal.ini", kSettings);
             // 3ull << 30 is 3,221,225,472 bytes, above the 16,777,216-byte limit the detail
             // quotes. A sparse file reaches that size without filling the disk.
             MakeSparseFile(d / "vqr.ini", 3ull << 30);
         },
         "vqr.ini",
         "var ama okunamıyor: çok büyük (3.221.225.472 bayt; en çok 16.777.216 bayt olabilir): "},
        {"no CPUID",
         [](TempDir& d, FakeMachinePlatform& m) {
             WriteFile(d / "portal.ini", kSettings);
             // The fake reports no processor query, so only the fingerprint line fails.
             m.cpuIdAvailable = false;
         },
         "Makine parmak izi", "işlemci sorgulanamadı: "},
        {"no network adapter",
         [](TempDir& d, FakeMachinePlatform& m) {
             WriteFile(d / "portal.ini", kSettings);
             // With no adapters listed, the address line fails, and its detail names the all-zero
             // address used in its place.
             m.lanas.clear();
         },
         "Ağ bağdaştırıcısı adresi", "bağdaştırıcı bulunamadı, bağlantıya 00-00-00-00-00-00"},
    };
    // Each case gets its own folder and its own fake machine, so one arrangement never leaks into
    // the next.
    for (const Case& c : cases) {
        TempDir folder;
        FakeMachinePlatform fake = FakeMachinePlatform::WorkedExample();
        c.arrange(folder, fake);
        const auto lines =
            CheckSetup(folder.Path(), InProgramFolder(folder.Path()), u"3.0.0.1", fake);
        for (const DiagnosisLine& line : lines) {
            if (line.label == c.label) {
                EXPECT_FALSE(line.passed) << c.what;
                // rfind with position 0 compares only at the start, so this tests whether the
                // detail begins with the prefix.
                EXPECT_EQ(line.detail.rfind(c.problemStart, 0), 0u)
                    << c.what << ": " << line.detail;
            } else {
                // Every other line must still pass: one problem must fail only its own line.
                EXPECT_TRUE(line.passed) << c.what << ": " << line.label << ": " << line.detail;
            }
        }
        // Without this, a label that never appears would pass, because the loop would find nothing
        // to check.
        EXPECT_NO_THROW(Line(lines, c.label)) << c.what;
        // One failed line is enough to make the exit code 1.
        EXPECT_EQ(DiagnosisExitCode(lines), 1) << c.what;
    }
}

TEST_F(SetupChecks, AnAbsentRememberedSignInIsFine) {
    WriteFile(dir / "portal.ini", kSettings);
    const auto lines = Check();
    EXPECT_TRUE(Line(lines, "vqr.ini").passed);
    EXPECT_EQ(Line(lines, "vqr.ini").detail, "yok, hatırlanan giriş yok");
    // An absent vqr.ini passes, and the check leaves it absent.
    EXPECT_FALSE(std::filesystem::exists(dir / "vqr.ini")) << "the check creates nothing";
}

// The dialog does not read a link planted in vqr.ini's place; support learns that it is there.
TEST_F(SetupChecks, ALinkPlantedWhereVqrIniBelongsIsReported) {
    WriteFile(dir / "portal.ini", kSettings);
    WriteFile(dir / "elsewhere.ini", "[vqr]\r\nRememberMe=1\r\n");
    // Skips on systems where a file link cannot be made, rather than failing.
    if (!MakeFileLink(dir / "vqr.ini", dir / "elsewhere.ini"))
        GTEST_SKIP() << test::kNoFileLinks;
    const auto lines = Check();
    EXPECT_FALSE(Line(lines, "vqr.ini").passed);
    // Only the start of the detail is fixed; what follows it is not asserted.
    EXPECT_EQ(Line(lines, "vqr.ini")
                  .detail.rfind("yerinde bir sembolik bağlantı var; program onu "
                                "izlemez, hatırlanan giriş yok sayılır",
                                0),
              0u)
        << Line(lines, "vqr.ini").detail;
}

// A program folder its user cannot write: the data folder line names the user's own folder and
// why, and the profile and remembered sign-in lines look where the launcher keeps them.
TEST_F(SetupChecks, ThePerUserFolderIsNamedAndItsFilesAreCheckedThere) {
    WriteFile(dir / "portal.ini", kSettings);
    WriteFile(dir / "vqr.ini", "[vqr]\r\nRememberMe=1\r\nCompany=C-secret-7\r\n");
    const std::filesystem::path own = dir / "own";
    std::filesystem::create_directory(own);
    // The false second field sends the profile folder and the user's vqr.ini to `own`. The true
    // last field keeps the data folder line passing.
    const UserDataFolder userData{own, false, "program klasörüne yazılamıyor: erişim izni yok",
                                  true};
    // Every call in this test uses the same program folder, user folder and fake machine, so only
    // the files on disk change between calls.
    const auto check = [&] { return CheckSetup(dir.Path(), userData, u"3.0.0.1", machine); };

    // Until the user has a file of their own, the one beside the program fills the dialog.
    auto lines = check();
    // The whole report is printed if any line fails.
    EXPECT_EQ(DiagnosisExitCode(lines), 0) << Text(lines);
    EXPECT_EQ(Line(lines, "Kullanıcı veri klasörü").detail,
              own.string() + " (program klasörüne yazılamıyor: erişim izni yok)");
    EXPECT_EQ(Line(lines, "CustomCache").detail,
              "oluşturulabilir ve yazılabilir: " + (own / "CustomCache").string());
    // The profile folder is created in the user's folder, and none is made beside the program.
    EXPECT_TRUE(std::filesystem::is_directory(own / "CustomCache"));
    EXPECT_FALSE(std::filesystem::exists(dir / "CustomCache"));
    // While the user has no vqr.ini of their own, the line falls back to the one beside the
    // program and names its path.
    EXPECT_EQ(Line(lines, "vqr.ini").detail,
              "kullanıcının kendi dosyası yok; programın yanındaki var ve okunabiliyor: " +
                  (dir / "vqr.ini").string());

    // Then the user's own, whatever the program's holds.
    std::filesystem::create_directory(own / "vqr.ini");
    lines = check();
    EXPECT_FALSE(Line(lines, "vqr.ini").passed);
    EXPECT_EQ(Line(lines, "vqr.ini").detail,
              "var ama bir dosya değil: " + (own / "vqr.ini").string());
    std::filesystem::remove(own / "vqr.ini");
    // Replaces the folder with a real file, so the user's own vqr.ini is read.
    WriteFile(own / "vqr.ini", "[vqr]\r\nRememberMe=0\r\n");
    lines = check();
    EXPECT_EQ(Line(lines, "vqr.ini").detail, "var ve okunabiliyor");
    // The program's vqr.ini still holds the Company value, and it stays out of the report.
    EXPECT_EQ(Text(lines).find("C-secret-7"), std::string::npos);

    // Neither the program's folder nor a folder of the user's own can be written: the line
    // fails, and the rest is checked in the program's folder as before.
    std::filesystem::remove_all(own);
    // The false last field makes the data folder line fail. The folder itself falls back to the
    // program folder, so the other checks look there again.
    const UserDataFolder neither{dir.Path(), true,
                                 "program klasörüne yazılamıyor: erişim izni yok; kullanıcının "
                                 "kendi klasörü de kullanılamıyor: HOME tanımlı değil",
                                 false};
    lines = CheckSetup(dir.Path(), neither, u"3.0.0.1", machine);
    EXPECT_FALSE(Line(lines, "Kullanıcı veri klasörü").passed);
    EXPECT_EQ(Line(lines, "Kullanıcı veri klasörü").detail,
              dir.Path().string() + " (" + neither.Why + ")");
    // vqr.ini is read from the program folder again, and the profile folder is created there.
    EXPECT_EQ(Line(lines, "vqr.ini").detail, "var ve okunabiliyor");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "CustomCache"));
}

// Lockdown values are read from places in the order given. The detail names which place supplied
// each value, or that the default applied.
TEST_F(SetupChecks, EachLockdownValueIsListedWithWhereItCameFrom) {
    // "ja" is neither 1 nor 0, so Print fails here, in the first place.
    WriteFile(dir / "policy.ini", "[browser]\r\nDeveloperTools=0\r\nPrint=ja\r\n");
    WriteFile(dir / "portal.ini", std::string(kSettings) +
                                      "[browser]\r\nDeveloperTools=1\r\nContextMenu=0\r\n"
                                      "DownloadFolder=" +
                                      (dir / "downloads").string() + "\r\n");
    // Both files set DeveloperTools. The expected detail shows the policy's 0 winning over
    // portal.ini's 1, so the earlier place takes precedence for each key.
    const auto lines = CheckLockdown(
        ManagedSettings({IniFilePlace(dir / "policy.ini", SettingSource::MachinePolicy),
                         IniFilePlace(dir / "portal.ini", SettingSource::PortalIni)}));
    const std::string policy = (dir / "policy.ini").string();
    const std::string portal = (dir / "portal.ini").string();
    struct Expected {
        const char* label;
        bool passed;
        std::string detail;
    };
    const Expected expected[] = {
        {"[browser] DeveloperTools", true,
         "kapalı; makine ilkesi (" + policy + ": [browser] DeveloperTools)"},
        {"[browser] ContextMenu", true,
         "kapalı; portal.ini (" + portal + ": [browser] ContextMenu)"},
        {"[browser] SaveAs", true, "açık; varsayılan"},
        {"[browser] Print", false,
         policy + ": [browser] Print biçimi yanlış: 1 (açık) ya da 0 (kapalı) olmalı"},
        {"[browser] Downloads", true, "açık; varsayılan"},
        {"[browser] DownloadFolder", true,
         (dir / "downloads").string() + "; portal.ini (" + portal + ": [browser] DownloadFolder)"},
    };
    // ASSERT stops the test before the loop could index past the end of `expected`.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].label, expected[i].label);
        EXPECT_EQ(lines[i].passed, expected[i].passed) << lines[i].label;
        EXPECT_EQ(lines[i].detail, expected[i].detail) << lines[i].label;
    }
}

// An empty version string, as when the program's version could not be read, fails only the "Sürüm"
// line's check shown here.
TEST_F(SetupChecks, AnEmptyVersionFails) {
    WriteFile(dir / "portal.ini", kSettings);
    const auto lines = CheckSetup(dir.Path(), InProgramFolder(dir.Path()), u"", machine);
    EXPECT_FALSE(Line(lines, "Sürüm").passed);
    EXPECT_EQ(Line(lines, "Sürüm").detail, "programın sürüm bilgisi okunamadı");
}

} // namespace
} // namespace kolve
