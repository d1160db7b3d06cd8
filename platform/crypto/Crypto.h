// The cryptography the system uses, behind one small interface: MD5, single AES blocks,
// AES-256-CBC, AES-256-GCM, HMAC-SHA256 with HKDF on top of it, the system's random source and
// a wipe of secret memory. Nettle serves it on Linux, CNG (bcrypt) on Windows.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

namespace kolve::crypto {

// A refused argument (a key, vector or nonce of the wrong size, data that is not whole
// blocks) or a failure of the library underneath. The message never holds key or data bytes.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using ByteView = std::span<const unsigned char>;
using WritableBytes = std::span<unsigned char>;

// The bytes of a byte string held in a std::string.
inline ByteView AsBytes(std::string_view bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

constexpr std::size_t kMd5Bytes = 16;
constexpr std::size_t kSha256Bytes = 32;
constexpr std::size_t kAesBlockBytes = 16;
constexpr std::size_t kAes256KeyBytes = 32;
constexpr std::size_t kGcmNonceBytes = 12;
constexpr std::size_t kGcmTagBytes = 16;

using AesBlock = std::span<const unsigned char, kAesBlockBytes>;
using WritableAesBlock = std::span<unsigned char, kAesBlockBytes>;

std::array<unsigned char, kMd5Bytes> Md5(ByteView data);

std::array<unsigned char, kSha256Bytes> HmacSha256(ByteView key, ByteView data);

// HKDF (RFC 5869) with SHA-256: fills `out` (at most 255 * 32 bytes) with key material derived
// from the input key `key`, the `salt` and the context `info`.
void HkdfSha256(ByteView key, ByteView salt, ByteView info, WritableBytes out);

// Fills `out` from the operating system's cryptographic random generator.
void RandomBytes(WritableBytes out);

// Overwrites `size` bytes at `data` with zeros in a way the compiler does not drop.
void SecureWipe(void* data, std::size_t size);

// Wipes a contiguous container (std::string, std::u16string, std::vector, std::array) of key
// material or plain text at the end of the scope, on every path out.
template <typename Container> class ScopedWipe {
public:
    explicit ScopedWipe(Container& secret) : secret_(secret) {}
    ~ScopedWipe() { SecureWipe(secret_.data(), secret_.size() * sizeof(*secret_.data())); }
    ScopedWipe(const ScopedWipe&) = delete;
    ScopedWipe& operator=(const ScopedWipe&) = delete;

private:
    Container& secret_;
};

// AES (FIPS-197) on single 16-byte blocks under a raw key of 16, 24 or 32 bytes (AES-128,
// -192, -256). Made for one use: its key schedule is overwritten when it is destroyed.
class AesBlockCipher {
public:
    explicit AesBlockCipher(ByteView key);
    ~AesBlockCipher();
    AesBlockCipher(const AesBlockCipher&) = delete;
    AesBlockCipher& operator=(const AesBlockCipher&) = delete;

    void EncryptBlock(AesBlock in, WritableAesBlock out) const;
    void DecryptBlock(AesBlock in, WritableAesBlock out) const;

private:
    struct Schedule;
    std::unique_ptr<Schedule> schedule_;
};

// AES-256 in CBC mode over whole blocks, without any fill: `plain` is a multiple of 16 bytes
// and `cipher` as long as it; `key` is 32 bytes, `iv` 16.
void Aes256CbcEncrypt(ByteView key, ByteView iv, ByteView plain, WritableBytes cipher);

// AES-256-GCM with a 12-byte nonce and a 16-byte tag. Seal writes `plain.size()` bytes to
// `cipher` and the tag to `tag`, authenticating `aad` along with the data.
void Aes256GcmSeal(ByteView key, ByteView nonce, ByteView aad, ByteView plain, WritableBytes cipher,
                   WritableBytes tag);

// Checks the tag over `aad` and `cipher` and writes the plain data to `plain` (as long as
// `cipher`). False when the tag does not match, with `plain` zeroed.
[[nodiscard]] bool Aes256GcmOpen(ByteView key, ByteView nonce, ByteView aad, ByteView cipher,
                                 ByteView tag, WritableBytes plain);

} // namespace kolve::crypto
