// The Windows launcher on a PC whose ANSI code page is not Turkish's: the remembered codes read,
// stored and sent in that code page, checked in the link the fake WebView2 runtime was told to
// open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/WOEncryption.h"
#include "platform/codepage/AnsiCodePage.h"
#include "tests/e2e/WindowsPortalWindowFixture.h"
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
    std::string userBytes; // a user code in the code page: "東京" in 932, "şahin" in UTF-8
};

void PrintTo(const CodePageCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsCodePage : public WindowsPortalWindow,
                        public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(WindowsCodePage, FillsStoresAndSignsInWithTheCodesInThatCodePage) {
    Configure("Title=Portal C1001\r\n");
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
    EXPECT_EQ(
        PayloadBytes(links[0]).rfind("LoginWithClient_C1001_" + GetParam().userBytes + "_", 0), 0u)
        << PayloadBytes(links[0]);
    CloseAndExpectExitZero(window, *run);
}

INSTANTIATE_TEST_SUITE_P(Locales, WindowsCodePage,
                         ::testing::Values(CodePageCase{"ja_JP.UTF-8", "DoubleByte932",
                                                        "\x93\x8C\x8B\x9E"},
                                           CodePageCase{"hi_IN.UTF-8", "Utf8",
                                                        "\xC5\x9F"
                                                        "ahin"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kolve::test
