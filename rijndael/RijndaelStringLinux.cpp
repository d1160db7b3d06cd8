// The length-prefixed UTF-16 strings that cross the library's interface on Linux: blocks of
// the C allocator holding the byte length, the units and a zero unit.
#include <cstdlib>
#include <cstring>

#include "platform/crypto/Crypto.h"
#include "rijndael/Rijndael.h"

namespace {

constexpr size_t kPrefixBytes = sizeof(uint32_t);

unsigned char* BlockOf(const RijndaelUnit* text) {
    return reinterpret_cast<unsigned char*>(const_cast<RijndaelUnit*>(text)) - kPrefixBytes;
}

} // namespace

extern "C" RijndaelString RijndaelStringAlloc(const RijndaelUnit* units, uint32_t length) {
    if (length > (UINT32_MAX - kPrefixBytes - 2) / 2 || (units == nullptr && length != 0))
        return nullptr;
    const uint32_t bytes = length * 2;
    auto* block = static_cast<unsigned char*>(std::malloc(kPrefixBytes + bytes + 2));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &bytes, kPrefixBytes);
    auto* text = reinterpret_cast<RijndaelUnit*>(block + kPrefixBytes);
    if (length != 0)
        std::memcpy(text, units, bytes);
    text[length] = 0;
    return text;
}

extern "C" void RijndaelStringFree(RijndaelString text) {
    if (text == nullptr)
        return;
    // The text may be a password: it is wiped before the memory goes back.
    kolve::crypto::SecureWipe(text, RijndaelStringLength(text) * 2);
    std::free(BlockOf(text));
}

extern "C" uint32_t RijndaelStringLength(const RijndaelUnit* text) {
    if (text == nullptr)
        return 0;
    uint32_t bytes = 0;
    std::memcpy(&bytes, BlockOf(text), kPrefixBytes);
    return bytes / 2;
}
