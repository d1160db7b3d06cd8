// Lifetime of PayloadCipher and the payload encryption.
#include "link/UZelkDB.h"

#include "link/LinkConstants.h"
#include "platform/codepage/AnsiCodePage.h"

namespace kolve {

// Shared by every call of EncryptPayload. The key, vector and data it was last given stay in it
// until the next call or its destruction.
std::unique_ptr<TWoEncryption> PayloadCipher;

void TZelkDB::DataModuleCreate() {
    // A second TZelkDB replaces this cipher, and destroying either one empties the pointer for
    // both.
    PayloadCipher = TWoEncryption::create();
    PayloadCipher->BlockSize = 32;
    PayloadCipher->IVLength = 16;
}

void TZelkDB::DataModuleDestroy() {
    PayloadCipher.reset();
}

std::u16string EncryptPayload(const LinkConstants& constants, const std::u16string& text) {
    if (!PayloadCipher)
        throw ECipherError("bağlantı şifreleyicisi (PayloadCipher) oluşturulmamış");
    PayloadCipher->AESKey = constants.PayloadKeyText;
    PayloadCipher->AESIVKey = constants.PayloadIVText;
    PayloadCipher->AESData = ActiveCodePage().ToAnsi(text);
    return PayloadCipher->AESEncrypt();
}

} // namespace kolve
