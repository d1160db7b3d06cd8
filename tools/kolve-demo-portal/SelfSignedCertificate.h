// The demo portal's TLS identity: a self-signed certificate for 127.0.0.1 and localhost,
// made once and kept in a folder so that clients can be told to trust it.
#pragma once

#include <filesystem>

namespace kolve {

struct CertificateFiles {
    std::filesystem::path Certificate; // cert.pem
    std::filesystem::path PrivateKey;  // key.pem, readable by its owner only
};

// Returns the files in `folder`, generating both (P-256 key, ten years) when either is
// missing. Throws std::runtime_error when they cannot be made.
CertificateFiles EnsureSelfSignedCertificate(const std::filesystem::path& folder);

} // namespace kolve
