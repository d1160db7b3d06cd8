// The road to the portal in kolve-b2b --diagnose on Linux, end to end: the real launcher against
// kolve-demo-portal, directly and through the tests' own proxy (forced by portal.ini, or the
// system's, from the environment as GIO's resolver reads it), and a portal whose certificate a
// test authority issued, as a device inspecting TLS presents one.
#include <gtest/gtest.h>

#include "tests/e2e/harness/ConnectProxy.h"
#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/e2e/harness/DiagnosisReport.h"
#include "tests/e2e/harness/ProgramUnderTest.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

// The longest the test waits for a --diagnose run to exit.
constexpr auto kExitTimeout = std::chrono::seconds(120);
// These lines follow Host and the optional TrustedCertificate, so they continue the [portal]
// section and then open [remember]. Any `extra` text lands after [remember], so it must start with
// its own section header.
constexpr char kKeys[] = "PayloadKey=Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa\r\n"
                         "PayloadIV=Ue4Io7Pa1Sd9Fg2H\r\nSignaturePrefix=Ab3#d\r\n"
                         "SignatureSuffix=zQ\r\n[remember]\r\nPasswordKey=Kolve-diag-1\r\n";

// A certificate authority of the test's own and a certificate it issued for 127.0.0.1, laid
// where the demo portal in `portalFolder` takes its certificate from.
void LayCertificateFromTestAuthority(const fs::path& work, const fs::path& portalFolder) {
    // Creates the working folder for the authority's files and the portal's certificates folder.
    fs::create_directories(work);
    fs::create_directories(portalFolder / "certificates");
    // ASSERT_EQ returns only from this lambda, so the later openssl calls still run. The caller's
    // ASSERT_NO_FATAL_FAILURE is what stops the test.
    const auto openssl = [](const std::vector<std::string>& args) {
        const ProcessResult result = RunProcess("/usr/bin/openssl", args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
    };
    const std::string ca = (work / "ca.pem").string(), caKey = (work / "ca-key.pem").string();
    // A self-signed authority with an unencrypted key (-nodes), valid for 30 days.
    openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", caKey, "-out", ca, "-days",
             "30", "-subj", "/CN=Sirket Denetim Makami/O=Kolve Test"});
    const std::string key = (portalFolder / "certificates" / "key.pem").string();
    const std::string request = (work / "request.pem").string();
    // The portal's key is written straight into its certificates folder, along with a signing
    // request for 127.0.0.1.
    openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request, "-subj",
             "/CN=127.0.0.1"});
    WriteFile(work / "extensions.cnf", "subjectAltName=IP:127.0.0.1\n");
    // -CAcreateserial writes a serial-number file beside ca.pem on first use, which the signing
    // step needs.
    openssl({"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out",
             (portalFolder / "certificates" / "cert.pem").string(), "-days", "30", "-extfile",
             (work / "extensions.cnf").string()});
}

class DiagnoseRoad : public ::testing::Test {
protected:
    // Copies the launcher and its two libraries into a private folder, so the portal.ini written
    // beside them stays out of the build output.
    DiagnoseRoad() {
        fs::create_directories(app);
        for (const char* file : {"kolve-b2b", "librijndael.so", "libkolve-browser.so"})
            fs::copy_file(fs::path(KOLVE_BIN_DIR) / file, app / file);
    }

    // Runs --diagnose against `portal` with `extra` after portal.ini's keys; `pinned` names the
    // portal's certificate in TrustedCertificate. Returns the report; `exitCode` its code.
    std::string Diagnose(const DemoPortalServer& portal, const std::string& extra, bool pinned,
                         std::map<std::string, std::string> env = {}) {
        // Rewritten on every call, so runs within one test do not share settings.
        WriteFile(
            app / "portal.ini",
            "[portal]\r\nHost=" + portal.Host() + "\r\n" +
                (pinned ? "TrustedCertificate=" + portal.CertificateFile().string() + "\r\n" : "") +
                kKeys + extra);
        // emplace keeps any variable the caller already set, so the caller's values win over the
        // display's.
        for (const auto& [name, value] : display.Env())
            env.emplace(name, value);
        ProgramUnderTest run(app / "kolve-b2b", {"--diagnose"}, env, dir / "diagnose");
        exitCode = run.WaitExit(kExitTimeout);
        // Each run must write nothing to its error output.
        EXPECT_EQ(run.Errors(), "");
        return run.Output();
    }

