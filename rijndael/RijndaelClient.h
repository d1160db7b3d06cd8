// The caller's side of librijndael: Encrypt and Decrypt on the system's UTF-16 texts, with a
// failure of the library raised as RijndaelError.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kolve {

// The library refused or failed; the message says why, never what the texts were.
class RijndaelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The library's Encrypt of `data` under `key`.
std::u16string Encrypt(std::u16string_view data, std::u16string_view key);

// The library's Decrypt of `data` under `key`.
std::u16string Decrypt(std::u16string_view data, std::u16string_view key);

} // namespace kolve
