// The cryptography seam against the published known answers of each algorithm (RFC 1321,
// FIPS-197, NIST SP 800-38A, RFC 4231, RFC 5869, the GCM test cases), its refusals of wrong
// sizes (told in Turkish: a refusal's message can reach the sign-in's error box) and forged
// tags, its random source and its wipe. The same cases run on both systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "tests/support/EnglishWords.h"

namespace kolve::crypto {
namespace {

using Bytes = std::vector<unsigned char>;

// Reads two hex digits per byte, high digit first, so "0a1b" gives {0x0a, 0x1b}; the loop needs a
// full pair, so a trailing odd digit is dropped ("abc" gives one byte, 0xab), and std::stoi throws
// std::invalid_argument on a pair that does not start with a hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(
            static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

Bytes Repeat(unsigned char byte, std::size_t count) {
    return Bytes(count, byte);
}

// Copies the characters with no terminating zero, so "Jefe" is a 4-byte key.
Bytes Ascii(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A refusal of the seam, told in Turkish.
template <typename Call> void ExpectRefusedInTurkish(Call call, const std::string& what) {
    // Fixes CryptoError as the kind of exception that every refusal in this file has to throw.
    test::ExpectRefusedInTurkish<CryptoError>(call, what);
}

// Writes each byte as two lowercase digits, high nibble first (0xA5 gives "a5"), to match the
// digests as written below; taking a ByteView lets a plain 16-byte array such as `cipher` be
// passed directly.
std::string ToHex(ByteView bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

TEST(Md5, MatchesTheRfc1321Suite) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The failure message quotes the message, so a failing empty input shows as "".
    for (const Case& c : cases)
        EXPECT_EQ(ToHex(Md5(AsBytes(c.message))), c.digest) << '"' << c.message << '"';
}

TEST(AesBlockCipher, MatchesTheFips197Examples) {
    // FIPS-197 appendix C: the same plain block under AES-128, -192 and -256.
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    struct Case {
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    // The key's length alone picks the variant: 16, 24 or 32 bytes. Decrypting the result must
    // give back the plain block, which checks that the two directions are inverses as well as
    // checking the known answer.
    for (const Case& c : cases) {
        const AesBlockCipher aes(FromHex(c.key));
        unsigned char cipher[kAesBlockBytes];
        unsigned char back[kAesBlockBytes];
        aes.EncryptBlock(AesBlock(plain.data(), kAesBlockBytes), cipher);
        EXPECT_EQ(ToHex(cipher), c.cipher) << c.key;
        aes.DecryptBlock(cipher, back);
        EXPECT_EQ(ToHex(back), ToHex(plain)) << c.key;
    }
}

TEST(AesBlockCipher, EachBlockStandsAlone) {
    // Single blocks carry no chaining: the same block twice gives the same result twice.
    const AesBlockCipher aes(Repeat(7, 32));
    // Aggregate initialisation zero-fills the other 13 bytes, so the block is 1, 2, 3 followed by
    // zeros.
    const unsigned char plain[kAesBlockBytes] = {1, 2, 3};
    unsigned char first[kAesBlockBytes];
    unsigned char second[kAesBlockBytes];
    aes.EncryptBlock(plain, first);
    aes.EncryptBlock(plain, second);
    EXPECT_EQ(ToHex(first), ToHex(second));
    // Rules out an EncryptBlock that leaves its input unchanged, which would also pass the
    // equality above.
    EXPECT_NE(ToHex(first), ToHex(plain));
}

TEST(AesBlockCipher, RefusesKeysOfOtherSizes) {
    // The sizes sit around the accepted 16, 24 and 32 (15 and 17, 31 and 33) and include empty and
    // double length; the size doubles as the case's name.
    for (const std::size_t size : {0, 1, 15, 17, 20, 31, 33, 64})
        ExpectRefusedInTurkish([&] { AesBlockCipher{Repeat(1, size)}; }, std::to_string(size));
}

TEST(Aes256Cbc, MatchesSp800_38aF25) {
    const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    Bytes cipher(plain.size());
    Aes256CbcEncrypt(key, iv, plain, cipher);
    EXPECT_EQ(ToHex(cipher), "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                             "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    // Every call chains from the vector again: the first block alone gives the first block.
    Bytes first(kAesBlockBytes);
    // Passing the first 16 bytes on their own must give the first 16 bytes of the full result, so
    // no chaining state is carried from the call before.
    Aes256CbcEncrypt(key, iv, ByteView(plain).first(kAesBlockBytes), first);
    EXPECT_EQ(ToHex(first), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    // The vector passed in is left as it was, so the caller can reuse it.
    EXPECT_EQ(ToHex(iv), "000102030405060708090a0b0c0d0e0f");
}

TEST(Aes256Cbc, RefusesWrongSizes) {
    struct Case {
        const char* name;
        std::size_t key, iv, plain, cipher;
    };
    // Each row breaks one rule of an otherwise valid call (32-byte key, 16-byte vector, whole
    // blocks, output at least as long as the input); "short output", for example, gives 32 bytes
    // of input and room for 16.
    const Case cases[] = {
        {"AES-128 key", 16, 16, 16, 16},  {"short vector", 32, 15, 16, 16},
        {"long vector", 32, 17, 16, 16},  {"part of a block", 32, 16, 17, 17},
        {"short output", 32, 16, 32, 16},
    };
    for (const Case& c : cases) {
        Bytes cipher(c.cipher);
        ExpectRefusedInTurkish(
            [&] {
                Aes256CbcEncrypt(Repeat(1, c.key), Repeat(2, c.iv), Repeat(3, c.plain), cipher);
            },
            c.name);
    }
    Bytes none;
    // Zero bytes count as whole blocks, so an empty input into an empty output is accepted.
    EXPECT_NO_THROW(Aes256CbcEncrypt(Repeat(1, 32), Repeat(2, 16), none, none));
}

TEST(HmacSha256, MatchesRfc4231) {
    struct Case {
        const char* name;
        Bytes key, data;
        const char* mac;
    };
    // The 131-byte key is longer than SHA-256's 64-byte block, so HMAC hashes it first.
    const Case cases[] = {
        {"1", Repeat(0x0b, 20), Ascii("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"2", Ascii("Jefe"), Ascii("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"3", Repeat(0xaa, 20), Repeat(0xdd, 50),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"4", FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), Repeat(0xcd, 50),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"6", Repeat(0xaa, 131), Ascii("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToHex(HmacSha256(c.key, c.data)), c.mac) << "test case " << c.name;
}

TEST(HkdfSha256, MatchesRfc5869) {
    struct Case {
        const char* name;
        Bytes key, salt, info;
        const char* okm;
    };
    const Case cases[] = {
        {"1 (two blocks)", Repeat(0x0b, 22), FromHex("000102030405060708090a0b0c"),
         FromHex("f0f1f2f3f4f5f6f7f8f9"),
         "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
        {"3 (no salt, no info)",
         Repeat(0x0b, 22),
         {},
         {},
         "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
    };
    for (const Case& c : cases) {
        // 42 bytes is 84 hex digits; 42 is more than one 32-byte SHA-256 output, so a second HKDF
        // block is needed.
        Bytes okm(42);
        HkdfSha256(c.key, c.salt, c.info, okm);
        EXPECT_EQ(ToHex(okm), c.okm) << "test case " << c.name;
        // A shorter output is the start of the longer one.
        Bytes start(32);
        HkdfSha256(c.key, c.salt, c.info, start);
        // A 32-byte output is 64 hex digits, hence substr(0, 64).
        EXPECT_EQ(ToHex(start), std::string(c.okm).substr(0, 64)) << "test case " << c.name;
    }
    // HKDF-SHA256 gives at most 255 blocks of 32 bytes, which is 8160 bytes; one more must be
    // refused.
    Bytes tooLong(255 * 32 + 1);
    ExpectRefusedInTurkish([&] { HkdfSha256(Repeat(1, 16), {}, {}, tooLong); }, "too long");
}

// The published GCM test vectors of McGrew and Viega with a 256-bit key.
struct GcmCase {
    const char* name;
    Bytes key, nonce, aad, plain;
    const char* cipher;
    const char* tag;
};

// Returns new copies on each call. Index 1 is the case with authenticated data and 60 bytes of
// plain text; index 0 has nothing to encrypt and checks the tag alone.
std::vector<GcmCase> GcmCases() {
    return {
        {"13 (nothing to encrypt)",
         Repeat(0, 32),
         Repeat(0, 12),
         {},
         {},
         "",
         "530f8afbc74536b9a963b4f1c4cb738b"},
        {"16 (authenticated data)",
         FromHex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308"),
         FromHex("cafebabefacedbaddecaf888"), FromHex("feedfacedeadbeeffeedfacedeadbeefabaddad2"),
         FromHex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
                 "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39"),
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
         "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662",
         "76fc6ece0f4e1768cddf8853bb2d551b"},
    };
}

TEST(Aes256Gcm, SealMatchesThePublishedVectorsAndOpenReverses) {
    for (const GcmCase& c : GcmCases()) {
        // GCM's output is as long as its input, so an empty plain text gives an empty cipher.
        Bytes cipher(c.plain.size());
        Bytes tag(kGcmTagBytes);
        Aes256GcmSeal(c.key, c.nonce, c.aad, c.plain, cipher, tag);
        EXPECT_EQ(ToHex(cipher), c.cipher) << c.name;
        EXPECT_EQ(ToHex(tag), c.tag) << c.name;
        Bytes plain(cipher.size());
        EXPECT_TRUE(Aes256GcmOpen(c.key, c.nonce, c.aad, cipher, tag, plain)) << c.name;
        EXPECT_EQ(plain, c.plain) << c.name;
    }
}

TEST(Aes256Gcm, OpenRefusesAnyChangeAndLeavesNoPlainData) {
    const GcmCase c = GcmCases()[1];
    const Bytes cipher = FromHex(c.cipher);
    const Bytes tag = FromHex(c.tag);
    struct Change {
        const char* name;
        Bytes key, nonce, aad, cipher, tag;
    };
    // Takes its bytes by value, so each row changes its own copy and the other rows keep the
    // original values.
    auto flip = [](Bytes bytes, std::size_t at) {
        bytes[at] ^= 0x01;
        return bytes;
    };
    // Each row flips the lowest bit of one byte (the last byte of the tag, authenticated data,
    // nonce or key, or the first byte of the cipher), or drops the authenticated data, so exactly
    // one input differs from the sealed case.
    const Change changes[] = {
        {"tag", c.key, c.nonce, c.aad, cipher, flip(tag, 15)},
        {"cipher", c.key, c.nonce, c.aad, flip(cipher, 0), tag},
        {"authenticated data", c.key, c.nonce, flip(c.aad, 19), cipher, tag},
        {"no authenticated data", c.key, c.nonce, {}, cipher, tag},
        {"nonce", c.key, flip(c.nonce, 11), c.aad, cipher, tag},
        {"key", flip(c.key, 31), c.nonce, c.aad, cipher, tag},
    };
    for (const Change& change : changes) {
        // Filled with 0xEE beforehand, so the check below proves that a refused Open writes zeros
        // over the whole output and leaves none of its own bytes.
        Bytes plain(change.cipher.size(), 0xEE);
        EXPECT_FALSE(
            Aes256GcmOpen(change.key, change.nonce, change.aad, change.cipher, change.tag, plain))
            << change.name;
        EXPECT_EQ(plain, Bytes(plain.size(), 0)) << change.name;
    }
}

TEST(Aes256Gcm, RefusesWrongSizes) {
    const GcmCase c = GcmCases()[1];
    struct Case {
        const char* name;
        std::size_t key, nonce, tag, out;
    };
    // The 60-byte output matches the plain text exactly and 59 falls one byte short; every other
    // row changes one size from the valid 32-byte key, 12-byte nonce and 16-byte tag.
    const Case cases[] = {
        {"AES-128 key", 16, 12, 16, 60},  {"16-byte nonce", 32, 16, 16, 60},
        {"8-byte nonce", 32, 8, 16, 60},  {"short tag", 32, 12, 12, 60},
        {"short output", 32, 12, 16, 59},
    };
    for (const Case& s : cases) {
        Bytes out(s.out);
        Bytes tag(s.tag);
        ExpectRefusedInTurkish(
            [&] { Aes256GcmSeal(Repeat(1, s.key), Repeat(2, s.nonce), c.aad, c.plain, out, tag); },
            s.name);
        // Open gets the same wrong sizes; its result is cast to void because only the throw is
        // checked.
        ExpectRefusedInTurkish(
            [&] {
                (void)Aes256GcmOpen(Repeat(1, s.key), Repeat(2, s.nonce), c.aad, FromHex(c.cipher),
                                    tag, out);
            },
            s.name);
    }
}

TEST(RandomBytes, FillsExactlyTheAskedBytesWithFreshValues) {
    constexpr unsigned char kUntouched = 0xA5;
    constexpr std::size_t kGuard = 16;
    for (const std::size_t size : {12, 32, 1000}) {
        // kGuard extra bytes after the asked range must still hold 0xA5 afterwards, which shows
        // that RandomBytes wrote no further than the span it was given.
        Bytes first(size + kGuard, kUntouched);
        Bytes second(size + kGuard, kUntouched);
        RandomBytes(WritableBytes(first).first(size));
        RandomBytes(WritableBytes(second).first(size));
        // Passes unless every asked byte still equals 0xA5; for 12 random bytes the chance of that
        // is 2^-96.
        EXPECT_LT(std::count(first.begin(), first.begin() + size, kUntouched), std::ptrdiff_t(size))
            << size;
        EXPECT_EQ(Bytes(first.end() - kGuard, first.end()), Repeat(kUntouched, kGuard)) << size;
        // Two separate fills must differ, so the source does not repeat its output from one call
        // to the next.
        EXPECT_NE(first, second) << size;
    }
    Bytes none;
    EXPECT_NO_THROW(RandomBytes(none));
}

TEST(SecureWipe, ZeroesExactlyTheGivenBytes) {
    Bytes bytes = Ascii("secret key bytes");
    // Wipes bytes 2 to 11 of the 16: "se" and "ytes" stay, and "cret key b" becomes ten zeros.
    SecureWipe(bytes.data() + 2, 10);
    EXPECT_EQ(bytes, Ascii(std::string("se") + std::string(10, '\0') + "ytes"));
    // An empty range may have no address at all (an empty vector's data()): the sanitizer lane
    // fails the test if anything underneath is called with it.
    SecureWipe(nullptr, 0);
}

} // namespace
} // namespace kolve::crypto
