// Fuzz target: reading a certificate's validity and names from arbitrary bytes, and matching
// hosts against what was read. It may refuse; a certificate it reads is named by each of its
// own DNS names that is no wildcard and no address.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/certificate/CertificateFields.h"
#include "tests/fuzz/Require.h"

namespace {

bool LooksLikeAnAddress(std::string_view name) {
    return name.find_first_not_of("0123456789.") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view der(reinterpret_cast<const char*>(data), size);
    const auto fields = kolve::ReadCertificateFields(der);
    if (!fields)
        return 0;
    Require(size > 0 && data[0] == 0x30); // one SEQUENCE
    for (const auto& name : fields->dnsNames) {
        if (!name.empty() && name.rfind("*.", 0) != 0 && !LooksLikeAnAddress(name))
            Require(kolve::CertificateNamesHost(*fields, name));
    }
    for (const auto host : {"portal.example.com", "127.0.0.1", "a.b.c", ""})
        kolve::CertificateNamesHost(*fields, host);
    return 0;
}
