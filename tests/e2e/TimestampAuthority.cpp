// The signing tests' timestamp server.
#include "tests/e2e/TimestampAuthority.h"

#include <httplib.h>
#include <stdexcept>

#include "tests/e2e/harness/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace kolve::test {

namespace fs = std::filesystem;

// Runs openssl as a child process with its output logged beside `logBase` and waits up to a
// minute. Any result other than exit code 0 throws, naming the subcommand (`args.front()`) and
// quoting openssl's error output.
void RunOpenssl(const std::vector<std::string>& args, const fs::path& logBase,
                const std::map<std::string, std::string>& env) {
    ChildProcess openssl("openssl", args, env, logBase);
    if (openssl.WaitExit(std::chrono::minutes(1)) != 0)
        throw std::runtime_error("openssl " + args.front() + " failed: " + openssl.Errors());
}

// The certificate, key, serial and configuration are written before the server is bound. The
// request handler runs `openssl ts -reply` against these files, so they must exist by the time the
// first request can arrive.
TimestampAuthority::TimestampAuthority(const fs::path& folder)
    : folder_(folder), server_(std::make_unique<httplib::Server>()) {
    fs::create_directories(folder);
    // A timestamp certificate must be for timestamping alone, and say so critically.
    RunOpenssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                "/CN=Kolve B2B test timestamps", "-keyout", (folder / "tsa.key").string(), "-out",
                (folder / "tsa.pem").string(), "-addext", "extendedKeyUsage=critical,timeStamping",
                "-addext", "keyUsage=critical,digitalSignature"},
               folder / "tsa-req");
    // `openssl ts -reply` reads this serial file for each reply's serial number and advances it,
    // so each reply gets a new serial.
    WriteFile(folder / "serial", "01\n");
    // `default_tsa` selects the `tsa_config` section. Every path in it is absolute under `folder`,
    // so openssl finds the files whatever its working directory.
    WriteFile(folder / "tsa.cnf", "[tsa]\ndefault_tsa = tsa_config\n[tsa_config]\n"
                                  "serial = " +
                                      (folder / "serial").string() +
                                      "\n"
                                      "crypto_device = builtin\n"
                                      "signer_cert = " +
                                      (folder / "tsa.pem").string() +
                                      "\n"
                                      "signer_key = " +
                                      (folder / "tsa.key").string() +
                                      "\n"
                                      "signer_digest = sha256\n"
                                      "default_policy = 1.2.3.4.1\n"
                                      "digests = sha1, sha256, sha384, sha512\n"
                                      "accuracy = secs:1\n"
                                      "ess_cert_id_alg = sha256\n");

    // Runs on the server thread. A failed answer becomes a 500 whose body is the exception text,
    // including openssl's error output, so a failing client sees why.
    server_->Post("/", [this](const httplib::Request& request, httplib::Response& response) {
        try {
            response.set_content(Answer(request.body), "application/timestamp-reply");
        } catch (const std::exception& error) {
            response.status = 500;
            response.set_content(error.what(), "text/plain");
        }
    });
    // Binding to any port before the thread starts means `url_` is known when the constructor
    // returns. A bind failure is also thrown here rather than lost on the thread.
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error("the timestamp server cannot listen");
    url_ = "http://127.0.0.1:" + std::to_string(port) + "/";
    // `listen_after_bind` blocks this thread until `stop()` is called.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

TimestampAuthority::~TimestampAuthority() {
    // `stop()` makes `listen_after_bind` return; without it, the join below would wait forever.
    server_->stop();
    thread_.join();
}

std::string TimestampAuthority::Answer(const std::string& request) {
    // Every request uses the same request.tsq and reply.tsr files, so concurrent answers must not
    // interleave.
    const std::lock_guard lock(answering_);
    WriteFile(folder_ / "request.tsq", request);
    // Removes the previous reply so the file read back can only be this request's own.
    fs::remove(folder_ / "reply.tsr");
    RunOpenssl({"ts", "-reply", "-config", (folder_ / "tsa.cnf").string(), "-queryfile",
                (folder_ / "request.tsq").string(), "-out", (folder_ / "reply.tsr").string()},
               folder_ / "reply");
    return ReadFile(folder_ / "reply.tsr");
}

} // namespace kolve::test
