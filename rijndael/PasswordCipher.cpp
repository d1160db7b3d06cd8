// AES-256-GCM with an HKDF-derived key and a Base64 text form, on OpenSSL.
#include "rijndael/PasswordCipher.h"

#include <memory>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <vector>

namespace kolve::rijndael {
namespace {

constexpr std::u16string_view kTag = u"v1:";
constexpr std::string_view kAuthenticatedData = "v1";
constexpr std::string_view kSalt = "Kolve B2B remembered password";
constexpr std::string_view kInfo = "vqr.ini Password v1";
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

[[noreturn]] void Throw(RijndaelStatus status) {
    throw CipherFailure{status};
}

// Bytes that are wiped when they go, for plaintext and key material.
class SecretBytes {
public:
    explicit SecretBytes(size_t size) : bytes_(size) {}
    ~SecretBytes() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    unsigned char* Data() { return bytes_.data(); }
    size_t Size() const { return bytes_.size(); }

private:
    std::vector<unsigned char> bytes_;
};

void ToUtf16LE(std::u16string_view text, SecretBytes& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        out.Data()[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
        out.Data()[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
    void operator()(EVP_KDF_CTX* ctx) const { EVP_KDF_CTX_free(ctx); }
    void operator()(EVP_KDF* kdf) const { EVP_KDF_free(kdf); }
};

std::unique_ptr<EVP_CIPHER_CTX, ContextFree> NewCipher(const unsigned char* key,
                                                       const unsigned char* nonce, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> ctx(EVP_CIPHER_CTX_new());
    int ignored = 0;
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce, encrypt) != 1 ||
        EVP_CipherUpdate(ctx.get(), nullptr, &ignored,
                         reinterpret_cast<const unsigned char*>(kAuthenticatedData.data()),
                         static_cast<int>(kAuthenticatedData.size())) != 1)
        Throw(RIJNDAEL_CRYPTO_FAILURE);
    return ctx;
}

std::string Base64Encode(const unsigned char* bytes, size_t size) {
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes,
                                        static_cast<int>(size));
    text.resize(static_cast<size_t>(written));
    return text;
}

bool IsBase64Character(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'+' || c == u'/';
}

// Strict Base64: whole groups of four, "=" only as the last one or two characters, and the
// canonical form of the bytes it stands for (so no two texts decode alike).
std::string Base64Decode(std::u16string_view text) {
    size_t fill = 0;
    while (fill < 2 && fill < text.size() && text[text.size() - 1 - fill] == u'=')
        ++fill;
    if (text.size() % 4 != 0)
        Throw(RIJNDAEL_NOT_AUTHENTIC);
    std::string ascii(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        if (i < text.size() - fill && !IsBase64Character(text[i]))
            Throw(RIJNDAEL_NOT_AUTHENTIC);
        ascii[i] = static_cast<char>(text[i]);
    }
    std::string bytes(3 * (text.size() / 4), '\0');
    if (EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(ascii.data()),
                        static_cast<int>(ascii.size())) < 0)
        Throw(RIJNDAEL_NOT_AUTHENTIC);
    bytes.resize(bytes.size() - fill);
    if (Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != ascii)
        Throw(RIJNDAEL_NOT_AUTHENTIC);
    return bytes;
}

} // namespace

PasswordCipher::PasswordCipher(std::u16string_view keyText) {
    if (keyText.empty() || keyText.size() > kMaxUnits)
        Throw(RIJNDAEL_INVALID_ARGUMENT);
    SecretBytes material(keyText.size() * 2);
    ToUtf16LE(keyText, material);
    std::unique_ptr<EVP_KDF, ContextFree> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    std::unique_ptr<EVP_KDF_CTX, ContextFree> ctx(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, material.Data(), material.Size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(kSalt.data()),
                                          kSalt.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(kInfo.data()),
                                          kInfo.size()),
        OSSL_PARAM_construct_end()};
    if (!ctx || EVP_KDF_derive(ctx.get(), key_.data(), key_.size(), params) != 1)
        Throw(RIJNDAEL_CRYPTO_FAILURE);
}

PasswordCipher::~PasswordCipher() {
    OPENSSL_cleanse(key_.data(), key_.size());
}

std::u16string PasswordCipher::Seal(std::u16string_view data) const {
    if (data.size() > kMaxUnits)
        Throw(RIJNDAEL_INVALID_ARGUMENT);
    SecretBytes plain(data.size() * 2);
    ToUtf16LE(data, plain);
    std::vector<unsigned char> sealed(kNonceBytes + plain.Size() + kTagBytes);
    if (RAND_bytes(sealed.data(), kNonceBytes) != 1)
        Throw(RIJNDAEL_CRYPTO_FAILURE);
    const auto ctx = NewCipher(key_.data(), sealed.data(), true);
    unsigned char* cipher = sealed.data() + kNonceBytes;
    int written = 0;
    int last = 0;
    if (EVP_EncryptUpdate(ctx.get(), cipher, &written, plain.Data(),
                          static_cast<int>(plain.Size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), cipher + written, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, cipher + plain.Size()) != 1)
        Throw(RIJNDAEL_CRYPTO_FAILURE);
    const std::string base64 = Base64Encode(sealed.data(), sealed.size());
    return std::u16string(kTag) + std::u16string(base64.begin(), base64.end());
}

std::u16string PasswordCipher::Open(std::u16string_view text) const {
    if (text.size() > kMaxUnits)
        Throw(RIJNDAEL_INVALID_ARGUMENT);
    if (!text.starts_with(kTag))
        Throw(RIJNDAEL_NOT_AUTHENTIC);
    std::string sealed = Base64Decode(text.substr(kTag.size()));
    if (sealed.size() < kNonceBytes + kTagBytes || (sealed.size() - kNonceBytes - kTagBytes) % 2)
        Throw(RIJNDAEL_NOT_AUTHENTIC);
    auto* bytes = reinterpret_cast<unsigned char*>(sealed.data());
    const size_t cipherSize = sealed.size() - kNonceBytes - kTagBytes;
    const auto ctx = NewCipher(key_.data(), bytes, false);
    SecretBytes plain(cipherSize);
    int written = 0;
    int last = 0;
    if (EVP_DecryptUpdate(ctx.get(), plain.Data(), &written, bytes + kNonceBytes,
                          static_cast<int>(cipherSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes,
                            bytes + kNonceBytes + cipherSize) != 1)
        Throw(RIJNDAEL_CRYPTO_FAILURE);
    if (EVP_DecryptFinal_ex(ctx.get(), plain.Data() + written, &last) != 1)
        Throw(RIJNDAEL_NOT_AUTHENTIC);
    std::u16string data(cipherSize / 2, u'\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char16_t>(plain.Data()[2 * i] | plain.Data()[2 * i + 1] << 8);
    return data;
}

} // namespace kolve::rijndael
