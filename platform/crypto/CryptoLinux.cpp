// The cryptography seam on Linux, on OpenSSL's libcrypto (EVP interface).
#include "platform/crypto/Crypto.h"

#include <climits>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace kolve::crypto {
namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
// EVP_CIPHER_CTX_free clears the key schedule and chaining state, on every path out.
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

CipherContext NewContext(const EVP_CIPHER* cipher, ByteView key, const unsigned char* iv,
                         bool encrypt) {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv, encrypt ? 1 : 0) != 1)
        throw CryptoError("AES: cannot initialise the cipher");
    return ctx;
}

int Length(std::size_t size) {
    if (size > INT_MAX)
        throw CryptoError("AES: the data is too long");
    return static_cast<int>(size);
}

// Runs `in` through the context into `out`, which has room for exactly `in.size()` bytes.
void Update(EVP_CIPHER_CTX* ctx, ByteView in, unsigned char* out) {
    if (in.empty())
        return; // for GCM, an update without output would count as authenticated data
    int written = 0;
    if (EVP_CipherUpdate(ctx, out, &written, in.data(), Length(in.size())) != 1 ||
        written != static_cast<int>(in.size()))
        throw CryptoError("AES: the cipher failed");
}

void RequireSize(ByteView bytes, std::size_t size, const char* message) {
    if (bytes.size() != size)
        throw CryptoError(message);
}

CipherContext NewGcmContext(ByteView key, ByteView nonce, ByteView aad, ByteView tag,
                            std::size_t dataSize, std::size_t outSize, bool encrypt) {
    RequireSize(key, kAes256KeyBytes, "AES-GCM: the key must be 32 bytes");
    RequireSize(nonce, kGcmNonceBytes, "AES-GCM: the nonce must be 12 bytes");
    RequireSize(tag, kGcmTagBytes, "AES-GCM: the tag must be 16 bytes");
    if (outSize != dataSize)
        throw CryptoError("AES-GCM: the output must be as long as the input");
    CipherContext ctx = NewContext(EVP_aes_256_gcm(), key, nonce.data(), encrypt);
    int ignored = 0;
    if (!aad.empty() &&
        EVP_CipherUpdate(ctx.get(), nullptr, &ignored, aad.data(), Length(aad.size())) != 1)
        throw CryptoError("AES-GCM: the cipher failed");
    return ctx;
}

} // namespace

std::array<unsigned char, kMd5Bytes> Md5(ByteView data) {
    std::array<unsigned char, kMd5Bytes> digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size())
        throw CryptoError("MD5: the digest failed");
    return digest;
}

std::array<unsigned char, kSha256Bytes> HmacSha256(ByteView key, ByteView data) {
    // HMAC() takes a null key as "no key given"; an empty key must still be a key.
    static const unsigned char kNoBytes = 0;
    std::array<unsigned char, kSha256Bytes> mac{};
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.empty() ? &kNoBytes : key.data(), Length(key.size()), data.data(),
             data.size(), mac.data(), &length) == nullptr ||
        length != mac.size())
        throw CryptoError("HMAC-SHA256: the digest failed");
    return mac;
}

void RandomBytes(WritableBytes out) {
    if (RAND_bytes(out.data(), Length(out.size())) != 1)
        throw CryptoError("Random: the generator failed");
}

void SecureWipe(void* data, std::size_t size) {
    OPENSSL_cleanse(data, size);
}

struct AesBlockCipher::Schedule {
    CipherContext encrypt;
    CipherContext decrypt;
};

AesBlockCipher::AesBlockCipher(ByteView key) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ecb()
                               : key.size() == 24 ? EVP_aes_192_ecb()
                               : key.size() == 32 ? EVP_aes_256_ecb()
                                                  : nullptr;
    if (cipher == nullptr)
        throw CryptoError("AES: the key must be 16, 24 or 32 bytes");
    schedule_ = std::make_unique<Schedule>();
    schedule_->encrypt = NewContext(cipher, key, nullptr, true);
    schedule_->decrypt = NewContext(cipher, key, nullptr, false);
    if (EVP_CIPHER_CTX_set_padding(schedule_->encrypt.get(), 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(schedule_->decrypt.get(), 0) != 1)
        throw CryptoError("AES: cannot initialise the cipher");
}

AesBlockCipher::~AesBlockCipher() = default;

void AesBlockCipher::EncryptBlock(AesBlock in, WritableAesBlock out) const {
    Update(schedule_->encrypt.get(), in, out.data());
}

void AesBlockCipher::DecryptBlock(AesBlock in, WritableAesBlock out) const {
    Update(schedule_->decrypt.get(), in, out.data());
}

void Aes256CbcEncrypt(ByteView key, ByteView iv, ByteView plain, WritableBytes cipher) {
    RequireSize(key, kAes256KeyBytes, "AES-CBC: the key must be 32 bytes");
    RequireSize(iv, kAesBlockBytes, "AES-CBC: the vector must be 16 bytes");
    if (plain.size() % kAesBlockBytes != 0 || cipher.size() != plain.size())
        throw CryptoError("AES-CBC: the data must be whole blocks");
    const CipherContext ctx = NewContext(EVP_aes_256_cbc(), key, iv.data(), true);
    if (EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        throw CryptoError("AES-CBC: cannot initialise the cipher");
    Update(ctx.get(), plain, cipher.data());
}

void Aes256GcmSeal(ByteView key, ByteView nonce, ByteView aad, ByteView plain, WritableBytes cipher,
                   WritableBytes tag) {
    const CipherContext ctx =
        NewGcmContext(key, nonce, aad, tag, plain.size(), cipher.size(), true);
    Update(ctx.get(), plain, cipher.data());
    unsigned char none[kAesBlockBytes]; // GCM writes nothing at the end
    int last = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), none, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kGcmTagBytes, tag.data()) != 1)
        throw CryptoError("AES-GCM: the cipher failed");
}

bool Aes256GcmOpen(ByteView key, ByteView nonce, ByteView aad, ByteView cipher, ByteView tag,
                   WritableBytes plain) {
    const CipherContext ctx =
        NewGcmContext(key, nonce, aad, tag, cipher.size(), plain.size(), false);
    Update(ctx.get(), cipher, plain.data());
    // OpenSSL takes the expected tag through a non-const pointer but only reads it.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kGcmTagBytes,
                            const_cast<unsigned char*>(tag.data())) != 1)
        throw CryptoError("AES-GCM: the cipher failed");
    unsigned char none[kAesBlockBytes]; // GCM writes nothing at the end
    int last = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), none, &last) != 1) {
        SecureWipe(plain.data(), plain.size());
        return false;
    }
    return true;
}

} // namespace kolve::crypto
