// AES-256-CBC with PKCS#7 fill and Base64, on OpenSSL's EVP interface.
#include "link/WOEncryption.h"

#include <algorithm>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/text/Trim.h"

namespace kolve {
namespace {

constexpr size_t kAesBlock = 16;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
// EVP_CIPHER_CTX_free clears the key schedule and chaining state, on every path out.
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

CipherContext NewContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        throw ECipherError("AES: cannot create a cipher context");
    return ctx;
}

// Single-block AES (ECB on one block, no fill), the primitive the decryption chains by hand.
class AesBlock {
public:
    AesBlock(const std::string& key, bool decrypt) : ctx_(NewContext()) {
        const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ecb()
                                   : key.size() == 24 ? EVP_aes_192_ecb()
                                                      : EVP_aes_256_ecb();
        if (EVP_CipherInit_ex(ctx_.get(), cipher, nullptr,
                              reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                              decrypt ? 0 : 1) != 1 ||
            EVP_CIPHER_CTX_set_padding(ctx_.get(), 0) != 1)
            throw ECipherError("AES: cannot initialise the cipher");
    }
    void Apply(const unsigned char* in, unsigned char* out) {
        int written = 0;
        if (EVP_CipherUpdate(ctx_.get(), out, &written, in, kAesBlock) != 1 ||
            written != static_cast<int>(kAesBlock))
            throw ECipherError("AES: block operation failed");
    }

private:
    CipherContext ctx_;
};

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::unique_ptr<TWoEncryption> TWoEncryption::create() {
    return std::make_unique<TWoEncryption>();
}

std::string Base64Encode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

std::string Base64Decode(const std::string& text) {
    for (const char c : text)
        if (c != '=' && Base64Value(c) < 0)
            throw ECipherError("AES: the data holds characters that are not Base64");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t group = 0; group + 4 <= text.size(); group += 4) {
        const char* g = text.data() + group;
        if (g[0] == '=' || g[1] == '=')
            throw ECipherError("AES: misplaced Base64 fill");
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
    const std::string key = ActiveCodePage().ToAnsi(AESKey);
    const std::string vector = ActiveCodePage().ToAnsi(AESIVKey);
    if (key.size() < 32)
        throw ECipherError("AES: the key must give at least 32 bytes");
    if (vector.size() < kAesBlock)
        throw ECipherError("AES: the vector must give at least 16 bytes");

    CipherContext ctx = NewContext();
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(vector.data())) != 1)
        throw ECipherError("AES: cannot initialise the cipher");
    // OpenSSL's block fill is PKCS#7: 1 to 16 bytes, each holding the fill length.
    std::string data(AESData.size() + kAesBlock, '\0');
    int written = 0;
    int tail = 0;
    auto* out = reinterpret_cast<unsigned char*>(data.data());
    if (EVP_EncryptUpdate(ctx.get(), out, &written,
                          reinterpret_cast<const unsigned char*>(AESData.data()),
                          static_cast<int>(AESData.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + written, &tail) != 1)
        throw ECipherError("AES: encryption failed");
    data.resize(static_cast<size_t>(written + tail));
    const std::string base64 = Base64Encode(data);
    return std::u16string(base64.begin(), base64.end());
}

std::string TWoEncryption::ZeroPadToMultiple(std::string bytes, int32_t m) {
    if (m < 1)
        throw ECipherError("AES: the padding length must be positive");
    const auto multiple = static_cast<size_t>(m);
    if (bytes.empty() || bytes.size() % multiple != 0)
        bytes.resize(multiple * (bytes.size() / multiple + 1), '\0');
    return bytes;
}

std::u16string TWoEncryption::AESDecrypt() const {
    std::string key = ZeroPadToMultiple(ActiveCodePage().ToAnsi(AESKey), BlockSize);
    const std::string vector = ZeroPadToMultiple(ActiveCodePage().ToAnsi(AESIVKey), IVLength);
    struct KeyWipe {
        std::string& key;
        ~KeyWipe() { OPENSSL_cleanse(key.data(), key.size()); }
    } wipe{key};
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        throw ECipherError("AES: the key must come to 16, 24 or 32 bytes");
    if (vector.size() < kAesBlock)
        throw ECipherError("AES: the vector must come to at least 16 bytes");

    std::string data = Base64Decode(AESData);
    AesBlock decrypt(key, true);
    unsigned char chain[kAesBlock];
    std::copy_n(reinterpret_cast<const unsigned char*>(vector.data()), kAesBlock, chain);
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    const size_t whole = data.size() / kAesBlock * kAesBlock;
    for (size_t at = 0; at < whole; at += kAesBlock) {
        unsigned char kept[kAesBlock];
        std::copy_n(bytes + at, kAesBlock, kept);
        decrypt.Apply(kept, bytes + at);
        for (size_t i = 0; i < kAesBlock; ++i)
            bytes[at + i] ^= chain[i];
        std::copy_n(kept, kAesBlock, chain);
    }
    if (whole < data.size()) {
        // A tail shorter than a block is XORed with the encryption of the chaining value.
        unsigned char stream[kAesBlock];
        AesBlock(key, false).Apply(chain, stream);
        for (size_t i = whole; i < data.size(); ++i)
            bytes[i] ^= stream[i - whole];
    }
    return Trim(ActiveCodePage().FromAnsi(data));
}

} // namespace kolve
