// Fuzz target: the demo portal's link parsing. The input up to the first NUL byte is taken as
// the `q` value and the rest as `xhash`; SignInCheck must answer without crashing, and only
// accept with all fields present. The whole input, read as UTF-8, also goes to SplitPayload:
// whatever it splits must put back together into the same payload text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/LinkConstants.h"
#include "link/SignInLink.h"
#include "platform/text/Utf.h"
#include "tests/fuzz/Require.h"
#include "tools/kolve-demo-portal/SignInCheck.h"

namespace {

const kolve::LinkConstants kConstants{u"https://127.0.0.1", u"FuzzPayloadKey0123456789abcdefgh",
                                      u"FuzzVector012345", u"Pre5x", u"Sx"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string q = input.substr(0, nul);
    const std::string xhash = nul == std::string::npos ? std::string() : input.substr(nul + 1);
    const kolve::SignInCheck check = kolve::SignInCheck::Of(q, xhash, kConstants);
    if (check.Verdict == kolve::SignInVerdict::Accepted)
        Require(!check.Fields.Customer.empty() && !check.Fields.User.empty() &&
                check.Fields.PasswordHash.size() == 32);

    const std::u16string payload = kolve::Utf8ToUtf16(input);
    if (const auto fields = kolve::SplitPayload(payload))
        Require(kolve::PayloadText(fields->Customer, fields->User, fields->PasswordHash,
                                   fields->Fingerprint, fields->Adapter) == payload);
    return 0;
}
