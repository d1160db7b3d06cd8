// The cryptography seam on Windows, on CNG (bcrypt.dll). Algorithm providers are opened per
// use and closed with it; key objects live in memory of our own so that they can be wiped.
// bcrypt.dll is loaded from the system folder at the first use: a program that has not yet
// hashed or encrypted anything (the launcher until sign-in) has not loaded it.
#include "platform/windows/Windows.h"

#include "platform/crypto/Crypto.h"

#include <algorithm>
#include <bcrypt.h>
#include <climits>
#include <cwchar>
#include <vector>

namespace kolve::crypto {
namespace {

// What BCryptDecrypt returns for a GCM tag that does not match (STATUS_AUTH_TAG_MISMATCH of
// ntstatus.h, which the mingw-w64 headers do not define).
constexpr NTSTATUS kAuthTagMismatch = static_cast<NTSTATUS>(0xC000A002L);

// The CNG functions used here, taken from bcrypt.dll.
struct CngFunctions {
    decltype(&::BCryptOpenAlgorithmProvider) OpenAlgorithmProvider;
    decltype(&::BCryptCloseAlgorithmProvider) CloseAlgorithmProvider;
    decltype(&::BCryptSetProperty) SetProperty;
    decltype(&::BCryptGetProperty) GetProperty;
    decltype(&::BCryptGenerateSymmetricKey) GenerateSymmetricKey;
    decltype(&::BCryptDestroyKey) DestroyKey;
    decltype(&::BCryptHash) Hash;
    decltype(&::BCryptGenRandom) GenRandom;
    decltype(&::BCryptEncrypt) Encrypt;
    decltype(&::BCryptDecrypt) Decrypt;
};

template <typename Function> void Take(HMODULE library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    if (!function)
        throw CryptoError(
            "Şifreleme yapılamıyor: Windows'un bcrypt.dll kitaplığında gereken bir işlev yok");
}

CngFunctions LoadCng() {
    // From the system folder only: a bcrypt.dll beside the program is never taken.
    const HMODULE library = LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library)
        throw CryptoError("Şifreleme yapılamıyor: Windows'un bcrypt.dll kitaplığı yüklenemedi");
    CngFunctions functions{};
    Take(library, "BCryptOpenAlgorithmProvider", functions.OpenAlgorithmProvider);
    Take(library, "BCryptCloseAlgorithmProvider", functions.CloseAlgorithmProvider);
    Take(library, "BCryptSetProperty", functions.SetProperty);
    Take(library, "BCryptGetProperty", functions.GetProperty);
    Take(library, "BCryptGenerateSymmetricKey", functions.GenerateSymmetricKey);
    Take(library, "BCryptDestroyKey", functions.DestroyKey);
    Take(library, "BCryptHash", functions.Hash);
    Take(library, "BCryptGenRandom", functions.GenRandom);
    Take(library, "BCryptEncrypt", functions.Encrypt);
    Take(library, "BCryptDecrypt", functions.Decrypt);
    return functions;
}

// Loaded once, at the first use; a failed load is tried again at the next.
const CngFunctions& Cng() {
    static const CngFunctions functions = LoadCng();
    return functions;
}

void Check(NTSTATUS status, const char* message) {
    if (!BCRYPT_SUCCESS(status))
        throw CryptoError(message);
}

ULONG Length(std::size_t size) {
    if (size > ULONG_MAX)
        throw CryptoError("Şifreleme: veri çok uzun");
    return static_cast<ULONG>(size);
}

// CNG takes its inputs through non-const pointers but only reads them (a tag to be written
// goes through here as well). An empty buffer is given as a valid address all the same.
PUCHAR In(ByteView bytes) {
    static UCHAR nothing = 0;
    return bytes.empty() ? &nothing : const_cast<PUCHAR>(bytes.data());
}

PUCHAR Out(WritableBytes bytes) {
    static UCHAR nothing = 0;
    return bytes.empty() ? &nothing : bytes.data();
}

void RequireSize(ByteView bytes, std::size_t size, const char* message) {
    if (bytes.size() != size)
        throw CryptoError(message);
}

class Provider {
public:
    explicit Provider(LPCWSTR algorithm, ULONG flags = 0) {
        Check(Cng().OpenAlgorithmProvider(&handle_, algorithm, nullptr, flags),
              "Şifreleme: Windows'un şifreleme algoritması açılamadı");
    }
    ~Provider() { Cng().CloseAlgorithmProvider(handle_, 0); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;
    BCRYPT_ALG_HANDLE Get() const { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// An AES key in one chaining mode. CNG builds the key schedule in the object buffer given to
// it, which is wiped once the key is destroyed.
class AesKey {
public:
    AesKey(ByteView key, const wchar_t* chainingMode) : provider_(BCRYPT_AES_ALGORITHM) {
        if (key.size() != 16 && key.size() != 24 && key.size() != 32)
            throw CryptoError("AES: anahtar 16, 24 ya da 32 bayt olmalı");
        const auto modeBytes = Length((std::wcslen(chainingMode) + 1) * sizeof(wchar_t));
        Check(Cng().SetProperty(provider_.Get(), BCRYPT_CHAINING_MODE,
                                reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(chainingMode)),
                                modeBytes, 0),
              "AES: zincirleme kipi seçilemedi");
        DWORD objectBytes = 0;
        ULONG written = 0;
        Check(Cng().GetProperty(provider_.Get(), BCRYPT_OBJECT_LENGTH,
                                reinterpret_cast<PUCHAR>(&objectBytes), sizeof objectBytes,
                                &written, 0),
              "AES: anahtar nesnesinin boyu alınamadı");
        object_.resize(objectBytes);
        Check(Cng().GenerateSymmetricKey(provider_.Get(), &handle_, object_.data(),
                                         Length(object_.size()), In(key), Length(key.size()), 0),
              "AES: şifreleyici hazırlanamadı");
    }
    ~AesKey() {
        Cng().DestroyKey(handle_);
        SecureWipe(object_.data(), object_.size());
    }
    AesKey(const AesKey&) = delete;
    AesKey& operator=(const AesKey&) = delete;
    BCRYPT_KEY_HANDLE Get() const { return handle_; }

private:
    Provider provider_;
    std::vector<UCHAR> object_;
    BCRYPT_KEY_HANDLE handle_ = nullptr;
};

// The GCM parameters of one call; CNG writes the tag when it seals and reads it when it opens.
BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO GcmInfo(ByteView key, ByteView nonce, ByteView aad,
                                              ByteView tag, std::size_t dataSize,
                                              std::size_t outSize) {
    RequireSize(key, kAes256KeyBytes, "AES-GCM: anahtar 32 bayt olmalı");
    RequireSize(nonce, kGcmNonceBytes, "AES-GCM: tek kullanımlık değer 12 bayt olmalı");
    RequireSize(tag, kGcmTagBytes, "AES-GCM: doğrulama etiketi 16 bayt olmalı");
    if (outSize != dataSize)
        throw CryptoError("AES-GCM: çıktı, girdi kadar uzun olmalı");
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
    BCRYPT_INIT_AUTH_MODE_INFO(info);
    info.pbNonce = In(nonce);
    info.cbNonce = Length(nonce.size());
    info.pbAuthData = aad.empty() ? nullptr : In(aad);
    info.cbAuthData = Length(aad.size());
    info.pbTag = In(tag);
    info.cbTag = Length(tag.size());
    return info;
}

// HMAC fills its key with zeros to the block size, so one zero byte is the same key as none:
// an empty key goes to CNG as that byte, without relying on CNG taking a key of no bytes.
ByteView HmacKey(ByteView key) {
    static const UCHAR zero = 0;
    return key.empty() ? ByteView(&zero, 1) : key;
}

} // namespace

std::array<unsigned char, kMd5Bytes> Md5(ByteView data) {
    const Provider md5(BCRYPT_MD5_ALGORITHM);
    std::array<unsigned char, kMd5Bytes> digest{};
    Check(Cng().Hash(md5.Get(), nullptr, 0, In(data), Length(data.size()), digest.data(),
                     Length(digest.size())),
          "MD5: özet hesaplanamadı");
    return digest;
}

std::array<unsigned char, kSha256Bytes> HmacSha256(ByteView key, ByteView data) {
    const Provider hmac(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    const ByteView secret = HmacKey(key);
    std::array<unsigned char, kSha256Bytes> mac{};
    Check(Cng().Hash(hmac.Get(), In(secret), Length(secret.size()), In(data), Length(data.size()),
                     mac.data(), Length(mac.size())),
          "HMAC-SHA256: özet hesaplanamadı");
    return mac;
}

void RandomBytes(WritableBytes out) {
    Check(Cng().GenRandom(nullptr, Out(out), Length(out.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG),
          "Rastgele sayı üretilemedi");
}

void SecureWipe(void* data, std::size_t size) {
    SecureZeroMemory(data, size);
}

struct AesBlockCipher::Schedule {
    explicit Schedule(ByteView key) : key(key, BCRYPT_CHAIN_MODE_ECB) {}
    AesKey key;
};

AesBlockCipher::AesBlockCipher(ByteView key) : schedule_(std::make_unique<Schedule>(key)) {}

AesBlockCipher::~AesBlockCipher() = default;

void AesBlockCipher::EncryptBlock(AesBlock in, WritableAesBlock out) const {
    ULONG written = 0;
    Check(Cng().Encrypt(schedule_->key.Get(), In(in), Length(in.size()), nullptr, nullptr, 0,
                        out.data(), Length(out.size()), &written, 0),
          "AES: şifreleme yapılamadı");
}

void AesBlockCipher::DecryptBlock(AesBlock in, WritableAesBlock out) const {
    ULONG written = 0;
    Check(Cng().Decrypt(schedule_->key.Get(), In(in), Length(in.size()), nullptr, nullptr, 0,
                        out.data(), Length(out.size()), &written, 0),
          "AES: şifreleme yapılamadı");
}

void Aes256CbcEncrypt(ByteView key, ByteView iv, ByteView plain, WritableBytes cipher) {
    RequireSize(key, kAes256KeyBytes, "AES-CBC: anahtar 32 bayt olmalı");
    RequireSize(iv, kAesBlockBytes, "AES-CBC: başlangıç vektörü 16 bayt olmalı");
    if (plain.size() % kAesBlockBytes != 0 || cipher.size() != plain.size())
        throw CryptoError("AES-CBC: veri tam bloklardan oluşmalı");
    const AesKey aes(key, BCRYPT_CHAIN_MODE_CBC);
    // CNG leaves the last chaining value in the vector it is given: it gets a copy.
    std::array<UCHAR, kAesBlockBytes> chain{};
    std::copy(iv.begin(), iv.end(), chain.begin());
    ULONG written = 0;
    Check(Cng().Encrypt(aes.Get(), In(plain), Length(plain.size()), nullptr, chain.data(),
                        Length(chain.size()), Out(cipher), Length(cipher.size()), &written, 0),
          "AES-CBC: şifreleme yapılamadı");
}

void Aes256GcmSeal(ByteView key, ByteView nonce, ByteView aad, ByteView plain, WritableBytes cipher,
                   WritableBytes tag) {
    auto info = GcmInfo(key, nonce, aad, tag, plain.size(), cipher.size());
    const AesKey aes(key, BCRYPT_CHAIN_MODE_GCM);
    ULONG written = 0;
    Check(Cng().Encrypt(aes.Get(), In(plain), Length(plain.size()), &info, nullptr, 0, Out(cipher),
                        Length(cipher.size()), &written, 0),
          "AES-GCM: şifreleme yapılamadı");
}

bool Aes256GcmOpen(ByteView key, ByteView nonce, ByteView aad, ByteView cipher, ByteView tag,
                   WritableBytes plain) {
    auto info = GcmInfo(key, nonce, aad, tag, cipher.size(), plain.size());
    const AesKey aes(key, BCRYPT_CHAIN_MODE_GCM);
    ULONG written = 0;
    const NTSTATUS status =
        Cng().Decrypt(aes.Get(), In(cipher), Length(cipher.size()), &info, nullptr, 0, Out(plain),
                      Length(plain.size()), &written, 0);
    if (status == kAuthTagMismatch) {
        SecureWipe(plain.data(), plain.size());
        return false;
    }
    Check(status, "AES-GCM: şifreleme yapılamadı");
    return true;
}

} // namespace kolve::crypto
