// The payload cipher: fill, Base64 form, known answers, decryption rules, the data module.
// The checks against the OpenSSL references run on Linux; the known answers everywhere.
#include <gtest/gtest.h>

#include "link/LinkConstants.h"
#include "link/UZelkDB.h"
#include "link/WOEncryption.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/text/Utf.h"
#include "tests/link/CryptoOracle.h"
#include "tests/support/EnglishWords.h"

namespace kolve {
namespace {

using namespace kolve::test;

const std::string kKey = "abcdefghijklmnopqrstuvwxyz012345";
const std::string kIv = "ABCDEFGHIJKLMNOP";

std::u16string Ascii(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}
std::string Narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

// A refusal of the cipher, told in Turkish: the sign-in's error box shows it.
template <typename Call> void ExpectRefusedInTurkish(Call call, const std::string& what) {
    test::ExpectRefusedInTurkish<ECipherError>(call, what);
}

class PayloadCipherTest : public ::testing::Test {
protected:
    void SetUp() override { SetActiveCodePage(1254); }
    void TearDown() override { SetActiveCodePage(1254); }

    static std::string Encrypt(const std::string& plain, const std::string& key = kKey,
                               const std::string& iv = kIv) {
        TWoEncryption c;
        c.AESKey = Ascii(key);
        c.AESIVKey = Ascii(iv);
        c.AESData = plain;
        return Narrow(c.AESEncrypt());
    }
};

TEST_F(PayloadCipherTest, MatchesKnownAnswersForEachFillLength) {
    // openssl enc -aes-256-cbc -K <hex of kKey> -iv <hex of kIv> -base64 -A over n bytes "p".
    struct Case {
        size_t plainBytes;
        const char* base64;
    };
    for (const Case& c : {
             Case{0, "sVPlKZ1xWGeIetGd6RbvHA=="},
             Case{15, "qShLK6dNZqg9zCES4TLtkw=="},
             Case{16, "irshDcO+VQQpISFfRNyOkeeefMXnmA8fPxfDzpOg3ss="},
             Case{47, "irshDcO+VQQpISFfRNyOkU1FMSBI4Lj3Y9t8afMEGnurdyWbhf8NyJUEmXoNpE5Z"},
             Case{48, "irshDcO+VQQpISFfRNyOkU1FMSBI4Lj3Y9t8afMEGnurN1WcWKvlVw12RhoGA/"
                      "I4A0NKNAT2OsoBFYMBarFeWQ=="},
         })
        EXPECT_EQ(Encrypt(std::string(c.plainBytes, 'p')), c.base64) << c.plainBytes;
}

#ifndef _WIN32
TEST_F(PayloadCipherTest, FillAndBase64LengthFollowTheBlockCount) {
    struct Case {
        size_t plainBytes, cipherBytes, base64Chars;
        const char* ending; // the "=" the Base64 text ends in
    };
    for (const Case& c : {Case{0, 16, 24, "=="}, Case{15, 16, 24, "=="}, Case{16, 32, 44, "="},
                          Case{47, 48, 64, ""}, Case{48, 64, 88, "=="}}) {
        const std::string plain(c.plainBytes, 'p');
        const std::string base64 = Encrypt(plain);
        EXPECT_EQ(base64.size(), c.base64Chars) << c.plainBytes;
        const size_t fill = base64.size() - base64.find_last_not_of('=') - 1;
        EXPECT_EQ(fill, std::string(c.ending).size()) << c.plainBytes;
        const std::string cipher = OracleBase64Decode(base64);
        ASSERT_EQ(cipher.size(), c.cipherBytes);
        // Decrypting without fill removal shows the PKCS#7 fill bytes themselves.
        const std::string raw = OracleCipher(EVP_aes_256_cbc(), false, kKey, kIv, cipher, false);
        const size_t n = c.cipherBytes - c.plainBytes;
        EXPECT_EQ(raw, plain + std::string(n, static_cast<char>(n))) << c.plainBytes;
    }
}
#endif

TEST_F(PayloadCipherTest, MatchesTheOpensslCommandLine) {
    // openssl enc -aes-256-cbc -K <hex of kKey> -iv <hex of kIv> -base64 -A <<< LoginWithClient_A
    EXPECT_EQ(Encrypt("LoginWithClient_A"), "AcT+YBrSZEi3dZeEXiTke3eslhZ/t9wFYAvgkc9qEPg=");
}

TEST_F(PayloadCipherTest, MatchesTheNistCbcVector) {
    // NIST SP 800-38A F.2.5 (CBC-AES256.Encrypt). Code page 437 defines all 256 bytes, so
    // the key and vector texts carry arbitrary bytes through the ANSI conversion.
    SetActiveCodePage(437);
    const AnsiCodePage& cp = ActiveCodePage();
    TWoEncryption c;
    c.AESKey =
        cp.FromAnsi(HexToBytes("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"));
    c.AESIVKey = cp.FromAnsi(HexToBytes("000102030405060708090a0b0c0d0e0f"));
    c.AESData = HexToBytes("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const std::string cipher = Base64Decode(Narrow(c.AESEncrypt()));
    EXPECT_EQ(cipher.substr(0, 32),
              HexToBytes("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"));
    EXPECT_EQ(cipher.size(), 48u); // a whole block of fill follows
}

TEST_F(PayloadCipherTest, UsesOnlyTheFirst32KeyAnd16VectorBytes) {
    EXPECT_EQ(Encrypt("same", kKey + "IGNORED", kIv + "ignored"), Encrypt("same"));
}

TEST_F(PayloadCipherTest, RejectsShortKeyOrVector) {
    ExpectRefusedInTurkish([] { Encrypt("x", kKey.substr(0, 31)); }, "short key");
    ExpectRefusedInTurkish([] { Encrypt("x", kKey, kIv.substr(0, 15)); }, "short vector");
}

TEST_F(PayloadCipherTest, EncryptChangesNoProperty) {
    TWoEncryption c;
    c.AESKey = Ascii(kKey);
    c.AESIVKey = Ascii(kIv);
    c.AESData = "data";
    c.AESEncrypt();
    EXPECT_EQ(c.AESData, "data");
    EXPECT_EQ(Narrow(c.AESKey), kKey);
    EXPECT_EQ(c.BlockSize, 32);
    EXPECT_EQ(c.IVLength, 16);
}

TEST_F(PayloadCipherTest, DecryptReversesEncryptAndTrimsBothEnds) {
    struct Case {
        std::string plain, expected;
    };
    for (const Case& c :
         {Case{"LoginWithClient_A_B", "LoginWithClient_A_B"}, Case{"  padded\t\r\n", "padded"},
          Case{"", ""}, Case{std::string(48, 'z'), std::string(48, 'z')},
          Case{"\xFE\xF0\xDD", "\u015F\u011F\u0130"}}) {
        TWoEncryption cipher;
        cipher.AESKey = Ascii(kKey);
        cipher.AESIVKey = Ascii(kIv);
        cipher.AESData = Encrypt(c.plain);
        EXPECT_EQ(Utf16ToUtf8(cipher.AESDecrypt()), c.expected) << c.plain;
    }
}

TEST_F(PayloadCipherTest, DecryptMatchesKnownAnswers) {
    // Cipher texts from openssl enc (-aes-256-cbc, -aes-128-cbc, -aes-192-cbc) with the PKCS#7
    // fill; the tail case is the whole-block text of sixteen "w" followed by "TAIL!" XORed with
    // the AES encryption of the last cipher block.
    struct Case {
        const char* name;
        std::string key;
        int32_t blockSize;
        const char* base64;
        std::string plain;
    };
    const Case cases[] = {
        {"empty key: 32 zero bytes", "", 32, "gC61YwAJTUubF06SkFbQiQ==", "secret text"},
        {"16 bytes stay 16: AES-128", "0123456789abcdef", 16, "3JI5seHnUu+OkHzvcuXF3A==", "aes128"},
        {"16 bytes extended to 24: AES-192", "0123456789abcdef", 24,
         "nvMShw9lh94RiuQNdha4Yw==", "aes192"},
        {"tail after whole blocks", kKey, 32,
         "6QPKnSmX/WypJFuf3JAENd9jhCn0u7elqQ8qeevxAM9ojVnAjg==",
         std::string(16, 'w') + std::string(16, '\x10') + "TAIL!"},
    };
    for (const Case& c : cases) {
        TWoEncryption cipher;
        cipher.AESKey = Ascii(c.key);
        cipher.AESIVKey = Ascii(kIv);
        cipher.BlockSize = c.blockSize;
        cipher.AESData = c.base64;
        EXPECT_EQ(Utf16ToUtf8(cipher.AESDecrypt()), c.plain) << c.name;
    }
}

#ifndef _WIN32
TEST_F(PayloadCipherTest, DecryptWithEmptyKeyUsesThirtyTwoZeroBytes) {
    const std::string zeros(32, '\0');
    const std::string cipher =
        OracleCipher(EVP_aes_256_cbc(), true, zeros, kIv, "secret text", true);
    TWoEncryption c;
    c.AESIVKey = Ascii(kIv);
    c.AESData = Base64Encode(cipher);
    EXPECT_EQ(Utf16ToUtf8(c.AESDecrypt()), "secret text");
}

TEST_F(PayloadCipherTest, DecryptPicksTheKeySizeByLength) {
    const std::string key16 = "0123456789abcdef";
    TWoEncryption c;
    c.AESKey = Ascii(key16);
    c.AESIVKey = Ascii(kIv);
    c.BlockSize = 16; // 16 key bytes stay 16: AES-128
    c.AESData = Base64Encode(OracleCipher(EVP_aes_128_cbc(), true, key16, kIv, "aes128", true));
    EXPECT_EQ(Utf16ToUtf8(c.AESDecrypt()), "aes128");

    c.BlockSize = 24; // 16 bytes extended to 24: AES-192 with zero bytes at the end
    c.AESData = Base64Encode(
        OracleCipher(EVP_aes_192_cbc(), true, key16 + std::string(8, '\0'), kIv, "aes192", true));
    EXPECT_EQ(Utf16ToUtf8(c.AESDecrypt()), "aes192");

    c.BlockSize = 20; // 16 bytes extended to 20: no AES key size
    EXPECT_THROW(c.AESDecrypt(), ECipherError);
    c.BlockSize = 0;
    EXPECT_THROW(c.AESDecrypt(), ECipherError);
}

TEST_F(PayloadCipherTest, DecryptXorsATailWithTheEncryptedChainingValue) {
    const std::string whole = OracleBase64Decode(Encrypt(std::string(16, 'w')));
    // The tail rule is what CFB does for one block: XOR with E(chaining value).
    const std::string lastBlock = whole.substr(whole.size() - 16);
    const std::string tail =
        OracleCipher(EVP_aes_256_cfb128(), true, kKey, lastBlock, "TAIL!", false);
    TWoEncryption c;
    c.AESKey = Ascii(kKey);
    c.AESIVKey = Ascii(kIv);
    c.AESData = Base64Encode(whole + tail);
    // The whole-block fill (sixteen bytes of 16) are control characters and trim away only at
    // the ends, so they stay between the text and the tail.
    EXPECT_EQ(Utf16ToUtf8(c.AESDecrypt()),
              std::string(16, 'w') + std::string(16, '\x10') + "TAIL!");
}

#endif

TEST_F(PayloadCipherTest, DecryptRejectsNonBase64AndLongKeys) {
    TWoEncryption c;
    c.AESKey = Ascii(kKey);
    c.AESIVKey = Ascii(kIv);
    for (const std::string bad : {"AAAA AAA", "AA*A", "=AAA", "A=AA", "AAAA\n"}) {
        c.AESData = bad;
        ExpectRefusedInTurkish([&] { (void)c.AESDecrypt(); }, bad);
    }
    c.AESData = Encrypt("x");
    c.AESKey = Ascii(kKey + "1"); // 33 bytes extend to 64: not an AES key size
    ExpectRefusedInTurkish([&] { (void)c.AESDecrypt(); }, "33-byte key");
}

TEST(Base64, DecodesByGroupsOfFour) {
    struct Case {
        std::string text, bytes;
    };
    for (const Case& c :
         {Case{"", ""}, Case{"TWFu", "Man"}, Case{"TWE=", "Ma"}, Case{"TQ==", "M"},
          Case{"TQ=x", "M"}, Case{"TWFuTQ", "Man"}, Case{"TWFu+/+/", "Man\xfb\xff\xbf"}})
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
    EXPECT_EQ(Base64Encode("Ma"), "TWE=");
}

TEST(ZelkDB, OwnsPayloadCipherForItsLifetime) {
    EXPECT_EQ(PayloadCipher, nullptr);
    {
        TZelkDB dataModule;
        ASSERT_NE(PayloadCipher, nullptr);
        EXPECT_EQ(PayloadCipher->BlockSize, 32);
        EXPECT_EQ(PayloadCipher->IVLength, 16);
        EXPECT_TRUE(PayloadCipher->AESKey.empty());
    }
    EXPECT_EQ(PayloadCipher, nullptr);
    ExpectRefusedInTurkish(
        [] {
            EncryptPayload({u"portal.test", Ascii(kKey), Ascii(kIv), u"PRE01", u"SF"}, u"x");
        },
        "no payload cipher");
}

TEST_F(PayloadCipherTest, EncryptPayloadUsesTheGivenKeyAndTheAnsiBytes) {
    const LinkConstants constants{u"https://portal.test", Ascii(kKey), Ascii(kIv), u"PRE01", u"SF"};
    TZelkDB dataModule;
    PayloadCipher->AESKey = u"overwritten at every call";
    const std::string base64 = Narrow(EncryptPayload(constants, u"Müşteri ā 漢"));
    EXPECT_EQ(Narrow(PayloadCipher->AESKey), kKey);
    // Code page 1254: ü FC, ş FE; ā has the best fit "a"; 漢 has none and becomes "?".
    EXPECT_EQ(base64, Encrypt("M\xFC\xFEteri a ?"));
    EXPECT_EQ(base64, "+VFGl/Pl4HHqe1ifu7VhBw==");
#ifndef _WIN32
    const std::string plain =
        OracleCipher(EVP_aes_256_cbc(), false, kKey, kIv, OracleBase64Decode(base64), true);
    EXPECT_EQ(plain, "M\xFC\xFEteri a ?");
#endif
    EXPECT_EQ(Narrow(EncryptPayload(constants, u"Müşteri ā 漢")), base64); // no random element
}

} // namespace
} // namespace kolve
