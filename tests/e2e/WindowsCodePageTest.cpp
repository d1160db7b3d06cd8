// The Windows launcher on a PC whose ANSI code page is not Turkish's: the remembered codes read,
// stored and sent in that code page, checked in the link the fake WebView2 runtime was told to
// open. The bytes of the codes come back the same under any single-byte code page too, so the
// program's own word on its code page is checked as well: its --diagnose line, and the
// signature, which counts the characters it read the user code as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/SignInLink.h"
#include "link/WOEncryption.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/text/Utf.h"
#include "tests/e2e/WindowsPortalWindowFixture.h"
#include "tests/e2e/harness/DiagnosisReport.h"
#include "tests/support/Process.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

// The plain text of the sign-in link's payload, as bytes: the "q" parameter percent-decoded,
// then decrypted under the settings' key with code page 819 (Latin-1), which maps each byte to
// the character of the same number and back.
std::string PayloadBytes(const std::string& link) {
    const size_t q = link.find("?q=");
    const size_t end = link.find("&xhash=");
    if (q == std::string::npos || end == std::string::npos)
        return "(no link)";
    std::string base64;
    for (size_t i = q + 3; i < end; ++i) {
        if (link[i] == '%' && i + 2 < end) {
            base64 += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            base64 += link[i];
        }
    }
    SetActiveCodePage(819);
    const auto cipher = TWoEncryption::create();
    cipher->AESKey = u"Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa";
    cipher->AESIVKey = u"Ue4Io7Pa1Sd9Fg2H";
    cipher->AESData = base64;
    const std::u16string text = cipher->AESDecrypt();
    SetActiveCodePage(AnsiCodePage::kDefaultNumber);
    return std::string(text.begin(), text.end());
}

// The value of the sign-in link's "xhash" (the fake's log may note more after a blank).
std::string Signature(const std::string& link) {
    const size_t at = link.find("&xhash=");
    return at == std::string::npos ? "(no link)" : link.substr(at + 7, link.find(' ', at) - at - 7);
}

// The sign-in links the fake runtime was told to open, in order.
std::vector<std::string> NavigatedLinks(const std::string& log) {
    std::vector<std::string> links;
    const std::string prefix = "Navigate https://portal.example.com/Login/ClientNew?q=";
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1))
        links.push_back(log.substr(at + 9, log.find_first_of("\r\n", at) - at - 9));
    return links;
}

// A PC whose ANSI code page takes several bytes a character, or is UTF-8: the program starts,
// fills the dialog from a remembered sign-in in that code page, stores the codes again in it
// and sends them in it. (The codes are in the file, not typed: Wine in these locales does not
// take the Turkish keyboard's letters.)
struct CodePageCase {
    const char* locale;
    const char* name;
    int codePage;          // the ANSI code page Wine reports in that locale
    std::string userBytes; // a user code in the code page: "東京" in 932, "şahin" in UTF-8
    std::u16string user;   // the same user code, as the program must read it
};

void PrintTo(const CodePageCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsCodePage : public WindowsPortalWindow,
                        public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(WindowsCodePage, FillsStoresAndSignsInWithTheCodesInThatCodePage) {
    Configure("Title=Portal C1001\r\n");
    // The program runs under the code page asked for: without it, the rest proves nothing.
    const Diagnosis diagnosis = Diagnose(GetParam().locale);
    ASSERT_TRUE(HasLine(diagnosis.report, "ANSI kod sayfası: tamam \\(" +
                                              std::to_string(GetParam().codePage) + "\\)"))
        << diagnosis.report;

    // Remembered codes without a password: the dialog opens ticked, the password edit empty.
    const std::string remembered =
        "[vqr]\r\nRememberMe=1\r\nCompany=C1001\r\nUser=" + GetParam().userBytes +
        "\r\nPassword=\r\nBrw=\r\n";
    WriteFile(app / "vqr.ini", remembered);
    const auto run = Start("codepage", GetParam().locale);
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty()) << run->Errors();
    const SignInSteps steps = Dialog(dialog);
    steps.Activate();
    steps.ClickCustomerCode();
    steps.TabToPassword();
    steps.Type("Sifre-1");
    steps.Key("Return");
    const std::string window = WaitFor("^Kolve Q7RN - Portal C1001$", *run);
    ASSERT_FALSE(window.empty()) << FakeLog() << run->Errors();

    // The typed password rewrote the file: the codes as they were read, in the same bytes.
    EXPECT_EQ(RememberedFile().rfind("[vqr]\r\nRememberMe=1\r\nCompany=C1001\r\nUser=" +
                                         GetParam().userBytes + "\r\nPassword=v1:",
                                     0),
              0u)
        << RememberedFile();
    const auto links = NavigatedLinks(FakeLog());
    ASSERT_EQ(links.size(), 1u) << FakeLog();
    const std::string payload = PayloadBytes(links[0]);
    const std::string opening = "LoginWithClient_C1001_" + GetParam().userBytes + "_";
    ASSERT_EQ(payload.rfind(opening, 0), 0u) << payload;
    // The signature hashes one "?" for each character beyond ASCII: it matches only when the
    // program read the user code's bytes as the characters of the code page asked for (under
    // 1252, "東京"'s four bytes would be four characters).
    const std::u16string text = u"LoginWithClient_C1001_" + GetParam().user + u"_" +
                                Utf8ToUtf16(payload.substr(opening.size()));
    EXPECT_EQ(Signature(links[0]), Utf16ToUtf8(Md5HexLower(u"Ab3#d_" + text + u"_zQ"))) << payload;
    CloseAndExpectExitZero(window, *run);
}

INSTANTIATE_TEST_SUITE_P(Locales, WindowsCodePage,
                         ::testing::Values(CodePageCase{"ja_JP.UTF-8", "DoubleByte932", 932,
                                                        "\x93\x8C\x8B\x9E", u"東京"},
                                           CodePageCase{"hi_IN.UTF-8", "Utf8", 65001,
                                                        "\xC5\x9F"
                                                        "ahin",
                                                        u"şahin"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kolve::test
