// A company's own certificate authority, added the Debian way, for real: the portal window under
// a private Xvfb display with openbox, opening a demo portal whose certificate a test authority
// issued. WebKitGTK's TLS (glib-networking with GnuTLS) trusts what GnuTLS's system trust holds,
// /etc/ssl/certs/ca-certificates.crt, which update-ca-certificates writes from
// /usr/local/share/ca-certificates. The window runs in a mount namespace of its own in which
// private copies of those folders stand over the real ones and update-ca-certificates is run:
// the machine's own store is never touched, and nothing is left when the test ends or is
// killed. Needs root, as mounting does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/e2e/harness/PortalWindowFixture.h"
#include "tests/e2e/harness/ProgramUnderTest.h"
#include "tests/e2e/harness/ProgramWindows.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

constexpr char kPageCaption[] = "Kolve Q7RN - Kolve Portal - session: none";
constexpr char kErrorCaption[] = "Kolve Q7RN - Güvenli bağlantı kurulamadı";

// Runs openssl, failing the test with its output when it fails.
void OpenSsl(const std::vector<std::string>& args) {
    const ProcessResult result = RunProcess("/usr/bin/openssl", args);
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
}

// A certificate authority of the test's own in `folder` (ca.pem, ca.key), and a server
// certificate for 127.0.0.1 it issued, as a demo portal's certificate folder
// (`folder`/certificates/cert.pem, key.pem).
void MakeCompanyAuthority(const fs::path& folder) {
    fs::create_directories(folder / "certificates");
    const std::string ca = (folder / "ca.pem").string();
    const std::string caKey = (folder / "ca.key").string();
    OpenSsl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
             "-keyout", caKey, "-out", ca, "-days", "30", "-subj", "/O=Kolve Deneme/CN=Sirket CA",
             "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
             "keyUsage=critical,keyCertSign,cRLSign"});
    const fs::path served = folder / "certificates";
    const std::string csr = (folder / "server.csr").string();
    OpenSsl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
             "-keyout", (served / "key.pem").string(), "-out", csr, "-subj", "/CN=127.0.0.1"});
    WriteFile(folder / "server.ext", "basicConstraints=CA:FALSE\n"
                                     "keyUsage=critical,digitalSignature\n"
                                     "extendedKeyUsage=serverAuth\n"
                                     "subjectAltName=IP:127.0.0.1\n");
    OpenSsl({"x509", "-req", "-in", csr, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-days",
             "30", "-extfile", (folder / "server.ext").string(), "-out",
             (served / "cert.pem").string()});
}

// The portal window started inside a mount namespace whose certificate store is a copy of the
// machine's, with `authority` added the Debian way when it is not empty.
std::unique_ptr<ProgramUnderTest>
StartWithCompanyStore(const fs::path& folder, const fs::path& program, const std::string& address,
                      const fs::path& authority, const TestDisplay& display) {
    const fs::path certs = folder / "etc-ssl-certs";
    const fs::path local = folder / "local-ca-certificates";
    const fs::path hooks = folder / "no-hooks";
    fs::copy("/etc/ssl/certs", certs,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::create_directories(local);
    fs::create_directories(hooks);
    fs::copy("/usr/local/share/ca-certificates", local, fs::copy_options::recursive);
    if (!authority.empty())
        fs::copy_file(authority, local / "kolve-deneme-sirket.crt");
    // The hooks (Java's key store, say) would write outside the copies: none run in here.
    const std::string script = "set -e\n"
                               "mount --bind \"$1\" /etc/ssl/certs\n"
                               "mount --bind \"$2\" /usr/local/share/ca-certificates\n"
                               "if [ -d /etc/ca-certificates/update.d ]; then\n"
                               "  mount --bind \"$3\" /etc/ca-certificates/update.d\n"
                               "fi\n"
                               "update-ca-certificates --fresh >\"$4\" 2>&1\n"
                               "shift 4\n"
                               "exec \"$@\"\n";
    return std::make_unique<ProgramUnderTest>(
        "/usr/bin/unshare",
        std::vector<std::string>{"--mount", "--propagation", "private", "/bin/sh", "-c", script,
                                 "sh", certs.string(), local.string(), hooks.string(),
                                 (folder / "update-ca-certificates.log").string(), program.string(),
                                 address},
        display.Env(), folder / "window");
}

class CompanyCertificateEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting the test's certificate store needs root";
    }

    TempDir dir;
    TestDisplay display{dir / "display"};
};

std::string WithoutPin(const std::string& ini) {
    return std::regex_replace(ini, std::regex("TrustedCertificate=[^\r]*\r\n"), "");
}

TEST_F(CompanyCertificateEndToEnd, ACompanyAuthorityAddedTheSystemsWayIsTrustedAndOnlyThen) {
    const struct {
        const char* name;
        bool added;
    } cases[] = {{"the company authority added", true}, {"not added", false}};
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / ("case-" + std::to_string(++number));
        MakeCompanyAuthority(folder / "portal");
        const DemoPortalServer portal(folder / "portal");
        const fs::path program =
            InstallPortalWindow(folder / "app", WithoutPin(portal.PortalIni()));
        const auto window =
            StartWithCompanyStore(folder, program, "https://" + portal.Host() + "/",
                                  c.added ? folder / "portal" / "ca.pem" : fs::path(), display);
        const std::string caption = c.added ? kPageCaption : kErrorCaption;
        const auto id = display.WaitForWindow("^" + RegexQuote(caption) + "$", kWindowTimeoutMs);
        if (!id) {
            ADD_FAILURE() << "no window titled \"" << caption << "\"\n"
                          << window->Errors() << ReadFile(folder / "update-ca-certificates.log");
            continue;
        }
        if (c.added)
            EXPECT_NE(portal.Log().find("GET / 200"), std::string::npos) << portal.Log();
        else
            EXPECT_EQ(portal.Log().find("GET"), std::string::npos) << portal.Log();
        CloseAndExpectExitZero(display, *id, *window);
    }
}

// The pinned certificate, here one the company authority issued, keeps its own rule with that
// authority trusted: on another port of the portal host it opens nothing, and that server gets
// no request.
TEST_F(CompanyCertificateEndToEnd, ACompanyAuthorityDoesNotWidenThePin) {
    MakeCompanyAuthority(dir / "portal");
    fs::create_directories(dir / "other");
    fs::copy(dir / "portal" / "certificates", dir / "other" / "certificates");
    const DemoPortalServer portal(dir / "portal");
    const DemoPortalServer other(dir / "other");
    const std::string ini = std::regex_replace(
        portal.PortalIni(), std::regex("TrustedCertificate=[^\r]*"),
        "TrustedCertificate=" + (dir / "portal" / "certificates" / "cert.pem").string());
    const fs::path program = InstallPortalWindow(dir / "app", ini);
    const auto window = StartWithCompanyStore(dir.Path(), program, "https://" + other.Host() + "/",
                                              dir / "portal" / "ca.pem", display);
    const auto id = display.WaitForWindow("^" + RegexQuote(kErrorCaption) + "$", kWindowTimeoutMs);
    ASSERT_TRUE(id.has_value()) << window->Errors();
    EXPECT_EQ(other.Log().find("GET"), std::string::npos) << other.Log();
    EXPECT_EQ(display.WindowTitle(*id), kErrorCaption) << "and it stays";
    CloseAndExpectExitZero(display, *id, *window);
}

} // namespace
} // namespace kolve::test
