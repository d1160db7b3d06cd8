// portal.ini: a valid file loads; each missing or malformed value is named, never shown, and so
// is an encoding the file cannot be read in.
#include <gtest/gtest.h>

#include "platform/settings/PortalSettings.h"
#include "platform/settings/PortalSettingsCheck.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/UnusualFiles.h"

namespace kolve {
namespace {

using test::CurrentCertificateFor;
using test::TempDir;
using test::TestCertificatePem;
using test::WriteFile;

std::map<std::string, std::string> ValidValues() {
    return {{"Host", "portal.example.com:8443"}, {"PayloadKey", "abcdefghijklmnopqrstuvwxyz012345"},
            {"PayloadIV", "ABCDEFGHIJKLMNOP"},   {"SignaturePrefix", "P#x!1"},
            {"SignatureSuffix", "z;"},           {"PasswordKey", "remember-Key"}};
}

std::string IniText(const std::map<std::string, std::string>& v, const std::string& extra = "") {
    std::string s = "[portal]\r\n";
    for (const char* k : {"Host", "PayloadKey", "PayloadIV", "SignaturePrefix", "SignatureSuffix"})
        if (v.count(k))
            s += std::string(k) + "=" + v.at(k) + "\r\n";
    s += extra;
    s += "[remember]\r\n";
    if (v.count("PasswordKey"))
        s += "PasswordKey=" + v.at("PasswordKey") + "\r\n";
    return s;
}

TEST(PortalSettings, LoadsAValidFile) {
    TempDir dir;
    WriteFile(dir / "portal.ini", IniText(ValidValues(), "TrustedCertificate = cert.pem\r\n") +
                                      "[platform]\r\nCodePage=1252\r\n");
    WriteFile(dir / "cert.pem", TestCertificatePem(CurrentCertificateFor("portal.example.com")));
    const PortalSettings s = LoadPortalSettings(dir / "portal.ini");
    EXPECT_EQ(Utf16ToUtf8(s.Host), "portal.example.com:8443");
    EXPECT_EQ(Utf16ToUtf8(s.PayloadKey), "abcdefghijklmnopqrstuvwxyz012345");
    EXPECT_EQ(Utf16ToUtf8(s.SignatureSuffix), "z;");
    EXPECT_EQ(Utf16ToUtf8(s.PasswordKey), "remember-Key");
    EXPECT_EQ(s.TrustedCertificate, dir / "cert.pem");
    EXPECT_EQ(s.CodePage, 1252);
}

TEST(PortalSettings, OptionalValuesHaveDefaults) {
    TempDir dir;
    WriteFile(dir / "portal.ini", IniText(ValidValues()));
    const PortalSettings s = LoadPortalSettings(dir / "portal.ini");
    EXPECT_TRUE(s.TrustedCertificate.empty());
    EXPECT_EQ(s.CodePage, 1254);
}

TEST(PortalSettings, EachBadValueIsNamedWithItsFileButNotShown) {
    struct Case {
        std::string key, value; // an empty value means the key is left out
    };
    const Case cases[] = {
        {"Host", ""},
        {"Host", "bad host"},
        {"Host", "h:0"},
        {"Host", "h:70000"},
        {"Host", "h/evil"},
        {"Host", "."},
        {"Host", "a..b"},
        {"Host", "-a-."},
        {"Host", "portal-.example.com"},
        {"Host", "999.999.999.999"},
        {"Host", "10.0.0"},
        {"Host", "portal.example.com:00443"},
        {"Host", "portal.example.com:"},
        {"Host", std::string(254, 'a')},
        {"Host", std::string(64, 'a') + ".example.com"},
        {"PayloadKey", ""},
        {"PayloadKey", "short"},
        {"PayloadKey", "abcdefghijklmnopqrstuvwxyz01234!"},
        {"PayloadIV", "ABCDEFGHIJKLMNO"},
        {"SignaturePrefix", "abcdef"},
        {"SignatureSuffix", "ü1"},
        {"PasswordKey", "eleven-char"},
        {"PasswordKey", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto values = ValidValues();
        if (c.value.empty())
            values.erase(c.key);
        else
            values[c.key] = c.value;
        WriteFile(dir / "portal.ini", IniText(values));
        try {
            LoadPortalSettings(dir / "portal.ini");
            ADD_FAILURE() << c.key << "=" << c.value << " accepted";
        } catch (const SettingsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find((dir / "portal.ini").string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.key), std::string::npos) << message;
            // (A value of one character, such as ".", can stand in any text.)
            if (c.value.size() > 1) {
                EXPECT_EQ(message.find(c.value), std::string::npos) << message;
            }
        }
    }
}

TEST(PortalSettings, HostsAreDnsNamesOrIPv4AddressesWithAnOptionalPort) {
    const std::string longest = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                                std::string(63, 'c') + "." + std::string(61, 'd'); // 253
    for (const std::string& host :
         {std::string("portal.example.com"), std::string("h"),
          std::string("b2b-portal.kolve.com.tr:8443"), std::string("127.0.0.1:9443"),
          std::string("255.255.255.255:1"), std::string("portal.example.com:65535"), longest}) {
        TempDir dir;
        auto values = ValidValues();
        values["Host"] = host;
        WriteFile(dir / "portal.ini", IniText(values));
        EXPECT_EQ(Utf16ToUtf8(LoadPortalSettings(dir / "portal.ini").Host), host);
    }
}

TEST(PortalSettings, BadOptionalValuesAndMissingFileAreErrors) {
    TempDir dir;
    EXPECT_THROW(LoadPortalSettings(dir / "portal.ini"), SettingsError);
    for (const std::string extra : {"TrustedCertificate=missing.pem\r\n"}) {
        WriteFile(dir / "portal.ini", IniText(ValidValues(), extra));
        EXPECT_THROW(LoadPortalSettings(dir / "portal.ini"), SettingsError);
    }
    // 500 and 1026 are EBCDIC: single-byte, but not ASCII.
    for (const std::string codePage : {"abc", "932", "99999", "1254x", "500", "1026"}) {
        WriteFile(dir / "portal.ini",
                  IniText(ValidValues()) + "[platform]\r\nCodePage=" + codePage + "\r\n");
        EXPECT_THROW(LoadPortalSettings(dir / "portal.ini"), SettingsError) << codePage;
    }
}

// Text in an encoding the private-profile routines read as ANSI bytes would show as missing
// keys; the start names the encoding instead. UTF-16LE with its mark and ANSI text load.
TEST(PortalSettings, AnEncodingThatCannotBeReadIsNamed) {
    const std::string text = IniText(ValidValues());
    const auto utf16 = [&text](bool bigEndian) {
        std::string bytes;
        for (const char c : text)
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return bytes;
    };
    const auto utf32le = [&text] {
        std::string bytes;
        for (const char c : text)
            bytes += std::string{c, '\0', '\0', '\0'};
        return bytes;
    };
    const std::string advice =
        "; ANSI ya da bayt sırası işaretli UTF-16LE (Unicode) olarak kaydedilmeli";
    struct Case {
        const char* name;
        std::string bytes;
        std::string problem; // empty: the file loads
    };
    const Case cases[] = {
        {"Ansi", text, ""},
        {"Utf16LEWithMark", "\xFF\xFE" + utf16(false), ""},
        {"Utf8WithMark", "\xEF\xBB\xBF" + text,
         "UTF-8 bayt sırası işaretiyle (BOM) başlıyor" + advice},
        {"Utf16BEWithMark", "\xFE\xFF" + utf16(true),
         "UTF-16BE bayt sırası işaretiyle başlıyor" + advice},
        {"Utf32LEWithMark", std::string("\xFF\xFE\0\0", 4) + utf32le(),
         "UTF-32 bayt sırası işaretiyle başlıyor" + advice},
        {"Utf32BEWithMark", std::string("\0\0\xFE\xFF", 4) + utf32le(),
         "UTF-32 bayt sırası işaretiyle başlıyor" + advice},
        {"Utf16LEWithoutMark", utf16(false), "bayt sırası işareti olmayan UTF-16 metin" + advice},
        {"Utf16BEWithoutMark", utf16(true), "bayt sırası işareti olmayan UTF-16 metin" + advice},
        // One NUL byte before ANSI text makes an odd length, and no UTF-16 text.
        {"NulByteFirst", std::string(1, '\0') + text,
         "metinde olmayan bir NUL (sıfır) baytı içeriyor" + advice},
        {"NulByteAlone", std::string(1, '\0'),
         "metinde olmayan bir NUL (sıfır) baytı içeriyor" + advice},
        {"NulByteInside", text + std::string("; x\0y\r\n", 7),
         "metinde olmayan bir NUL (sıfır) baytı içeriyor" + advice},
        {"Utf16LEWithoutMarkWithANulCharacter", utf16(false) + std::string(2, '\0'),
         "metinde olmayan bir NUL (sıfır) baytı içeriyor" + advice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "portal.ini";
        WriteFile(file, c.bytes);
        try {
            const PortalSettings s = LoadPortalSettings(file);
            EXPECT_EQ(c.problem, "");
            EXPECT_EQ(s.Host, Utf8ToUtf16(ValidValues().at("Host")));
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.what(), file.string() + ": " + c.problem);
        }
        const PortalSettingsCheck check = CheckPortalSettings(file);
        EXPECT_EQ(check.encodingProblem.value_or(""), c.problem);
        EXPECT_EQ(check.keys.empty(), !c.problem.empty());
    }
}

// A file that is not there, and one that is there but cannot be read, each with its reason in
// Turkish; the check for --diagnose gives the same reason. A file far past any real size is
// refused before it is read.
TEST(PortalSettings, AMissingOrUnreadableFileIsReportedInTurkishWithItsPath) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
        std::string error;                      // after the path and ": "
        std::optional<std::string> readProblem; // what the check says
    };
    const Case cases[] = {
        {"Missing", [](const std::filesystem::path&) {}, "ayar dosyası bulunamadı", std::nullopt},
        {"Folder",
         [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
         "ayar dosyası okunamıyor: bir dosya değil (bir klasör ya da başka bir şey)",
         "bir dosya değil (bir klasör ya da başka bir şey)"},
        {"ThreeGigabytes",
         [](const std::filesystem::path& file) { test::MakeSparseFile(file, 3ull << 30); },
         "ayar dosyası okunamıyor: çok büyük (3.221.225.472 bayt; en çok 16.777.216 bayt "
         "olabilir)",
         "çok büyük (3.221.225.472 bayt; en çok 16.777.216 bayt olabilir)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "portal.ini";
        c.make(file);
        try {
            LoadPortalSettings(file);
            ADD_FAILURE() << "no error";
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.what(), file.string() + ": " + c.error);
        }
        const PortalSettingsCheck check = CheckPortalSettings(file);
        EXPECT_FALSE(check.readable);
        EXPECT_EQ(check.readProblem, c.readProblem);
    }
}

// Where portal.ini and the certificate lie is the administrator's choice: a link to them is
// followed (only the remembered sign-in refuses links, see IniReadTest).
TEST(PortalSettings, ALinkToTheSettingsOrTheCertificateIsFollowed) {
    TempDir dir;
    TempDir elsewhere;
    WriteFile(elsewhere / "portal.ini", IniText(ValidValues(), "TrustedCertificate=cert.pem\r\n"));
    WriteFile(elsewhere / "real.pem",
              TestCertificatePem(CurrentCertificateFor("portal.example.com")));
    if (!test::MakeFileLink(dir / "portal.ini", elsewhere / "portal.ini") ||
        !test::MakeFileLink(dir / "cert.pem", elsewhere / "real.pem"))
        GTEST_SKIP() << test::kNoFileLinks;
    const PortalSettings s = LoadPortalSettings(dir / "portal.ini");
    EXPECT_EQ(Utf16ToUtf8(s.Host), "portal.example.com:8443");
    EXPECT_EQ(s.TrustedCertificate, dir / "cert.pem");
}

// A certificate file far past any real size is refused before it is read, naming the key and
// the file, where it once was read whole (gigabytes of memory, or no start at all).
TEST(PortalSettings, AHugeCertificateFileIsRefusedNamingIt) {
    TempDir dir;
    WriteFile(dir / "portal.ini", IniText(ValidValues(), "TrustedCertificate=huge.pem\r\n"));
    test::MakeSparseFile(dir / "huge.pem", 3ull << 30);
    try {
        LoadPortalSettings(dir / "portal.ini");
        ADD_FAILURE() << "no error";
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.what(), (dir / "portal.ini").string() +
                                ": [portal] TrustedCertificate gösterdiği dosya okunamıyor: çok "
                                "büyük (3.221.225.472 bayt; en çok 1.048.576 bayt olabilir) (" +
                                (dir / "huge.pem").string() + ")");
    }
}

} // namespace
} // namespace kolve
