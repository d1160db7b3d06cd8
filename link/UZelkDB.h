// The data module ZelkDB: a non-visual container whose only behaviour is the lifetime of
// PayloadCipher, the one process-wide TWoEncryption, and EncryptPayload, its only user.
#pragma once

#include <memory>
#include <string>

#include "link/LinkConstants.h"
#include "link/WOEncryption.h"

namespace kolve {

class TZelkDB {
public:
    TZelkDB() { DataModuleCreate(); }
    ~TZelkDB() { DataModuleDestroy(); }
    TZelkDB(const TZelkDB&) = delete;
    TZelkDB& operator=(const TZelkDB&) = delete;

    void DataModuleCreate();
    void DataModuleDestroy();
};

// Exists from the creation of a TZelkDB to its destruction; null outside that time.
extern std::unique_ptr<TWoEncryption> PayloadCipher;

// The cipher text of a payload text: its ANSI bytes under the portal's key and vector, as
// Base64. Loads the key and vector of `constants` into PayloadCipher at every call. Throws
// ECipherError when no data module exists.
std::u16string EncryptPayload(const LinkConstants& constants, const std::u16string& text);

} // namespace kolve
