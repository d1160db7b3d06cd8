// Fuzz target: TWoEncryption::AESDecrypt on arbitrary data, with the padding lengths taken
// from the first two input bytes (any signed value). It may refuse; it must not crash. With
// the usual lengths, AESDecrypt of AESEncrypt gives back the trimmed text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/WOEncryption.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/text/Trim.h"
#include "tests/fuzz/Require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const auto cipher = kolve::TWoEncryption::create();
    cipher->AESKey = u"FuzzPayloadKey0123456789abcdefgh";
    cipher->AESIVKey = u"FuzzVector012345";
    cipher->BlockSize = static_cast<int8_t>(data[0]);
    cipher->IVLength = static_cast<int8_t>(data[1]);
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    cipher->AESData = rest;
    try {
        cipher->AESDecrypt();
    } catch (const kolve::ECipherError&) {
        // Refused: not Base64, or padding lengths that give no AES key size.
    }
    cipher->BlockSize = 32;
    cipher->IVLength = 16;
    cipher->AESData = rest;
    const std::u16string sealed = cipher->AESEncrypt();
    cipher->AESData = std::string(sealed.begin(), sealed.end());
    Require(cipher->AESDecrypt() == kolve::Trim(kolve::ActiveCodePage().FromAnsi(rest)));
    return 0;
}
