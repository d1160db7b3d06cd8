// Running the demo portal for a test, and setting programs up to talk to it.
#include "tests/e2e/harness/DemoPortalServer.h"

#include <stdexcept>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

// Test values only: any key and tags of the right forms do.
constexpr char kSharedSettings[] = "PayloadKey=0123456789abcdefABCDEF0123456789\r\n"
                                   "PayloadIV=abcdef0123456789\r\n"
                                   "SignaturePrefix=Pre5x\r\n"
                                   "SignatureSuffix=Sx\r\n";
// Appended both to the portal's own settings and to PortalIni, so the portal and the programs set
// up for it hold the same [remember] section; the users below go only to the portal's settings.
constexpr char kRemember[] = "[remember]\r\nPasswordKey=abcdefghijkl\r\n";
// The users the tests sign in as; any other code or password is refused.
constexpr char kUsers[] = "[users]\r\n"
                          "ACME-7/ali=s3cret\r\n"
                          "FIRST-1/ali=s3cret\r\n"
                          "SECOND-2/ali=s3cret\r\n"
                          "ACME-42/U1=secret\r\n"
                          "C1001/ahmet=Şifre 123\r\n"
                          "C1001/şahin=Şifre 123\r\n";

} // namespace

DemoPortalServer::DemoPortalServer(const std::filesystem::path& folder, int port,
                                   const std::map<std::string, std::string>& env) {
    // The portal's settings file, its certificate folder and its log base all live under `folder`,
    // which is made here when missing.
    std::filesystem::create_directories(folder);
    const auto settings = folder / "demo-portal.ini";
    WriteFile(settings,
              std::string("[portal]\r\nHost=127.0.0.1\r\n") + kSharedSettings + kRemember + kUsers);
    const auto certificates = folder / "certificates";
    // Only a path: the file itself appears in the "certificates" folder that the portal is given
    // with --cert-dir.
    certificate_ = certificates / "cert.pem";
    server_ = std::make_unique<ChildProcess>(
        std::string(KOLVE_BIN_DIR) + "/kolve-demo-portal",
        std::vector<std::string>{"--settings", settings.string(), "--cert-dir",
                                 certificates.string(), "--port", std::to_string(port)},
        env, folder / "demo-portal");
    // Ready means a first whole line of output; WaitUntil gives up after 30 seconds.
    const bool serving =
        WaitUntil([this] { return server_->Output().find('\n') != std::string::npos; },
                  std::chrono::seconds(30));
    // When no newline came, find gives npos and the whole output is taken, but `serving` is then
    // false, so the constructor throws anyway.
    const std::string first = server_->Output().substr(0, server_->Output().find('\n'));
    if (!serving || first.rfind("https://", 0) != 0)
        throw std::runtime_error("the demo portal did not start: " + server_->Errors());
    host_ = first.substr(std::string("https://").size());
}

// Unlike the portal's own settings, this names the host with the port actually served, trusts the
// portal's certificate and leaves out [users]. kRemember comes last so that its section header
// follows the TrustedCertificate line.
std::string DemoPortalServer::PortalIni() const {
    return "[portal]\r\nHost=" + host_ + "\r\n" + kSharedSettings +
           "TrustedCertificate=" + certificate_.string() + "\r\n" + kRemember;
}

std::filesystem::path InstallProgram(const std::filesystem::path& program,
                                     const std::filesystem::path& folder, const std::string& ini) {
    std::filesystem::create_directories(folder);
    const auto copy = folder / program.filename();
    // overwrite_existing lets a test install into the same folder again; portal.ini is rewritten
    // each time too.
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    WriteFile(folder / "portal.ini", ini);
    return copy;
}

std::string MakeLink(const std::filesystem::path& folder, const std::string& customer,
                     const std::string& user, const std::string& password) {
    // The password goes on standard input, ended by a newline, rather than on the command line.
    const ProcessResult result = RunProcess(
        std::string(KOLVE_BIN_DIR) + "/kolve-link",
        {"--settings", (folder / "portal.ini").string(), "--customer", customer, "--user", user},
        password + "\n");
    if (result.exitCode != 0)
        throw std::runtime_error("kolve-link failed: " + result.err);
    // Only the first line of kolve-link's output is the link; a nonzero exit code throws with its
    // error output instead.
    return result.out.substr(0, result.out.find('\n'));
}

} // namespace kolve::test
