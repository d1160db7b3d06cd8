// portal.ini: a valid file loads; each missing or malformed value is named, never shown, and so
// is an encoding the file cannot be read in.
#include <gtest/gtest.h>

#include "platform/settings/PortalSettings.h"
#include "platform/settings/PortalSettingsCheck.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"

namespace kolve {
namespace {

using test::CurrentCertificateFor;
using test::TempDir;
using test::TestCertificatePem;
using test::WriteFile;

std::map<std::string, std::string> ValidValues() {
    // These values pass every check. The key is 32 characters, the IV 16, the prefix 5, the suffix
    // 2, and the remember key 12.
    return {{"Host", "portal.example.com:8443"}, {"PayloadKey", "abcdefghijklmnopqrstuvwxyz012345"},
            {"PayloadIV", "ABCDEFGHIJKLMNOP"},   {"SignaturePrefix", "P#x!1"},
            {"SignatureSuffix", "z;"},           {"PasswordKey", "remember-Key"}};
}

// Keys are written in a fixed order with CRLF line ends, and absent keys are skipped. The extra
// lines land inside [portal], before [remember].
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
    // Spaces around "=" are accepted. The certificate path is resolved against the folder of
    // portal.ini.
    WriteFile(dir / "portal.ini", IniText(ValidValues(), "TrustedCertificate = cert.pem\r\n") +
                                      "[platform]\r\nCodePage=1252\r\n");
    // The certificate file must exist and hold a certificate for the host, or loading fails.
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
    // Without TrustedCertificate the path stays empty, and without [platform] the code page is
    // 1254.
    EXPECT_TRUE(s.TrustedCertificate.empty());
    EXPECT_EQ(s.CodePage, 1254);
}

TEST(PortalSettings, EachBadValueIsNamedWithItsFileButNotShown) {
    struct Case {
        std::string key, value; // an empty value means the key is left out
    };
    // Among the rejected hosts: port 0, a port above 65535, a leading zero in the port, an empty
    // port, a slash, empty labels, a label ending in "-", an octet above 255, three octets, 254
    // characters, and a 64-character label.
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
    // Each case starts from the valid values and changes only its one key, so the error can only
    // come from that key.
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
            // The message must name both the file's path and the key.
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
    // 63 + 1 + 63 + 1 + 63 + 1 + 61 makes 253 characters, the longest host accepted. The
    // 254-character host above is refused.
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
    // The folder is still empty here, so portal.ini is missing.
    EXPECT_THROW(LoadPortalSettings(dir / "portal.ini"), SettingsError);
    for (const std::string extra : {"TrustedCertificate=missing.pem\r\n"}) {
        // A certificate path whose file does not exist is an error, not an empty setting.
        WriteFile(dir / "portal.ini", IniText(ValidValues(), extra));
        EXPECT_THROW(LoadPortalSettings(dir / "portal.ini"), SettingsError);
    }
    // 500 and 1026 are EBCDIC: single-byte, but not ASCII.
    for (const std::string codePage : {"abc", "932", "99999", "1254x", "500", "1026"}) {
        // Every one of these values is refused: not a number, a trailing letter, an unknown page,
        // a multi-byte page, or an EBCDIC page.
        WriteFile(dir / "portal.ini",
                  IniText(ValidValues()) + "[platform]\r\nCodePage=" + codePage + "\r\n");
        EXPECT_THROW(LoadPortalSettings(dir / "portal.ini"), SettingsError) << codePage;
    }
}

// Text in an encoding the private-profile routines read as ANSI bytes would show as missing
// keys; the start names the encoding instead. UTF-16LE with its mark and ANSI text load.
TEST(PortalSettings, AnEncodingThatCannotBeReadIsNamed) {
    const std::string text = IniText(ValidValues());
    // The INI text is all ASCII, so each byte widens to one UTF-16 unit in the chosen byte order.
    const auto utf16 = [&text](bool bigEndian) {
        std::string bytes;
        for (const char c : text)
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return bytes;
    };
    // Both UTF-32 cases reuse this little-endian body, because only the leading mark decides the
    // problem reported.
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
    // Only ANSI text and UTF-16LE with its mark load. Every other encoding gets its own fixed
    // message, followed by the same advice.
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
            // A load error is the file's path, ": ", then the problem text.
            EXPECT_EQ(e.what(), file.string() + ": " + c.problem);
        }
        const PortalSettingsCheck check = CheckPortalSettings(file);
        EXPECT_EQ(check.encodingProblem.value_or(""), c.problem);
        // When there is an encoding problem, the check lists no keys. When the file can be read,
        // its keys are listed.
        EXPECT_EQ(check.keys.empty(), !c.problem.empty());
    }
}

TEST(PortalSettings, AMissingOrUnreadableFileIsReportedInTurkishWithItsPath) {
    TempDir dir;
    const auto file = dir / "portal.ini";
    const std::string expected = file.string() + ": ayar dosyası bulunamadı ya da okunamadı";
    for (const bool folder : {false, true}) {
        if (folder)
            std::filesystem::create_directory(file); // a folder in its place cannot be read
        try {
            LoadPortalSettings(file);
            ADD_FAILURE() << "no error; folder: " << folder;
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.what(), expected) << "folder: " << folder;
        }
    }
}

} // namespace
} // namespace kolve