    TempDir dir;
    TestDisplay display{dir / "display"};
    fs::path app = dir / "app";
    // Holds the exit code of the last run. It is compared as an optional, so an empty value never
    // matches 0 or 1.
    std::optional<int> exitCode;
};

// Runs against the demo portal directly, with its certificate pinned.
TEST_F(DiagnoseRoad, ThePinnedDemoPortalIsReachedDirectly) {
    DemoPortalServer portal(dir / "portal");
    const std::string report = Diagnose(portal, "", true);
    EXPECT_EQ(exitCode, std::optional<int>(0)) << report;
    ExpectEveryCheckPassed(report);
    // Timings vary from run to run, so each expected line is a regular expression with [0-9]+ for
    // the milliseconds.
    EXPECT_TRUE(HasLine(report, "Portal adresi \\(DNS\\): tamam \\(127\\.0\\.0\\.1; [0-9]+ ms\\)"))
        << report;
    EXPECT_TRUE(HasLine(report, "Vekil sunucu: tamam \\(yok, doğrudan bağlantı \\(sistemin "
                                "ayarı\\); [0-9]+ ms\\)"))
        << report;
    EXPECT_TRUE(HasLine(report, "Portala TLS bağlantısı: tamam \\(doğrudan; [0-9]+ ms\\)"))
        << report;
    EXPECT_TRUE(HasLine(report, "Portal sertifikası: tamam \\(konu: .*CN=127\\.0\\.0\\.1.*; veren: "
                                ".*; geçerlilik: [0-9-]{10} - [0-9-]{10}\\)"))
        << report;
    EXPECT_TRUE(HasLine(report, "Sabitlenmiş sertifika: tamam \\(sunucununki portal\\.ini'deki "
                                "TrustedCertificate\\)"))
        << report;
    // The issuer line passes even though the system does not trust the authority, because pinning
    // alone is enough here.
    EXPECT_TRUE(HasLine(report, "Sertifikayı veren: tamam \\(sistemin güvendiği bir makam değil; "
                                "sertifika sabitlendiği için kabul edilir\\)"))
        << report;
}

// Forces the tests' own proxy through portal.ini and checks that the report does not show its
// address.
TEST_F(DiagnoseRoad, ThroughTheForcedProxyTheTunnelGoesThroughItAndItsAddressIsNotShown) {
    DemoPortalServer portal(dir / "portal");
    ConnectProxy proxy;
    const std::string report =
        Diagnose(portal, "[network]\r\nProxyServer=" + proxy.Address() + "\r\n", true);
    EXPECT_EQ(exitCode, std::optional<int>(0)) << report;
    ExpectEveryCheckPassed(report);
    EXPECT_TRUE(HasLine(report, "Vekil sunucu: tamam \\(\\[network\\] ProxyServer "
                                "\\(portal\\.ini\\), yanıt veriyor; [0-9]+ ms\\)"))
        << report;
    EXPECT_TRUE(HasLine(report, "Portala TLS bağlantısı: tamam \\(vekil sunucu üzerinden; [0-9]+ "
                                "ms\\)"))
        << report;
    // The proxy's log of a CONNECT to the portal host, answered with 200, shows that the tunnel
    // really went through it.
    EXPECT_NE(proxy.Log().find("CONNECT " + portal.Host() + " 200"), std::string::npos)
        << proxy.Log();
    // The report must not show the proxy's port number.
    EXPECT_EQ(report.find(std::to_string(proxy.Port())), std::string::npos) << report;
}

