// The cipher behind Encrypt and Decrypt: AES-256-GCM under a key derived from the key text.
//
// Key: HKDF-SHA256 (RFC 5869) over the key text's UTF-16LE bytes, with the salt
// "Kolve B2B remembered password" and the info "vqr.ini Password v1", 32 bytes long.
// Text: "v1:" followed by the Base64 (standard alphabet, "=" fill, no line breaks) of a fresh
// random 12-byte nonce, the ciphertext of the data's UTF-16LE bytes, and the 16-byte tag. The
// version tag "v1" is also authenticated data, so no part of the text can be changed unseen.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "rijndael/Rijndael.h"

namespace kolve::rijndael {

// A failure with the status the C interface returns for it.
struct CipherFailure {
    RijndaelStatus status;
};

class PasswordCipher {
public:
    // Derives the cipher key. Throws CipherFailure for an empty key text.
    explicit PasswordCipher(std::u16string_view keyText);
    ~PasswordCipher();
    PasswordCipher(const PasswordCipher&) = delete;
    PasswordCipher& operator=(const PasswordCipher&) = delete;

    // The text for `data`; throws CipherFailure.
    std::u16string Seal(std::u16string_view data) const;

    // The data of a text that Seal made under the same key; throws CipherFailure
    // (RIJNDAEL_NOT_AUTHENTIC for every other text).
    std::u16string Open(std::u16string_view text) const;

    // The longest data or text accepted, in UTF-16 units.
    static constexpr size_t kMaxUnits = 1 << 24;

private:
    std::array<unsigned char, 32> key_{};
};

} // namespace kolve::rijndael
