// Fuzz target: the payload cipher's Base64Decode on arbitrary text. It may refuse; what it
// decodes must encode and decode to the same bytes, and every input must survive Base64Encode
// and Base64Decode unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/WOEncryption.h"
#include "tests/fuzz/Require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::string decoded = kolve::Base64Decode(text);
        Require(decoded.size() <= 3 * (text.size() / 4));
        Require(kolve::Base64Decode(kolve::Base64Encode(decoded)) == decoded);
    } catch (const kolve::ECipherError&) {
        // A text outside the alphabet or with misplaced fill is refused.
    }
    Require(kolve::Base64Decode(kolve::Base64Encode(text)) == text);
    return 0;
}
