// Independent cryptographic references for the link tests, built straight on OpenSSL's
// one-shot interfaces rather than on the code under test, and the hex reader of known answers.
// The Windows build has no OpenSSL: there the tests check known answers only.
#pragma once

#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <openssl/evp.h>
#endif

namespace kolve::test {

#ifndef _WIN32

inline std::string OracleCipher(const EVP_CIPHER* cipher, bool encrypt, const std::string& key,
                                const std::string& iv, const std::string& data, bool pad) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string out(data.size() + 32, '\0');
    int n = 0, m = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const bool ok =
        EVP_CipherInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) &&
        EVP_CIPHER_CTX_set_padding(ctx, pad ? 1 : 0) &&
        EVP_CipherUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) &&
        EVP_CipherFinal_ex(ctx, o + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("oracle cipher failed");
    out.resize(static_cast<size_t>(n + m));
    return out;
}

inline std::string OracleBase64Decode(const std::string& text) {
    std::string out(text.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0)
        throw std::runtime_error("oracle base64 failed");
    // EVP_DecodeBlock keeps the fill's zero bytes; drop one per "=".
    size_t fill = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        ++fill;
    out.resize(static_cast<size_t>(n) - fill);
    return out;
}

inline std::string OracleMd5Hex(const std::string& bytes) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_md5(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string s;
    for (unsigned int i = 0; i < n; ++i)
        s += hex[d[i] >> 4], s += hex[d[i] & 15];
    return s;
}

#endif

inline std::string HexToBytes(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

} // namespace kolve::test
