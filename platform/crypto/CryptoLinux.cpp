// The cryptography seam on Linux, on Nettle: the library under the system's TLS stack (GnuTLS),
// which WebKit's network layer maps into the launcher anyway, so that the cryptography adds no
// library of its own to the process. Random bytes come from the kernel (getrandom).
#include "platform/crypto/Crypto.h"

#include <cerrno>
#include <cstring>
#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/gcm.h>
#include <nettle/hmac.h>
#include <nettle/md5.h>
#include <nettle/memops.h>
#include <sys/random.h>

namespace kolve::crypto {
namespace {

// Throws `message` unless the view holds exactly `size` bytes, so a longer view is refused as well
// as a shorter one.
void RequireSize(ByteView bytes, std::size_t size, const char* message) {
    if (bytes.size() != size)
        throw CryptoError(message);
}

// A Nettle context, wiped (key schedule, chaining and hash state) on every path out.
template <typename Context> struct Wiped {
    // Value-initialized so the destructor always wipes defined bytes; it wipes only what the
    // context holds in place, and copying is deleted so no second copy of the secret state escapes
    // the wipe.
    Context context{};
    Wiped() = default;
    ~Wiped() { SecureWipe(&context, sizeof context); }
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;
};

// A GCM context under `key` at `nonce`, with `aad` authenticated, for data of `dataSize` bytes
// going to an output of `outSize`.
void StartGcm(gcm_aes256_ctx& gcm, ByteView key, ByteView nonce, ByteView aad, ByteView tag,
              std::size_t dataSize, std::size_t outSize) {
    // The sizes are checked before the key is scheduled, so a refused argument leaves no key
    // material in the context; the tag must be 16 bytes both for Seal, which writes it, and for
    // Open, which reads it.
    RequireSize(key, kAes256KeyBytes, "AES-GCM: anahtar 32 bayt olmalı");
    RequireSize(nonce, kGcmNonceBytes, "AES-GCM: tek kullanımlık değer 12 bayt olmalı");
    RequireSize(tag, kGcmTagBytes, "AES-GCM: doğrulama etiketi 16 bayt olmalı");
    // GCM gives one output byte for each data byte, so 40 bytes in need exactly 40 bytes out.
    if (outSize != dataSize)
        throw CryptoError("AES-GCM: çıktı, girdi kadar uzun olmalı");
    gcm_aes256_set_key(&gcm, key.data());
    gcm_aes256_set_iv(&gcm, nonce.size(), nonce.data());
    // The associated data goes in before any encrypt or decrypt call, the order Nettle's GCM needs
    // for it to be authenticated.
    gcm_aes256_update(&gcm, aad.size(), aad.data());
}

} // namespace

std::array<unsigned char, kMd5Bytes> Md5(ByteView data) {
    Wiped<md5_ctx> md5;
    md5_init(&md5.context);
    md5_update(&md5.context, data.size(), data.data());
    std::array<unsigned char, kMd5Bytes> digest{};
    md5_digest(&md5.context, digest.size(), digest.data());
    return digest;
}

std::array<unsigned char, kSha256Bytes> HmacSha256(ByteView key, ByteView data) {
    Wiped<hmac_sha256_ctx> hmac;
    hmac_sha256_set_key(&hmac.context, key.size(), key.data());
    hmac_sha256_update(&hmac.context, data.size(), data.data());
    std::array<unsigned char, kSha256Bytes> mac{};
    hmac_sha256_digest(&hmac.context, mac.size(), mac.data());
    return mac;
}

// getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop asks
// again for the rest: for 300 bytes, a call that gives 256 is followed by one for the other 44.
// EINTR is retried; any other error throws.
void RandomBytes(WritableBytes out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = getrandom(out.data() + done, out.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw CryptoError("Rastgele sayı üretilemedi");
        }
        done += static_cast<std::size_t>(got);
    }
}

void SecureWipe(void* data, std::size_t size) {
    if (size == 0)
        return; // an empty container may have no storage: explicit_bzero wants an address
    explicit_bzero(data, size);
}

// Holds separate encryption and decryption schedules, since AES decryption uses the inverted key;
// keyBytes chooses which union member is live.
struct AesBlockCipher::Schedule {
    std::size_t keyBytes = 0;
    union Key {
        aes128_ctx aes128;
        aes192_ctx aes192;
        aes256_ctx aes256;
    } encrypt{}, decrypt{};
};

