// The demo portal's side of the sign-in link: decrypting, verifying and splitting what
// kolve-link's builder makes, refusing anything else, and escaping what it shows.
#include <gtest/gtest.h>

#include "link/LinkConstants.h"
#include "link/SignInLink.h"
#include "link/UZelkDB.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/text/Utf.h"
#include "tools/kolve-demo-portal/DemoPages.h"
#include "tools/kolve-demo-portal/DemoUsers.h"
#include "tools/kolve-demo-portal/SignInCheck.h"

namespace kolve::test {
namespace {

// The link settings every test here uses, unless a case swaps in its own; the "other key" case
// below changes only PayloadKeyText, so only decryption can tell the two apart.
const LinkConstants kConstants{u"https://127.0.0.1:8443", u"0123456789abcdefABCDEF0123456789",
                               u"abcdef0123456789", u"Pre5x", u"Sx"};
// Fixed machine values go into every payload, so the split fields are compared with known text and
// not with whatever machine runs the test.
constexpr char16_t kFingerprint[] = u"57B8-8032-4FE8-8296";
constexpr char16_t kAdapter[] = u"52-60-10-1D-99-90";

struct Link {
    std::string q;
    std::string xhash;
};

class DemoPortalCheck : public ::testing::Test {
protected:
    // Each test runs under one fixed active code page, whatever the machine's own is, because the
    // payloads below carry non-ASCII letters.
    void SetUp() override { SetActiveCodePage(1254); }

    // The q (before percent-encoding) and xhash of the builder for these fields.
    Link Make(const std::u16string& customer, const std::u16string& user) {
        // The password is always "pw", so the hash the check splits out is Md5HexLower(u"pw").
        const std::u16string payload =
            PayloadText(customer, user, Md5HexLower(u"pw"), kFingerprint, kAdapter);
        const std::u16string q = EncryptPayload(kConstants, payload);
        // The signature is the MD5 of prefix tag, "_", payload, "_" and suffix tag, written as
        // lower-case hex.
        const std::u16string x = Md5HexLower(kConstants.SignaturePrefixTag + u"_" + payload + u"_" +
                                             kConstants.SignatureSuffixTag);
        // Narrowing each char16_t to char keeps q and xhash unchanged only because both hold ASCII
        // alone: Base64 and hex digits.
        return {std::string(q.begin(), q.end()), std::string(x.begin(), x.end())};
    }

