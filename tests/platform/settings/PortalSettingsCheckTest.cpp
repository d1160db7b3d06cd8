// portal.ini key by key: each key gets its own answer, the answers agree with what
// LoadPortalSettings accepts, and no answer contains a value.
#include <gtest/gtest.h>

#include <map>

#include "platform/settings/PortalSettings.h"
#include "platform/settings/PortalSettingsCheck.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/UnusualFiles.h"

namespace kolve {
namespace {

using test::CurrentCertificateFor;
using test::MakeSparseFile;
using test::TempDir;
using test::TestCertificatePem;
using test::WriteFile;

const std::map<std::string, std::string> kValid = {
    {"Host", "portal.example.com:8443"}, {"PayloadKey", "abcdefghijklmnopqrstuvwxyz012345"},
    {"PayloadIV", "ABCDEFGHIJKLMNOP"},   {"SignaturePrefix", "P#x!1"},
    {"SignatureSuffix", "z;"},           {"PasswordKey", "remember-Key"},
    {"TrustedCertificate", ""},          {"CodePage", ""},
};

// The file with `values`; a key whose value is empty is left out.
std::string IniText(const std::map<std::string, std::string>& values) {
    std::string text = "[portal]\r\n";
    for (const char* key : {"Host", "PayloadKey", "PayloadIV", "SignaturePrefix", "SignatureSuffix",
                            "TrustedCertificate"})
        if (!values.at(key).empty())
            text += std::string(key) + "=" + values.at(key) + "\r\n";
    text += "[remember]\r\n";
    if (!values.at("PasswordKey").empty())
        text += "PasswordKey=" + values.at("PasswordKey") + "\r\n";
    if (!values.at("CodePage").empty())
        text += "[platform]\r\nCodePage=" + values.at("CodePage") + "\r\n";
    return text;
}

const SettingCheck& KeyNamed(const PortalSettingsCheck& check, const std::string& name) {
    for (const SettingCheck& key : check.keys)
        if (key.name == name)
            return key;
    throw std::logic_error("no answer for " + name);
}

TEST(PortalSettingsCheck, AValidFileHasEveryKeyFineAndTheOptionalOnesNoted) {
    TempDir dir;
    WriteFile(dir / "portal.ini", IniText(kValid));
    const PortalSettingsCheck check = CheckPortalSettings(dir / "portal.ini");
    ASSERT_TRUE(check.readable);
    std::vector<std::string> names;
    for (const SettingCheck& key : check.keys) {
        names.push_back(key.name);
        EXPECT_FALSE(key.problem) << key.name << ": " << *key.problem;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"[portal] Host", "[portal] PayloadKey",
                                               "[portal] PayloadIV", "[portal] SignaturePrefix",
                                               "[portal] SignatureSuffix", "[remember] PasswordKey",
                                               "[portal] TrustedCertificate", "[platform] CodePage",
                                               "[network] ProxyServer", "[network] ProxyBypassList",
                                               "[network] ProxyPacUrl"}));
    EXPECT_EQ(KeyNamed(check, "[portal] TrustedCertificate").note, "verilmemiş, isteğe bağlı");
    EXPECT_EQ(KeyNamed(check, "[platform] CodePage").note, "verilmemiş, isteğe bağlı");
    EXPECT_EQ(KeyNamed(check, "[portal] Host").note, "");
}