// The decryption schedule is derived from the encryption one. A key of another size throws before
// anything is scheduled, so the freed schedule holds no key.
AesBlockCipher::AesBlockCipher(ByteView key) : schedule_(std::make_unique<Schedule>()) {
    Schedule& s = *schedule_;
    s.keyBytes = key.size();
    switch (key.size()) {
    case AES128_KEY_SIZE:
        aes128_set_encrypt_key(&s.encrypt.aes128, key.data());
        aes128_invert_key(&s.decrypt.aes128, &s.encrypt.aes128);
        break;
    case AES192_KEY_SIZE:
        aes192_set_encrypt_key(&s.encrypt.aes192, key.data());
        aes192_invert_key(&s.decrypt.aes192, &s.encrypt.aes192);
        break;
    case AES256_KEY_SIZE:
        aes256_set_encrypt_key(&s.encrypt.aes256, key.data());
        aes256_invert_key(&s.decrypt.aes256, &s.encrypt.aes256);
        break;
    default:
        throw CryptoError("AES: anahtar 16, 24 ya da 32 bayt olmalı");
    }
}

// Wipes the whole Schedule, both unions included, before unique_ptr frees it.
AesBlockCipher::~AesBlockCipher() {
    SecureWipe(schedule_.get(), sizeof *schedule_);
}

// The default case is AES-256: the constructor accepts only 16, 24 or 32 bytes, so keyBytes is
// never anything else. in.size() is always 16 here.
void AesBlockCipher::EncryptBlock(AesBlock in, WritableAesBlock out) const {
    Schedule& s = *schedule_;
    switch (s.keyBytes) {
    case AES128_KEY_SIZE:
        aes128_encrypt(&s.encrypt.aes128, in.size(), out.data(), in.data());
        break;
    case AES192_KEY_SIZE:
        aes192_encrypt(&s.encrypt.aes192, in.size(), out.data(), in.data());
        break;
    default:
        aes256_encrypt(&s.encrypt.aes256, in.size(), out.data(), in.data());
        break;
    }
}

void AesBlockCipher::DecryptBlock(AesBlock in, WritableAesBlock out) const {
    Schedule& s = *schedule_;
    switch (s.keyBytes) {
    case AES128_KEY_SIZE:
        aes128_decrypt(&s.decrypt.aes128, in.size(), out.data(), in.data());
        break;
    case AES192_KEY_SIZE:
        aes192_decrypt(&s.decrypt.aes192, in.size(), out.data(), in.data());
        break;
    default:
        aes256_decrypt(&s.decrypt.aes256, in.size(), out.data(), in.data());
        break;
    }
}

void Aes256CbcEncrypt(ByteView key, ByteView iv, ByteView plain, WritableBytes cipher) {
    RequireSize(key, kAes256KeyBytes, "AES-CBC: anahtar 32 bayt olmalı");
    RequireSize(iv, kAesBlockBytes, "AES-CBC: başlangıç vektörü 16 bayt olmalı");
    // Whole blocks only: 32 bytes of plain data give two blocks, 20 bytes are refused.
    if (plain.size() % kAesBlockBytes != 0 || cipher.size() != plain.size())
        throw CryptoError("AES-CBC: veri tam bloklardan oluşmalı");
    Wiped<aes256_ctx> aes;
    aes256_set_encrypt_key(&aes.context, key.data());
    // Nettle advances the vector in place: it chains from a copy.
    Wiped<std::array<unsigned char, kAesBlockBytes>> chain;
    std::memcpy(chain.context.data(), iv.data(), kAesBlockBytes);
    cbc_encrypt(&aes.context, reinterpret_cast<nettle_cipher_func*>(aes256_encrypt), AES_BLOCK_SIZE,
                chain.context.data(), plain.size(), cipher.data(), plain.data());
}

// StartGcm checks every size and feeds the associated data; the tag can only be taken once all
// data is encrypted.
void Aes256GcmSeal(ByteView key, ByteView nonce, ByteView aad, ByteView plain, WritableBytes cipher,
                   WritableBytes tag) {
    Wiped<gcm_aes256_ctx> gcm;
    StartGcm(gcm.context, key, nonce, aad, tag, plain.size(), cipher.size());
    gcm_aes256_encrypt(&gcm.context, plain.size(), cipher.data(), plain.data());
    gcm_aes256_digest(&gcm.context, tag.size(), tag.data());
}

bool Aes256GcmOpen(ByteView key, ByteView nonce, ByteView aad, ByteView cipher, ByteView tag,
                   WritableBytes plain) {
    Wiped<gcm_aes256_ctx> gcm;
    StartGcm(gcm.context, key, nonce, aad, tag, cipher.size(), plain.size());
    // Decryption writes plain text before the tag is known to match, which is why a mismatch wipes
    // `plain` below.
    gcm_aes256_decrypt(&gcm.context, cipher.size(), plain.data(), cipher.data());
    std::array<unsigned char, kGcmTagBytes> expected{};
    gcm_aes256_digest(&gcm.context, expected.size(), expected.data());
    // memeql_sec compares all 16 bytes without stopping at the first difference; on a mismatch the
    // caller gets false and zeros instead of unauthenticated data.
    if (!memeql_sec(expected.data(), tag.data(), expected.size())) {
        SecureWipe(plain.data(), plain.size());
        return false;
    }
    return true;
}

} // namespace kolve::crypto