TEST_F(DiagnoseRoad, TheSystemsProxyFromTheEnvironmentIsNamedWithoutItsPassword) {
    DemoPortalServer portal(dir / "portal");
    ConnectProxy proxy;
    // The system's proxy comes from https_proxy, with a user name and password in its URL. The
    // empty no_proxy names no host to bypass.
    const std::string report = Diagnose(
        portal, "", true,
        {{"https_proxy", "http://kullanici:Gizli-42@" + proxy.Address()}, {"no_proxy", ""}});
    EXPECT_EQ(exitCode, std::optional<int>(0)) << report;
    // The proxy address is quoted, so its dots match only literal dots.
    EXPECT_TRUE(HasLine(report, "Vekil sunucu: tamam \\(http://" + RegexQuote(proxy.Address()) +
                                    " \\(sistemin ayarı\\), yanıt veriyor; [0-9]+ ms\\)"))
        << report;
    EXPECT_NE(proxy.Log().find("CONNECT " + portal.Host() + " 200"), std::string::npos)
        << proxy.Log();
    // Neither part of the credentials may reach the report, while the proxy itself is named.
    EXPECT_EQ(report.find("Gizli-42"), std::string::npos) << report;
    EXPECT_EQ(report.find("kullanici"), std::string::npos) << report;
}

TEST_F(DiagnoseRoad, ACertificateFromATestAuthorityIsFlaggedAsInspection) {
    // Stops the test here if any openssl step failed inside the helper.
    ASSERT_NO_FATAL_FAILURE(LayCertificateFromTestAuthority(dir / "authority", dir / "portal"));
    DemoPortalServer portal(dir / "portal");
    ConnectProxy proxy;
    // Two runs: one with an empty [network] section, so the connection is direct, and one through
    // the proxy. With pinning off, only the system's trust decides about the certificate.
    for (const std::string& network : {std::string(), "ProxyServer=" + proxy.Address() + "\r\n"}) {
        SCOPED_TRACE(network);
        const std::string report = Diagnose(portal, "[network]\r\n" + network, false);
        // The certificate line itself passes; only the issuer line fails, which gives exit code 1
        // and a count of exactly one failure.
        EXPECT_EQ(exitCode, std::optional<int>(1)) << report;
        EXPECT_TRUE(HasLine(report, "Portal sertifikası: tamam \\(konu: CN=127\\.0\\.0\\.1; veren: "
                                    ".*CN=Sirket Denetim Makami.*; geçerlilik: .*\\)"))
            << report;
        EXPECT_TRUE(HasLine(report, "Sertifikayı veren: HATA: sistemin güvendiği genel bir "
                                    "sertifika makamı değil\\. .*\\(TLS denetimi\\).*"))
            << report;
        EXPECT_TRUE(HasLine(report, "Sonuç: HATA, 1 denetim başarısız")) << report;
    }
    // Checked after the loop: the proxy run must have tunnelled to the portal.
    EXPECT_NE(proxy.Log().find("CONNECT " + portal.Host() + " 200"), std::string::npos)
        << proxy.Log();
}

TEST_F(DiagnoseRoad, AProxyThatDoesNotAnswerFailsItsLineAndTheHandshakeIsNotTried) {
    DemoPortalServer portal(dir / "portal");
    // The proxy is destroyed at the end of this block, so its port no longer answers and a
    // connection there is refused.
    int closedPort = 0;
    {
        ConnectProxy gone;
        closedPort = gone.Port();
    }
    const std::string report = Diagnose(
        portal, "[network]\r\nProxyServer=127.0.0.1:" + std::to_string(closedPort) + "\r\n", true);
    EXPECT_EQ(exitCode, std::optional<int>(1)) << report;
    EXPECT_TRUE(HasLine(report, "Vekil sunucu: HATA: \\[network\\] ProxyServer \\(portal\\.ini\\) "
                                "yanıt vermiyor: bağlantı reddedildi; [0-9]+ ms"))
        << report;
    // A failed proxy step means the TLS step is skipped and reported as not tried.
    EXPECT_TRUE(HasLine(report, "Portala TLS bağlantısı: HATA: denenmedi, önceki adım geçmedi"))
        << report;
    // No request reached the portal at all.
    EXPECT_EQ(portal.Log().find("GET"), std::string::npos) << portal.Log();
}

} // namespace
} // namespace kolve::test
