// HKDF-SHA256 (RFC 5869), written once on top of either system's HMAC-SHA256.
#include <algorithm>
#include <vector>

#include "platform/crypto/Crypto.h"

namespace kolve::crypto {

void HkdfSha256(ByteView key, ByteView salt, ByteView info, WritableBytes out) {
    if (out.size() > 255 * kSha256Bytes)
        throw CryptoError("HKDF: en çok 8160 bayt türetilebilir");
    // Extract: the pseudorandom key. An empty salt is a key of zero bytes for HMAC, which is
    // what the RFC's "string of HashLen zeros" comes to.
    auto prk = HmacSha256(salt, key);
    const ScopedWipe wipePrk(prk);
    // Expand: T(i) = HMAC(PRK, T(i-1) | info | i), output T(1) | T(2) | ... cut to length.
    std::vector<unsigned char> input;
    input.reserve(kSha256Bytes + info.size() + 1); // no reallocation leaves a copy behind
    const ScopedWipe wipeInput(input);
    std::array<unsigned char, kSha256Bytes> block{};
    const ScopedWipe wipeBlock(block);
    for (std::size_t at = 0, i = 1; at < out.size(); at += kSha256Bytes, ++i) {
        input.assign(at == 0 ? block.end() : block.begin(), block.end());
        input.insert(input.end(), info.begin(), info.end());
        input.push_back(static_cast<unsigned char>(i));
        block = HmacSha256(prk, input);
        std::copy_n(block.begin(), std::min(kSha256Bytes, out.size() - at), out.begin() + at);
    }
}

} // namespace kolve::crypto
