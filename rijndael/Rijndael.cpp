// The exported Encrypt and Decrypt: C calls in, PasswordCipher inside, status codes out. No
// C++ exception crosses the library's boundary.
#include "rijndael/Rijndael.h"

#include <new>
#include <string>

#include "platform/crypto/Crypto.h"
#include "rijndael/PasswordCipher.h"

namespace {

using kolve::rijndael::CipherFailure;
using kolve::rijndael::PasswordCipher;

// A NULL text gives an empty view, because RijndaelStringLength returns 0 for it. An empty key is
// then refused by the PasswordCipher constructor.
std::u16string_view View(const RijndaelUnit* text) {
    return {reinterpret_cast<const char16_t*>(text), RijndaelStringLength(text)};
}

template <typename Operation>
RijndaelStatus Run(const RijndaelUnit* data, const RijndaelUnit* key, RijndaelString* result,
                   Operation operation) {
    // This check comes before any work, so no result is ever written through a NULL pointer.
    if (result == nullptr)
        return RIJNDAEL_INVALID_ARGUMENT;
    try {
        // The key is derived anew on every call and wiped when `cipher` goes out of scope.
        const PasswordCipher cipher(View(key));
        std::u16string out = operation(cipher, View(data));
        RijndaelString text = RijndaelStringAlloc(reinterpret_cast<const RijndaelUnit*>(out.data()),
                                                  static_cast<uint32_t>(out.size()));
        // The intermediate plaintext or text is wiped whether or not the allocation succeeded.
        kolve::crypto::SecureWipe(out.data(), out.size() * sizeof(char16_t));
        // On an allocation failure, *result is left untouched, as the header promises.
        if (text == nullptr)
            return RIJNDAEL_OUT_OF_MEMORY;
        *result = text;
        return RIJNDAEL_OK;
    } catch (const CipherFailure& failure) {
        return failure.status;
    } catch (const std::bad_alloc&) {
        return RIJNDAEL_OUT_OF_MEMORY;
    }
}

} // namespace

extern "C" RijndaelStatus Encrypt(const RijndaelUnit* data, const RijndaelUnit* key,
                                  RijndaelString* result) {
    return Run(data, key, result, [](const PasswordCipher& cipher, std::u16string_view text) {
        return cipher.Seal(text);
    });
}

extern "C" RijndaelStatus Decrypt(const RijndaelUnit* data, const RijndaelUnit* key,
                                  RijndaelString* result) {
    return Run(data, key, result, [](const PasswordCipher& cipher, std::u16string_view text) {
        return cipher.Open(text);
    });
}