    TZelkDB dataModule;
};

TEST_F(DemoPortalCheck, AcceptsWhatTheBuilderMakesAndSplitsTheFields) {
    struct Case {
        std::u16string customer, user;
    };
    // The second case mixes non-ASCII letters, angle brackets and a blank; the third puts the
    // field separator "_" inside the user code, which the split must still return whole.
    for (const Case& c : {Case{u"ACME", u"U1"}, Case{u"Çağ<1>", u"kullanıcı 2"},
                          Case{u"C", u"user_with_underscores"}}) {
        const Link link = Make(c.customer, c.user);
        const SignInCheck check = SignInCheck::Of(link.q, link.xhash, kConstants);
        // ASSERT ends the loop at the first refusal and prints the text of the verdict that caused
        // it.
        ASSERT_EQ(check.Verdict, SignInVerdict::Accepted) << SignInCheck::Reason(check.Verdict);
        EXPECT_EQ(check.Fields.Customer, c.customer);
        EXPECT_EQ(check.Fields.User, c.user);
        EXPECT_EQ(check.Fields.PasswordHash, Md5HexLower(u"pw"));
        EXPECT_EQ(check.Fields.Fingerprint, kFingerprint);
        EXPECT_EQ(check.Fields.Adapter, kAdapter);
    }
}

TEST_F(DemoPortalCheck, RefusesEachKindOfBadLinkWithItsOwnReason) {
    const Link good = Make(u"ACME", u"U1");
    std::string flipped = good.q;
    // Character 4 is swapped between 'A' and 'B' (any other letter becomes 'A'), so it always
    // differs from the original; it lies in the first Base64 group, and the test expects a refused
    // decryption rather than a different payload.
    flipped[4] = flipped[4] == 'A' ? 'B' : 'A';
    const Link other = Make(u"OTHER", u"U1");
    LinkConstants otherKey = kConstants;
    // Only the first four characters of the key differ, so q and xhash stay genuine and the key
    // mismatch is the only fault.
    otherKey.PayloadKeyText = u"ZZZZ456789abcdefABCDEF0123456789";
    struct Case {
        const char* name;
        std::optional<std::string> q, xhash;
        LinkConstants constants;
        SignInVerdict expected;
    };
    // A missing q and an empty one get the same verdict; the last case puts upper-case letters
    // into xhash, which Md5HexLower never writes, so it cannot match the genuine signature.
    const Case cases[] = {
        {"no q", std::nullopt, good.xhash, kConstants, SignInVerdict::MissingPayload},
        {"empty q", "", good.xhash, kConstants, SignInVerdict::MissingPayload},
        {"not Base64", "@@@@", good.xhash, kConstants, SignInVerdict::UndecryptablePayload},
        {"tampered first block", flipped, good.xhash, kConstants,
         SignInVerdict::UndecryptablePayload},
        {"other key", good.q, good.xhash, otherKey, SignInVerdict::UndecryptablePayload},
        {"no xhash", good.q, std::nullopt, kConstants, SignInVerdict::MissingSignature},
        {"signature of another payload", good.q, other.xhash, kConstants,
         SignInVerdict::BadSignature},
        {"upper-case signature", good.q, "ABCDEF" + good.xhash.substr(6), kConstants,
         SignInVerdict::BadSignature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SignInCheck check = SignInCheck::Of(c.q, c.xhash, c.constants);
        EXPECT_EQ(check.Verdict, c.expected);
        EXPECT_FALSE(SignInCheck::Reason(check.Verdict).empty());
        // A refused link must leave its fields empty, checked here through Customer, so nothing
        // from a bad link reaches a page.
        EXPECT_TRUE(check.Fields.Customer.empty());
    }
}

TEST(DemoPortalPayload, SplitsOnlyPayloadsOfTheRightShape) {
    // 32 lower-case hex characters, the shape of an MD5 hex hash.
    const std::u16string hash(32, u'a');
    const std::u16string good =
        u"LoginWithClient_C_U_" + hash + u"_" + kFingerprint + u"_" + kAdapter + u"__";
    ASSERT_TRUE(SplitPayload(good).has_value());
    // In order: one trailing "_" short, text before the prefix, an empty customer code (the prefix
    // is 20 characters, so substr(20) begins at the hash), customer and user with no "_" between
    // them, a hash of non-hex letters, and the bare prefix.
    for (const std::u16string& bad :
         {good.substr(0, good.size() - 1), u"X" + good, u"LoginWithClient__U_" + good.substr(20),
          u"LoginWithClient_CU_" + hash + u"_" + kFingerprint + u"_" + kAdapter + u"__",
          u"LoginWithClient_C_U_" + std::u16string(32, u'G') + u"_" + kFingerprint + u"_" +
              kAdapter + u"__",
          std::u16string(u"LoginWithClient_")}) {
        EXPECT_FALSE(SplitPayload(bad).has_value()) << Utf16ToUtf8(bad);
    }
}

TEST(DemoPortalUsers, AcceptOnlyTheCodesAndPasswordOfTheUsersSection) {
    // The text starts with a UTF-8 byte order mark, matches the section name "[Users]" whatever
    // its case, mixes CRLF and LF endings, and skips ";" and "#" lines; blanks around codes and
    // password are trimmed.
    const DemoUsers users = DemoUsers::Parse("\xEF\xBB\xBF[portal]\r\n"
                                             "Host=127.0.0.1\r\n"
                                             "C0/u=not a user: outside [users]\r\n"
                                             "[Users]\r\n"
                                             "; customer code/user code=password\r\n"
                                             "# another comment\r\n"
                                             "  C1001 / ahmet =  Şifre 123 \r\n"
                                             "C1001/user/with/slashes=a=b\n"
                                             "C2/u=first\n"
                                             "C2/u=second\n"
                                             "C3/empty=\n"
                                             "[other]\n"
                                             "C4/u=not a user either\n");
    // Four users: C1001/ahmet, C1001/user/with/slashes, C2/u counted once, and C3/empty.
    EXPECT_EQ(users.Count(), 4u);
    struct Case {
        std::u16string customer, user, password;
        bool accepted;
    };
    // The user code may hold "/" and the password "=", so a line splits at its first "/" and first
    // "="; for a repeated C2/u the first password wins, and customer codes are compared with case.
    const Case cases[] = {
        {u"C1001", u"ahmet", u"Şifre 123", true},
        // The link's hash keeps ASCII only: any other letter counts as "?".
        {u"C1001", u"ahmet", u"Çifre 123", true},
        {u"C1001", u"ahmet", u"Sifre 123", false},
        {u"C1001", u"ahmet", u"", false},
        {u"c1001", u"ahmet", u"Şifre 123", false},
        {u"C1001", u"user/with/slashes", u"a=b", true},
        {u"C2", u"u", u"first", true},
        {u"C2", u"u", u"second", false},
        {u"C3", u"empty", u"", true},
        {u"C0", u"u", u"not a user: outside [users]", false},
        {u"C4", u"u", u"not a user either", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.customer + u"/" + c.user + u"=" + c.password));
        // Accepts is given the MD5 of the password, as a link carries it, never the password
        // itself.
        const SignInFields fields{c.customer, c.user, Md5HexLower(c.password), kFingerprint,
                                  kAdapter};
        EXPECT_EQ(users.Accepts(fields), c.accepted);
    }
}

TEST(DemoPortalUsers, ALineThatIsNoUserIsReportedWithItsNumber) {
    for (const char* line : {"C1001 ahmet=x", "C1001=ahmet/x", "C1001/ahmet"}) {
        SCOPED_TRACE(line);
        try {
            DemoUsers::Parse(std::string("[users]\nC1/u=p\n") + line + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
        }
    }
    // Text with no users section is no error: it yields zero users.
    EXPECT_EQ(DemoUsers::Parse("[portal]\nHost=h\n").Count(), 0u);
}

TEST(DemoPortalPages, EscapeEverythingTakenFromTheLink) {
    // All five of & < > " ' are replaced, the apostrophe as &#39;.
    EXPECT_EQ(EscapeHtml("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    SignInFields fields{u"<script>alert(1)</script>", u"\"u\"", u"h", u"f", u"a"};
    const std::string page = SignedInPage(fields);
    // The customer code reaches the page title, and it appears there only in escaped form.
    EXPECT_NE(page.find("<title>Kolve Portal - &lt;script&gt;alert(1)&lt;/script&gt;</title>"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("\"u\""), std::string::npos);
    EXPECT_EQ(HomePage(true, "<b>").find("<b>"), std::string::npos);
    // The refusal page for BadSignature carries that verdict's own message text.
    EXPECT_NE(RefusedPage(SignInVerdict::BadSignature).find("uyuşmuyor"), std::string::npos);
}

} // namespace
} // namespace kolve::test
