// Calls into librijndael with strings of its own type, owned here from allocation to free.
#include "rijndael/RijndaelClient.h"

#include <memory>

#include "rijndael/Rijndael.h"

namespace kolve {
namespace {

// Strings are released through the library, so each is wiped before it is freed.
struct StringFree {
    void operator()(RijndaelUnit* text) const { RijndaelStringFree(text); }
};
using OwnedString = std::unique_ptr<RijndaelUnit, StringFree>;

OwnedString Allocate(std::u16string_view text) {
    // Lengths above UINT32_MAX are refused before the cast would truncate them.
    if (text.size() > UINT32_MAX)
        throw RijndaelError("Rijndael: metin çok uzun");
    OwnedString owned(RijndaelStringAlloc(reinterpret_cast<const RijndaelUnit*>(text.data()),
                                          static_cast<uint32_t>(text.size())));
    if (!owned)
        throw RijndaelError("Rijndael: bellek yetmedi");
    return owned;
}

// The default case covers RIJNDAEL_CRYPTO_FAILURE and any unknown status; Call never passes
// RIJNDAEL_OK.
const char* Describe(RijndaelStatus status) {
    switch (status) {
    case RIJNDAEL_INVALID_ARGUMENT:
        return "Rijndael: anahtar boş ya da metin çok uzun";
    case RIJNDAEL_NOT_AUTHENTIC:
        return "Rijndael: metin bu anahtarla şifrelenmemiş ya da değiştirilmiş";
    case RIJNDAEL_OUT_OF_MEMORY:
        return "Rijndael: bellek yetmedi";
    default:
        return "Rijndael: şifreleme yapılamadı";
    }
}

template <typename Function>
std::u16string Call(Function function, std::u16string_view data, std::u16string_view key) {
    // If allocating the key throws, `dataText` is still freed by its owner.
    const OwnedString dataText = Allocate(data);
    const OwnedString keyText = Allocate(key);
    RijndaelString result = nullptr;
    // On failure, `result` stays null and nothing needs freeing.
    const RijndaelStatus status = function(dataText.get(), keyText.get(), &result);
    if (status != RIJNDAEL_OK)
        throw RijndaelError(Describe(status));
    // The result is owned at once, so it is wiped and freed once the units have been copied out.
    const OwnedString owned(result);
    return std::u16string(reinterpret_cast<const char16_t*>(owned.get()),
                          RijndaelStringLength(owned.get()));
}

} // namespace

std::u16string Encrypt(std::u16string_view data, std::u16string_view key) {
    return Call(::Encrypt, data, key);
}

std::u16string Decrypt(std::u16string_view data, std::u16string_view key) {
    return Call(::Decrypt, data, key);
}

} // namespace kolve
