// TWoEncryption: AES-256-CBC over the ANSI bytes of a text, written as Base64. The portal
// decrypts the sign-in payload with the same key and vector, so the byte conversion, the
// PKCS#7 fill and the Base64 form are part of the contract with it.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/text/Base64.h"

namespace kolve {

// Raised for inputs beyond the cipher's limits (short key or vector, non-Base64 data) and
// for failures of the AES implementation.
class ECipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TWoEncryption {
public:
    // Properties: plain fields, read and written directly.
    std::u16string AESKey;   // its ANSI bytes are the key bytes
    std::u16string AESIVKey; // its ANSI bytes are the vector bytes
    std::string AESData;     // plain bytes for AESEncrypt, Base64 text for AESDecrypt
    int32_t BlockSize = 32;  // AESDecrypt only: the key is zero-extended to a multiple of it
    int32_t IVLength = 16;   // AESDecrypt only: the vector is zero-extended to a multiple of it

    // An object with empty texts, BlockSize 32 and IVLength 16.
    static std::unique_ptr<TWoEncryption> create();

    // Encrypts AESData under the first 32 key bytes and the first 16 vector bytes, with the
    // PKCS#7 fill, and returns the Base64 text. Needs at least 32 key and 16 vector bytes.
    std::u16string AESEncrypt() const;

    // Decodes AESData from Base64 and decrypts it under the zero-extended key (16, 24 or 32
    // bytes give AES-128, -192 or -256) and vector. The fill is not checked: the text is
    // returned with blanks and control characters at both ends removed, which takes it away.
    std::u16string AESDecrypt() const;

private:
    static std::string ZeroPadToMultiple(std::string bytes, int32_t m);
};

// The payload cipher's own Base64 decoding (its cipher text is written with Base64Encode):
// by groups of four characters; characters behind the last whole group are ignored. Throws
// ECipherError for a character outside the alphabet or a misplaced "=".
std::string Base64Decode(const std::string& text);

} // namespace kolve
