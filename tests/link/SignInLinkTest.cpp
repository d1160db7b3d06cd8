// The sign-in link: trimming, payload and signature texts, encoding and layout. The payload
// and signature are checked against the OpenSSL references on Linux, a known link everywhere.
#include <gtest/gtest.h>

#include "link/LinkConstants.h"
#include "link/SignInLink.h"
#include "link/UZelkDB.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/settings/PortalSettings.h"
#include "platform/text/Utf.h"
#include "tests/link/CryptoOracle.h"
#include "tests/link/FakeMachinePlatform.h"

namespace kolve {
namespace {

using namespace kolve::test;

// The key is 32 bytes for AES-256 and the IV is 16, the sizes Parse hands to the OpenSSL
// reference.
const std::string kKey = "abcdefghijklmnopqrstuvwxyz012345";
const std::string kIv = "ABCDEFGHIJKLMNOP";
const std::string kHost = "portal.test:8443";

#ifndef _WIN32
// The hash bytes written out by hand: ASCII stays, every other UTF-16 unit is "?".
std::string HashBytes(const std::u16string& s) {
    std::string out;
    for (const char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Undoes the percent-encoding of a Base64 value: only %2B, %2F and %3D can occur.
std::string UnescapeBase64(std::string q) {
    // Each mark is replaced until none are left. Other percent-codes are left as they are, because
    // the escaping test shows q holds only letters, digits and "%".
    for (const auto& [from, to] : {std::pair{"%2B", "+"}, {"%2F", "/"}, {"%3D", "="}})
        for (size_t at; (at = q.find(from)) != std::string::npos;)
            q.replace(at, 3, to);
    return q;
}
#endif

class SignInLinkTest : public ::testing::Test {
protected:
    // The payload is converted through the active code page, and AnsiCodePageTest changes it, so
    // each test sets 1254 again.
    void SetUp() override { SetActiveCodePage(1254); }

    // The last two values are the signature prefix and suffix. The signature is MD5 of "Ab#12_" +
    // payload + "_z9".
    const LinkConstants constants_{Utf8ToUtf16("https://" + kHost), Utf8ToUtf16(kKey),
                                   Utf8ToUtf16(kIv), u"Ab#12", u"z9"};

#ifndef _WIN32
    struct Parsed {
        std::string q, xhash, payloadAnsi;
    };

    // Splits a link and decrypts its payload with the OpenSSL reference.
    Parsed Parse(const std::string& link) {
        const std::string prefix = "https://" + kHost + "/Login/ClientNew?q=";
        EXPECT_EQ(link.substr(0, prefix.size()), prefix);
        // "&xhash=" is 7 characters long, so the signature starts at x + 7.
        const size_t x = link.find("&xhash=");
        Parsed p;
        p.q = link.substr(prefix.size(), x - prefix.size());
        p.xhash = link.substr(x + 7);
        // The q value is unescaped, then Base64-decoded, then AES-256-CBC decrypted with padding.
        // The result is the payload's ANSI bytes.
        p.payloadAnsi = OracleCipher(EVP_aes_256_cbc(), false, kKey, kIv,
                                     OracleBase64Decode(UnescapeBase64(p.q)), true);
        return p;
    }
#endif

    TZelkDB dataModule;
    // The worked example fixes the tail of every payload: fingerprint 6B8C-AD5F-D041-7972 and
    // adapter 00-1A-2B-3C-4D-5E.
    FakeMachinePlatform machine = FakeMachinePlatform::WorkedExample();
};

// The browser keeps the addresses of SignInPage with a query off the disk: every link built
// must be one of them, on the portal's own origin and port.
TEST_F(SignInLinkTest, OpensTheSignInPageOfThePortalOrigin) {
    PortalSettings settings;
    settings.Host = u"portal.test:8443";
    const LinkConstants constants = LinkConstantsFrom(settings);
    EXPECT_EQ(constants.PortalOrigin, u"https://portal.test:8443");
    EXPECT_EQ(SignInPage(constants.PortalOrigin), u"https://portal.test:8443/Login/ClientNew");
    const std::u16string link = BuildSignInLink(constants_, u"c", u"u", u"p", machine);
    // rfind with position 0 only matches at the start, so this checks that the link begins with
    // the sign-in page and "?q=".
    EXPECT_EQ(link.rfind(SignInPage(constants_.PortalOrigin) + u"?q=", 0), 0u) << Utf16ToUtf8(link);
}

// This is the only check of the full link that also runs on Windows, where no OpenSSL reference
// exists.
TEST_F(SignInLinkTest, MatchesAKnownLink) {
    // Made by the Linux build and read back with independent tools: the payload
    // "LoginWithClient_Müşteri_ali_" + MD5("s3cret") + "_" + the worked example's fingerprint
    // and adapter + "__" in code page 1254, and its signature. Every build gives this link.
    EXPECT_EQ(
        Utf16ToUtf8(BuildSignInLink(constants_, u"  Müşteri ", u"ali", u" s3cret\t", machine)),
        "https://portal.test:8443/Login/ClientNew?q="
        "AcT%2BYBrSZEi3dZeEXiTkezVy3VgvDkWqUf4XKl8G5zXVlU3n1Ihm%2BopUZ3n%2FWSeK%2BUpedsk8d%2FMV0"
        "X3I8jZ5xF%2F4PJCUD5O8eQ0hrIlND29ygTYSg1MWNf9DOFfN4wZXaIPa56lOIzs3IP8X%2FeERRw%3D%3D"
        "&xhash=e9d281374bfa75001ccae5bef6e1ebc9");
}

#ifndef _WIN32
struct LinkCase {
    const char* name;
    std::u16string customer, user, password;
    std::u16string trimmedCustomer, trimmedUser, trimmedPassword;
};

TEST_F(SignInLinkTest, PayloadAndSignatureFollowTheRules) {
    const std::u16string fixedTail = u"_6B8C-AD5F-D041-7972_00-1A-2B-3C-4D-5E__";
    // Outer blanks, tabs and line breaks are trimmed from all three fields, while inner ones stay.
    // A password of blanks becomes empty. An underscore inside a field is not escaped, even though
    // "_" separates the fields.
    const LinkCase cases[] = {
        {"plain", u"C001", u"ali", u"secret", u"C001", u"ali", u"secret"},
        {"blanks around", u"  C001\t", u"\r\nali ", u" secret\n", u"C001", u"ali", u"secret"},
        {"inner blanks stay", u"C 001", u"ali veli", u"se cret", u"C 001", u"ali veli", u"se cret"},
        {"underscore in a code", u"C_001", u"a_b", u"pw", u"C_001", u"a_b", u"pw"},
        {"Turkish letters", u"Müşteri", u"Işık", u"şifre", u"Müşteri", u"Işık", u"şifre"},
        {"non-BMP password", u"C1", u"U1", u"pw😀", u"C1", u"U1", u"pw😀"},
        {"password of blanks", u"C1", u"U1", u"   ", u"C1", u"U1", u""},
    };
    for (const LinkCase& c : cases) {
        const Parsed p = Parse(
            Utf16ToUtf8(BuildSignInLink(constants_, c.customer, c.user, c.password, machine)));
        // The password is trimmed first, then hashed one byte per unit.
        const std::u16string hash = Utf8ToUtf16(OracleMd5Hex(HashBytes(c.trimmedPassword)));
        const std::u16string payload = u"LoginWithClient_" + c.trimmedCustomer + u"_" +
                                       c.trimmedUser + u"_" + hash + fixedTail;
        EXPECT_EQ(p.payloadAnsi, ActiveCodePage().ToAnsi(payload)) << c.name;
        // The signature is hashed from the UTF-16 payload by the same byte rule, not from its
        // code-page bytes.
        EXPECT_EQ(p.xhash, OracleMd5Hex(HashBytes(u"Ab#12_" + payload + u"_z9"))) << c.name;
    }
}

TEST_F(SignInLinkTest, EmptyPasswordHashesAsNoBytes) {
    const Parsed p = Parse(Utf16ToUtf8(BuildSignInLink(constants_, u"C", u"U", u"", machine)));
    // d41d8cd98f00b204e9800998ecf8427e is the MD5 of no bytes. It appears between the user and
    // fingerprint separators.
    EXPECT_NE(p.payloadAnsi.find("_d41d8cd98f00b204e9800998ecf8427e_"), std::string::npos);
}

TEST_F(SignInLinkTest, PasswordsDifferingOnlyOutsideAsciiHashAlike) {
    // Both "ş" and "ğ" hash as "?", so the password hashes match and, with equal other fields, so
    // do the payloads.
    const Parsed a = Parse(Utf16ToUtf8(BuildSignInLink(constants_, u"C", u"U", u"şifre", machine)));
    const Parsed b = Parse(Utf16ToUtf8(BuildSignInLink(constants_, u"C", u"U", u"ğifre", machine)));
    EXPECT_EQ(a.payloadAnsi, b.payloadAnsi);
}

TEST_F(SignInLinkTest, FallbackAdapterEndsThePayload) {
    // With no LANA listed, the adapter falls back to all zeros. The link is still built.
    machine.lanas.clear();
    const Parsed p = Parse(Utf16ToUtf8(BuildSignInLink(constants_, u"C", u"U", u"p", machine)));
    const std::string tail = "00-00-00-00-00-00__";
    EXPECT_EQ(p.payloadAnsi.substr(p.payloadAnsi.size() - tail.size()), tail);
}

TEST_F(SignInLinkTest, EscapesOnlyTheBase64MarksAndIsDeterministic) {
    // Enough inputs that "+", "/" and "=" all show up in some cipher text.
    bool sawPlus = false, sawSlash = false, sawEquals = false;
    for (int i = 0; i < 40; ++i) {
        // Customer lengths 1 to 40 shift the payload length, which changes the cipher text and the
        // amount of Base64 fill.
        const std::u16string customer(static_cast<size_t>(1 + i), u'c'); // lengths vary the fill
        const std::string link =
            Utf16ToUtf8(BuildSignInLink(constants_, customer, u"U", u"p", machine));
        // A fixed key and IV make the same inputs give the same link every time.
        EXPECT_EQ(link, Utf16ToUtf8(BuildSignInLink(constants_, customer, u"U", u"p", machine)));
        const Parsed p = Parse(link);
        for (const char ch : p.q)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == '%') << p.q;
        sawPlus |= p.q.find("%2B") != std::string::npos;
        sawSlash |= p.q.find("%2F") != std::string::npos;
        sawEquals |= p.q.find("%3D") != std::string::npos;
        // The signature is always 32 lowercase hex digits.
        EXPECT_EQ(p.xhash.size(), 32u);
    }
    EXPECT_TRUE(sawPlus && sawSlash && sawEquals);
}

#endif

TEST_F(SignInLinkTest, CpuIdErrorStopsBeforeTheAdapterIsAsked) {
    machine.cpuIdAvailable = false;
    // The CPUID error passes out of BuildSignInLink unchanged.
    EXPECT_THROW(BuildSignInLink(constants_, u"C", u"U", u"p", machine), ECpuIdError);
    EXPECT_TRUE(machine.netbiosCalls.empty());
}

TEST(Md5HexLower, HashesOneBytePerUtf16Unit) {
    struct Case {
        std::u16string text;
        const char* md5;
    };
    for (const Case& c : {Case{u"", "d41d8cd98f00b204e9800998ecf8427e"},
                          Case{u"abc", "900150983cd24fb0d6963f7d28e17f72"},
                          Case{u"ş", "d1457b72c3fb323a2671125aef3eab5d"},
                          Case{u"a😀b", "5c04abb6b0cab26b9df5baa55e1a21d7"}})
        EXPECT_EQ(Utf16ToUtf8(Md5HexLower(c.text)), c.md5) << Utf16ToUtf8(c.text);
}

TEST(PercentEncode, FollowsTheTable) {
    struct Case {
        std::u16string in;
        const char* out;
    };
    // Letters, digits and !$'()*-.@_ stay as they are, and a space becomes "+". Everything else is
    // percent-encoded as uppercase UTF-8 bytes, including "~" and a surrogate pair's four-byte
    // sequence.
    for (const Case& c : {Case{u"AZaz09!$'()*-.@_", "AZaz09!$'()*-.@_"}, Case{u"a b", "a+b"},
                          Case{u"+/=", "%2B%2F%3D"}, Case{u"&?#%~\x01", "%26%3F%23%25%7E%01"},
                          Case{u"ş", "%C5%9F"}, Case{u"😀", "%F0%9F%98%80"}})
        EXPECT_EQ(Utf16ToUtf8(PercentEncode(c.in)), c.out) << Utf16ToUtf8(c.in);
}

} // namespace
} // namespace kolve
