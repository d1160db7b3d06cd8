// Fuzz target: librijndael's Decrypt on arbitrary texts (each input byte one UTF-16 unit, so
// the Base64 seeds mutate as text). Decrypt may only refuse; and whatever the input, Encrypt
// followed by Decrypt must give it back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rijndael/RijndaelClient.h"
#include "tests/fuzz/Require.h"

namespace {

const std::u16string kKey = u"Fuzz-key-12!";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text(data, data + size);
    try {
        const std::u16string plain = kolve::Decrypt(text, kKey);
        // Only a text Encrypt made gets here (the seeds); it must start like one.
        Require(text.starts_with(u"v1:"));
        Require(kolve::Decrypt(kolve::Encrypt(plain, kKey), kKey) == plain);
    } catch (const kolve::RijndaelError&) {
        // Refusing a text is the expected outcome for nearly every input.
    }
    Require(kolve::Decrypt(kolve::Encrypt(text, kKey), kKey) == text);
    return 0;
}
