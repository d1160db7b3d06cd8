// TimestampAuthority: an RFC 3161 timestamp server on the loopback address for the signing
// tests, so that signatures get their timestamps without a network: an HTTP server of its own
// thread that answers each timestamp request with `openssl ts -reply`, signed with a timestamp
// certificate it makes in its folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace kolve::test {

class TimestampAuthority {
public:
    // Makes the certificate and the configuration in `folder` and starts answering. Throws
    // std::runtime_error when OpenSSL or the server fails.
    explicit TimestampAuthority(const std::filesystem::path& folder);
    ~TimestampAuthority();
    TimestampAuthority(const TimestampAuthority&) = delete;
    TimestampAuthority& operator=(const TimestampAuthority&) = delete;

    // The address to send requests to (http://127.0.0.1:PORT/).
    const std::string& Url() const { return url_; }
    // Its certificate (PEM), the one to check its timestamps against.
    std::filesystem::path Certificate() const { return folder_ / "tsa.pem"; }

private:
    std::string Answer(const std::string& request);

    std::filesystem::path folder_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::mutex answering_;
    std::string url_;
};

// Runs openssl with `args`, its output to files beside `logBase`; throws std::runtime_error
// with its error output when it fails.
void RunOpenssl(const std::vector<std::string>& args, const std::filesystem::path& logBase,
                const std::map<std::string, std::string>& env = {});

} // namespace kolve::test
