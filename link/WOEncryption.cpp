// AES-256-CBC with PKCS#7 fill and Base64 on the cryptography seam; the decryption chains
// single blocks by hand.
#include "link/WOEncryption.h"

#include <algorithm>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/crypto/Crypto.h"
#include "platform/text/Trim.h"

namespace kolve {
namespace {

constexpr size_t kAesBlock = crypto::kAesBlockBytes;

crypto::WritableBytes Writable(std::string& bytes) {
    return {reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()};
}

// Runs a step of the cipher, with a failure of the cryptography raised as ECipherError.
template <typename Step> void RaisingCipherErrors(Step step) {
    try {
        step();
    } catch (const crypto::CryptoError& error) {
        throw ECipherError(error.what());
    }
}

// CBC decryption over the whole length, chained by hand on single blocks: each whole block is
// decrypted and XORed with the chaining value, which then becomes the cipher block; a tail
// shorter than a block is XORed with the encryption of the chaining value.
void DecryptChained(const std::string& key, const std::string& vector, std::string& data) {
    const crypto::AesBlockCipher aes(crypto::AsBytes(key));
    unsigned char chain[kAesBlock];
    std::copy_n(reinterpret_cast<const unsigned char*>(vector.data()), kAesBlock, chain);
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    const size_t whole = data.size() / kAesBlock * kAesBlock;
    for (size_t at = 0; at < whole; at += kAesBlock) {
        unsigned char kept[kAesBlock];
        std::copy_n(bytes + at, kAesBlock, kept);
        aes.DecryptBlock(kept, crypto::WritableAesBlock(bytes + at, kAesBlock));
        for (size_t i = 0; i < kAesBlock; ++i)
            bytes[at + i] ^= chain[i];
        std::copy_n(kept, kAesBlock, chain);
    }
    if (whole < data.size()) {
        unsigned char stream[kAesBlock];
        aes.EncryptBlock(chain, stream);
        for (size_t i = whole; i < data.size(); ++i)
            bytes[i] ^= stream[i - whole];
        crypto::SecureWipe(stream, sizeof stream);
    }
}

} // namespace

std::unique_ptr<TWoEncryption> TWoEncryption::create() {
    return std::make_unique<TWoEncryption>();
}

std::string Base64Decode(const std::string& text) {
    for (const char c : text)
        if (c != '=' && Base64Value(c) < 0)
            throw ECipherError("AES: veride Base64 olmayan karakterler var");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t group = 0; group + 4 <= text.size(); group += 4) {
        const char* g = text.data() + group;
        if (g[0] == '=' || g[1] == '=')
            throw ECipherError("AES: Base64 dolgusu yanlış yerde");
        const int a = Base64Value(g[0]), b = Base64Value(g[1]);
        out += static_cast<char>((a << 2) | (b >> 4));
        if (g[2] == '=')
            continue; // one byte
        const int c = Base64Value(g[2]);
        out += static_cast<char>(((b & 0xF) << 4) | (c >> 2));
        if (g[3] == '=')
            continue; // two bytes
        out += static_cast<char>(((c & 0x3) << 6) | Base64Value(g[3]));
    }
    return out;
}

std::u16string TWoEncryption::AESEncrypt() const {
    std::string key = ActiveCodePage().ToAnsi(AESKey);
    const crypto::ScopedWipe wipeKey(key);
    std::string vector = ActiveCodePage().ToAnsi(AESIVKey);
    const crypto::ScopedWipe wipeVector(vector);
    if (key.size() < crypto::kAes256KeyBytes)
        throw ECipherError("AES: anahtar en az 32 bayt vermeli");
    if (vector.size() < kAesBlock)
        throw ECipherError("AES: başlangıç vektörü en az 16 bayt vermeli");

    // PKCS#7 fill: 1 to 16 bytes, each holding the fill length.
    const size_t fill = kAesBlock - AESData.size() % kAesBlock;
    std::string plain;
    const crypto::ScopedWipe wipePlain(plain);
    plain.reserve(AESData.size() + fill); // one buffer, so no unwiped copy is left behind
    plain.append(AESData).append(fill, static_cast<char>(fill));
    std::string cipher(plain.size(), '\0');
    RaisingCipherErrors([&] {
        crypto::Aes256CbcEncrypt(crypto::AsBytes(key).first(crypto::kAes256KeyBytes),
                                 crypto::AsBytes(vector).first(kAesBlock), crypto::AsBytes(plain),
                                 Writable(cipher));
    });
    const std::string base64 = Base64Encode(cipher);
    return std::u16string(base64.begin(), base64.end());
}

std::string TWoEncryption::ZeroPadToMultiple(std::string bytes, int32_t m) {
    if (m < 1)
        throw ECipherError("AES: dolgu uzunluğu pozitif olmalı");
    const auto multiple = static_cast<size_t>(m);
    if (bytes.empty() || bytes.size() % multiple != 0)
        bytes.resize(multiple * (bytes.size() / multiple + 1), '\0');
    return bytes;
}

std::u16string TWoEncryption::AESDecrypt() const {
    std::string key = ZeroPadToMultiple(ActiveCodePage().ToAnsi(AESKey), BlockSize);
    const crypto::ScopedWipe wipeKey(key);
    std::string vector = ZeroPadToMultiple(ActiveCodePage().ToAnsi(AESIVKey), IVLength);
    const crypto::ScopedWipe wipeVector(vector);
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        throw ECipherError("AES: anahtar 16, 24 ya da 32 bayt etmeli");
    if (vector.size() < kAesBlock)
        throw ECipherError("AES: başlangıç vektörü en az 16 bayt etmeli");

    std::string data = Base64Decode(AESData);
    const crypto::ScopedWipe wipeData(data);
    RaisingCipherErrors([&] { DecryptChained(key, vector, data); });
    return Trim(ActiveCodePage().FromAnsi(data));
}

} // namespace kolve
