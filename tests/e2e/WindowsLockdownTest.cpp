// The Windows launcher locked down by the registry's policy, written with Wine's reg tool in the
// test's prefix as group policy writes it: the machine's value over the user's and both over
// portal.ini, applied to the browser (the fake WebView2 runtime records the settings it was
// given and which keys the program kept from it), listed by --diagnose with where each value came
// from; and a malformed value refused by its name before the dialog.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/e2e/WindowsPortalWindowFixture.h"
#include "tests/e2e/harness/DiagnosisReport.h"
#include "tests/e2e/harness/ProgramWindows.h"

namespace kolve::test {
namespace {

constexpr char kPolicyKey[] = "\\Software\\Policies\\Kolve\\B2B\\browser";

class WindowsLockdown : public WindowsPortalWindow {
protected:
    void TearDown() override {
        // The prefix serves the whole program: the policy goes with the test.
        for (const char* root : {"HKLM", "HKCU"}) {
            try {
                Prefix().Reg({"delete", std::string(root) + "\\Software\\Policies\\Kolve", "/f"});
            } catch (const std::runtime_error&) {
                // not written by this test
            }
        }
        WindowsPortalWindow::TearDown();
    }

    void Policy(const std::string& root, const std::string& name, const std::string& type,
                const std::string& data) const {
        Prefix().Reg({"add", root + kPolicyKey, "/v", name, "/t", type, "/d", data, "/f"});
    }
};

TEST_F(WindowsLockdown, ThePolicyLocksTheBrowserAndDiagnoseSaysWhereEachValueCameFrom) {
    Policy("HKLM", "Print", "REG_DWORD", "0");
    Policy("HKCU", "Print", "REG_DWORD", "1");
    Policy("HKCU", "DeveloperTools", "REG_SZ", "0");
    Configure("Title=Portal C1001\r\nKeys=ctrl+P F12 F5\r\n",
              "[browser]\r\nContextMenu=0\r\nDeveloperTools=1\r\n");
    const auto run = StartAndSignIn("locked");
    const std::string window = WaitFor("^Kolve Q7RN - Portal C1001$", *run);
    ASSERT_FALSE(window.empty()) << FakeLog();
    ASSERT_TRUE(EventuallyLogged("key F5 passed")) << FakeLog();
    for (const char* line : {"put_AreDevToolsEnabled 0", "put_AreDefaultContextMenusEnabled 0",
                             "key ctrl+P handled", "key F12 handled",
                             "AddScriptToExecuteOnDocumentCreated Object.defineProperty(window, "
                             "'print'"})
        EXPECT_TRUE(LogHas(line)) << line << "\n" << FakeLog();
    CloseAndExpectExitZero(window, *run);

    const Diagnosis diagnosis = Diagnose();
    const std::string policy = "Software\\Policies\\Kolve\\B2B\\browser: ";
    for (const std::string& line :
         {"[browser] Print: tamam (kapalı; makine ilkesi (HKEY_LOCAL_MACHINE\\" + policy +
              "Print))",
          "[browser] DeveloperTools: tamam (kapalı; kullanıcı ilkesi (HKEY_CURRENT_USER\\" +
              policy + "DeveloperTools))",
          std::string("[browser] SaveAs: tamam (açık; varsayılan)")})
        EXPECT_TRUE(HasLine(diagnosis.report, "^" + RegexQuote(line) + "$")) << line << "\n"
                                                                             << diagnosis.report;
    EXPECT_TRUE(
        HasLine(diagnosis.report,
                "^" + RegexQuote("[browser] ContextMenu: tamam (kapalı; portal.ini (") + ".*"))
        << diagnosis.report;
}

TEST_F(WindowsLockdown, AMalformedPolicyValueIsRefusedByItsNameBeforeTheDialog) {
    Policy("HKLM", "Downloads", "REG_SZ", "evet");
    Configure("");
    const auto run = Start("malformed");
    const auto texts = AnswerBox(kApplicationTitle, *run);
    EXPECT_TRUE(Contains(texts, "HKEY_LOCAL_MACHINE\\Software\\Policies\\Kolve\\B2B\\browser: "
                                "Downloads biçimi yanlış: 1 (açık) ya da 0 (kapalı) olmalı"))
        << ::testing::PrintToString(texts);
    EXPECT_FALSE(Contains(texts, "evet")) << "the value itself is never shown";
    EXPECT_EQ(run->WaitExit(std::chrono::seconds(60)), 1) << run->Errors();
}

} // namespace
} // namespace kolve::test
