// AES-256-GCM with an HKDF-derived key and a Base64 text form, on the cryptography seam.
#include "rijndael/PasswordCipher.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/text/Base64.h"

namespace kolve::rijndael {
namespace {

// Every text from Seal starts with this tag. Open rejects any text without it before decoding
// anything.
constexpr std::u16string_view kTag = u"v1:";
// This is bound into each tag as authenticated data. Open must pass the same bytes or no text
// authenticates.
constexpr std::string_view kAuthenticatedData = "v1";
// Salt and info fix the HKDF derivation. Changing either gives a different key_, and every stored
// text stops opening.
constexpr std::string_view kSalt = "Kolve B2B remembered password";
constexpr std::string_view kInfo = "vqr.ini Password v1";
constexpr size_t kNonceBytes = crypto::kGcmNonceBytes;
constexpr size_t kTagBytes = crypto::kGcmTagBytes;

[[noreturn]] void Throw(RijndaelStatus status) {
    throw CipherFailure{status};
}

// Runs a step on the cryptography seam, with its failure raised as RIJNDAEL_CRYPTO_FAILURE.
template <typename Step> auto RaisingCryptoFailure(Step step) {
    // Only CryptoError is translated here; a CipherFailure or std::bad_alloc thrown by the step
    // passes through.
    try {
        return step();
    } catch (const crypto::CryptoError&) {
        Throw(RIJNDAEL_CRYPTO_FAILURE);
    }
}

// Bytes that are wiped when they go, for plaintext and key material.
class SecretBytes {
public:
    // The vector starts zero-filled at `size` bytes. Copying is deleted so no unwiped duplicate of
    // the secret can appear.
    explicit SecretBytes(size_t size) : bytes_(size) {}
    ~SecretBytes() { crypto::SecureWipe(bytes_.data(), bytes_.size()); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    unsigned char* Data() { return bytes_.data(); }
    size_t Size() const { return bytes_.size(); }
    std::span<unsigned char> Span() { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

void ToUtf16LE(std::u16string_view text, SecretBytes& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        out.Data()[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
        out.Data()[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
}

// Strict Base64: only the text that Base64Encode gives for some bytes, so no two texts decode
// alike. Anything else, characters beyond ASCII too, is not a text of this cipher.
std::string Base64Decode(std::u16string_view text) {
    std::string ascii(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // Each unit above 0x7F is refused before narrowing, so no wide unit is truncated into a
        // valid-looking Base64 character.
        if (text[i] > 0x7F)
            Throw(RIJNDAEL_NOT_AUTHENTIC);
        ascii[i] = static_cast<char>(text[i]);
    }
    std::optional<std::string> bytes = Base64DecodeCanonical(ascii);
    if (!bytes)
        Throw(RIJNDAEL_NOT_AUTHENTIC);
    return std::move(*bytes);
}

} // namespace

PasswordCipher::PasswordCipher(std::u16string_view keyText) {
    // The kMaxUnits limit (1 << 24 units) keeps the doubled byte counts below and in Seal well
    // within size_t.
    if (keyText.empty() || keyText.size() > kMaxUnits)
        Throw(RIJNDAEL_INVALID_ARGUMENT);
    // The key text's UTF-16LE bytes are the HKDF input; for example, "ab" becomes 61 00 62 00.
    SecretBytes material(keyText.size() * 2);
    ToUtf16LE(keyText, material);
    RaisingCryptoFailure([&] {
        crypto::HkdfSha256(material.Span(), crypto::AsBytes(kSalt), crypto::AsBytes(kInfo), key_);
    });
}

PasswordCipher::~PasswordCipher() {
    crypto::SecureWipe(key_.data(), key_.size());
}

std::u16string PasswordCipher::Seal(std::u16string_view data) const {
    if (data.size() > kMaxUnits)
        Throw(RIJNDAEL_INVALID_ARGUMENT);
    SecretBytes plain(data.size() * 2);
    ToUtf16LE(data, plain);
    // The layout is nonce, then ciphertext, then tag; GCM ciphertext is as long as the plaintext.
    // For five units: 12 + 10 + 16 = 38 bytes, which is 52 Base64 characters and 55 units with the
    // tag.
    std::string sealed(kNonceBytes + plain.Size() + kTagBytes, '\0');
    const std::span<unsigned char> bytes(reinterpret_cast<unsigned char*>(sealed.data()),
                                         sealed.size());
    const auto nonce = bytes.first(kNonceBytes);
    RaisingCryptoFailure([&] {
        // A fresh random nonce fills the first 12 bytes on every call, so sealing the same data
        // twice gives different texts.
        crypto::RandomBytes(nonce);
        crypto::Aes256GcmSeal(key_, nonce, crypto::AsBytes(kAuthenticatedData), plain.Span(),
                              bytes.subspan(kNonceBytes, plain.Size()), bytes.last(kTagBytes));
    });
    const std::string base64 = Base64Encode(sealed);
    // Base64 output is ASCII, so widening each char to char16_t is exact.
    return std::u16string(kTag) + std::u16string(base64.begin(), base64.end());
}

std::u16string PasswordCipher::Open(std::u16string_view text) const {
    if (text.size() > kMaxUnits)
        Throw(RIJNDAEL_INVALID_ARGUMENT);
    if (!text.starts_with(kTag))
        Throw(RIJNDAEL_NOT_AUTHENTIC);
    const std::string sealed = Base64Decode(text.substr(kTag.size()));
    // A valid text has at least 28 bytes (nonce plus tag) and an even ciphertext length, since the
    // plaintext was UTF-16LE. Sealed empty data is exactly 28 bytes and opens to an empty string.
    if (sealed.size() < kNonceBytes + kTagBytes || (sealed.size() - kNonceBytes - kTagBytes) % 2)
        Throw(RIJNDAEL_NOT_AUTHENTIC);
    const crypto::ByteView bytes = crypto::AsBytes(sealed);
    const size_t cipherSize = sealed.size() - kNonceBytes - kTagBytes;
    SecretBytes plain(cipherSize);
    const bool authentic = RaisingCryptoFailure([&] {
        return crypto::Aes256GcmOpen(
            key_, bytes.first(kNonceBytes), crypto::AsBytes(kAuthenticatedData),
            bytes.subspan(kNonceBytes, cipherSize), bytes.last(kTagBytes), plain.Span());
    });
    // On failure, the throw destroys `plain`, which wipes whatever the open wrote there.
    if (!authentic)
        Throw(RIJNDAEL_NOT_AUTHENTIC);
    std::u16string data(cipherSize / 2, u'\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char16_t>(plain.Data()[2 * i] | plain.Data()[2 * i + 1] << 8);
    return data;
}

} // namespace kolve::rijndael
