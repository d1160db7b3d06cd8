// DemoPortalServer: kolve-demo-portal running for one test on a free port, with its
// certificate made in the test's folder, and the portal.ini that programs talking to it use.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tests/e2e/harness/ChildProcess.h"

namespace kolve::test {

class DemoPortalServer {
public:
    // Starts the portal with settings and certificate under `folder` (a certificate made
    // there before is reused) on `port`, a free one when 0, with `env` added to its
    // environment; waits until it serves.
    explicit DemoPortalServer(const std::filesystem::path& folder, int port = 0,
                              const std::map<std::string, std::string>& env = {});

    // "127.0.0.1:<port>".
    const std::string& Host() const { return host_; }
    // The portal's certificate (PEM), cert.pem in its folder's "certificates": one laid there
    // with its key.pem before the start is served instead of a self-signed one of its own.
    const std::filesystem::path& CertificateFile() const { return certificate_; }
    // portal.ini for this portal: its host, the shared keys, and its certificate trusted.
    std::string PortalIni() const;
    // The request log so far, one line per request ("GET /path status").
    std::string Log() const { return server_->Output(); }
    // Ends the portal, as when the server goes down.
    void Stop() { server_->Stop(); }

private:
    std::filesystem::path certificate_;
    std::string host_;
    std::unique_ptr<ChildProcess> server_;
};

// Copies `program` into `folder` (made when missing) beside a portal.ini with `ini`; returns
// the copy's path. The copy finds its portal.ini and makes CustomCache in `folder`.
std::filesystem::path InstallProgram(const std::filesystem::path& program,
                                     const std::filesystem::path& folder, const std::string& ini);

// The sign-in link kolve-link makes with the portal.ini in `folder`.
std::string MakeLink(const std::filesystem::path& folder, const std::string& customer,
                     const std::string& user, const std::string& password);

} // namespace kolve::test
