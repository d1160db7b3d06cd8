// The demo portal's TLS identity: a self-signed certificate for 127.0.0.1 and localhost,
// made once and kept in a folder so that clients can be told to trust it. The tests make
// certificates of other names and validity periods the same way.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace kolve {

struct CertificateFiles {
    std::filesystem::path Certificate; // cert.pem
    std::filesystem::path PrivateKey;  // key.pem, readable by its owner only
};

// What a certificate is issued for, and when it is valid.
struct CertificateSubject {
    std::string commonName;
    std::string altNames; // in OpenSSL's form: "IP:127.0.0.1,DNS:localhost"; none when empty
    std::chrono::system_clock::time_point notBefore;
    std::chrono::system_clock::time_point notAfter;
};

// Makes a new P-256 key and a certificate for `subject` signed with it, as cert.pem and
// key.pem in `folder` (made when missing), replacing what was there. Throws
// std::runtime_error when they cannot be made.
CertificateFiles MakeSelfSignedCertificate(const std::filesystem::path& folder,
                                           const CertificateSubject& subject);

// Returns the files in `folder`, making both (for 127.0.0.1 and localhost, from an hour ago
// for ten years) when either is missing.
CertificateFiles EnsureSelfSignedCertificate(const std::filesystem::path& folder);

} // namespace kolve