TEST(PortalSettingsCheck, EachBadKeyIsNamedAloneAndAgreesWithTheLoader) {
    struct Case {
        std::string key, value; // an empty value leaves the key out
        std::string problem;    // the answer for that key; empty when it is fine
    };
    const Case cases[] = {
        {"Host", "", "eksik"},
        {"Host", "bad host",
         "biçimi yanlış: ana makine[:bağlantı noktası] olmalı: en çok 253 karakterlik bir DNS adı "
         "ya da bir IPv4 adresi, bağlantı noktası başında sıfır olmadan 1 ile 65535 arasında"},
        {"Host", "a..b",
         "biçimi yanlış: ana makine[:bağlantı noktası] olmalı: en çok 253 karakterlik bir DNS adı "
         "ya da bir IPv4 adresi, bağlantı noktası başında sıfır olmadan 1 ile 65535 arasında"},
        {"Host", "h:70000",
         "biçimi yanlış: ana makine[:bağlantı noktası] olmalı: en çok 253 karakterlik bir DNS adı "
         "ya da bir IPv4 adresi, bağlantı noktası başında sıfır olmadan 1 ile 65535 arasında"},
        {"PayloadKey", "abcdefghijklmnopqrstuvwxyz01234!",
         "biçimi yanlış: 32 ASCII harf ya da "
         "rakam olmalı"},
        {"PayloadIV", "", "eksik"},
        {"PayloadIV", "ABCDEFGHIJKLMNO", "biçimi yanlış: 16 ASCII harf ya da rakam olmalı"},
        {"SignaturePrefix", "abcdef", "biçimi yanlış: 5 yazdırılabilir ASCII karakter olmalı"},
        {"SignatureSuffix", "ü1", "biçimi yanlış: 2 yazdırılabilir ASCII karakter olmalı"},
        {"PasswordKey", "eleven-char", "biçimi yanlış: 12 yazdırılabilir ASCII karakter olmalı"},
        {"TrustedCertificate", "none.pem", "okunabilir bir dosya göstermiyor"},
        {"TrustedCertificate", "cert.pem", ""},
        {"TrustedCertificate", "notes.txt",
         "gösterdiği dosyada PEM biçiminde bir X.509 sertifikası yok"},
        {"TrustedCertificate", "garbage.pem",
         "gösterdiği dosyada PEM biçiminde bir X.509 sertifikası yok"},
        {"TrustedCertificate", "huge.pem",
         "gösterdiği dosya okunamıyor: çok büyük (3.221.225.472 bayt; en çok 1.048.576 bayt "
         "olabilir)"},
        {"TrustedCertificate", "folder.pem",
         "gösterdiği dosya okunamıyor: bir dosya değil (bir klasör ya da başka bir şey)"},
        {"CodePage", "65001",
         "ASCII ile uyumlu, tek baytlık bir ANSI kod sayfası olmalı, örneğin 1254"},
        {"CodePage", "12x4",
         "ASCII ile uyumlu, tek baytlık bir ANSI kod sayfası olmalı, örneğin 1254"},
        {"CodePage", "500",
         "ASCII ile uyumlu, tek baytlık bir ANSI kod sayfası olmalı, örneğin 1254"},
        {"CodePage", "1026",
         "ASCII ile uyumlu, tek baytlık bir ANSI kod sayfası olmalı, örneğin 1254"},
        {"CodePage", "1252", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir / "cert.pem", "issued for the portal\n" +
                                        TestCertificatePem(CurrentCertificateFor("portal.test")));
        WriteFile(dir / "notes.txt", "pem");
        // A PEM block whose Base64 is no certificate.
        WriteFile(dir / "garbage.pem",
                  "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n");
        MakeSparseFile(dir / "huge.pem", 3ull << 30);
        std::filesystem::create_directory(dir / "folder.pem");
        auto values = kValid;
        values[c.key] = c.value;
        WriteFile(dir / "portal.ini", IniText(values));
        const PortalSettingsCheck check = CheckPortalSettings(dir / "portal.ini");
        ASSERT_TRUE(check.readable);
        bool anyProblem = false;
        for (const SettingCheck& key : check.keys) {
            const bool named = key.name.find("] " + c.key) != std::string::npos;
            anyProblem = anyProblem || key.problem.has_value();
            if (named && !c.problem.empty())
                EXPECT_EQ(key.problem.value_or("(fine)"), c.problem) << c.key << "=" << c.value;
            else
                EXPECT_FALSE(key.problem) << key.name << " for " << c.key << "=" << c.value;
            if (!c.value.empty()) {
                EXPECT_EQ(key.problem.value_or("").find(c.value), std::string::npos);
                EXPECT_EQ(key.note.find(c.value), std::string::npos);
            }
        }
        bool loaderRefuses = false;
        try {
            LoadPortalSettings(dir / "portal.ini");
        } catch (const SettingsError&) {
            loaderRefuses = true;
        }
        EXPECT_EQ(anyProblem, loaderRefuses) << c.key << "=" << c.value;
    }
}

TEST(PortalSettingsCheck, SeveralBadKeysAreAllNamed) {
    TempDir dir;
    auto values = kValid;
    values["Host"] = "";
    values["PayloadKey"] = "short";
    values["PasswordKey"] = "";
    WriteFile(dir / "portal.ini", IniText(values));
    const PortalSettingsCheck check = CheckPortalSettings(dir / "portal.ini");
    std::vector<std::string> failing;
    for (const SettingCheck& key : check.keys)
        if (key.problem)
            failing.push_back(key.name);
    EXPECT_EQ(failing, (std::vector<std::string>{"[portal] Host", "[portal] PayloadKey",
                                                 "[remember] PasswordKey"}));
}

TEST(PortalSettingsCheck, AMissingFileIsUnreadableWithNoKeys) {
    TempDir dir;
    const PortalSettingsCheck check = CheckPortalSettings(dir / "portal.ini");
    EXPECT_FALSE(check.readable);
    EXPECT_TRUE(check.keys.empty());
}

} // namespace
} // namespace kolve
