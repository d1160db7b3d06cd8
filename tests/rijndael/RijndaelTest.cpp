// The password cipher library: round trips, the form of its text, refusal of every text it
// did not make under the key, its C interface, and a round trip across two processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include "platform/ini/PrivateProfile.h"
#include "rijndael/Rijndael.h"
#include "rijndael/RijndaelClient.h"
#include "tests/support/EnglishWords.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

// The two keys differ only in their last character, so refusing kOtherKey shows that every
// character of the key counts.
const std::u16string kKey = u"K3y-of-12ch!";
const std::u16string kOtherKey = u"K3y-of-12ch?";

// The standard Base64 alphabet with '=' padding; the URL-safe '-' and '_' are not accepted.
bool IsBase64Character(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'+' || c == u'/' || c == u'=';
}

// Edge inputs: empty, an embedded NUL (the explicit length 10 keeps the constructor from stopping
// at it), a lone surrogate and a long run of 700 units.
const std::u16string kPlainTexts[] = {
    u"",
    u"a",
    u"Şifre123",
    u" inner and outer blanks ",
    u"quote\"and'and=and;and#",
    u"emoji 😀 and İığüşöç",
    std::u16string(u"nul\0inside", 10),
    std::u16string(1, char16_t{0xD800}), // an unpaired surrogate is still a UTF-16 unit
    std::u16string(700, u'p'),
};

TEST(RijndaelTest, DecryptGivesBackWhatEncryptGot) {
    for (const std::u16string& plain : kPlainTexts)
        EXPECT_EQ(Decrypt(Encrypt(plain, kKey), kKey), plain) << plain.size() << " units";
}

// For one unit: 12 + 2 + 16 = 30 bytes, (30 + 2) / 3 = 10 groups, 40 characters; for the empty
// text, 28 bytes also give 10 groups.
TEST(RijndaelTest, TextIsOneLineOfVersionTagAndBase64) {
    for (const std::u16string& plain : kPlainTexts) {
        const std::u16string text = Encrypt(plain, kKey);
        ASSERT_TRUE(text.starts_with(u"v1:"));
        const std::u16string body = text.substr(3);
        EXPECT_TRUE(std::all_of(body.begin(), body.end(), IsBase64Character));
        EXPECT_EQ(body.size() % 4, 0u);
        // 12 bytes of nonce, the data's UTF-16LE bytes and a 16-byte tag, in Base64.
        EXPECT_EQ(body.size(), 4 * ((12 + 2 * plain.size() + 16 + 2) / 3));
    }
}

// The texts are fixed and cannot be regenerated, since they come from another build; the empty
// plaintext's 40 Base64 characters fit the length rule above.
TEST(RijndaelTest, OpensTextsMadeByTheOpensslBuild) {
    // Made once by the Linux build on OpenSSL (rijndael-helper encrypt "K3y-of-12ch!"). Every
    // build reads them, so a vqr.ini moves between the Linux and the Windows builds.
    struct Case {
        std::u16string text, plain;
    };
    const Case cases[] = {
        {u"v1:f9dV6f/Xp63KmbOIzMF3hEXlvVbTWXoEBfTX0I/Yg3r1Jx+Iwznp7trap+xWy32zbC1tzQ==",
         u"Şifre 123 😀"},
        {u"v1:UWXpozY+EroJI7N8QmwmrdjL0ITJjFVJZOr5ug==", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decrypt(c.text, kKey), c.plain);
        EXPECT_THROW(Decrypt(c.text, kOtherKey), RijndaelError);
    }
}

// 19 characters are "v1:" plus 16 Base64 characters, which make 12 bytes, exactly the nonce, so
// equal prefixes would mean a repeated nonce.
TEST(RijndaelTest, EveryCallHasAFreshNonce) {
    const std::u16string first = Encrypt(u"same", kKey);
    const std::u16string second = Encrypt(u"same", kKey);
    EXPECT_NE(first, second);
    EXPECT_NE(first.substr(0, 19), second.substr(0, 19)) << "the nonce repeats";
    EXPECT_EQ(Decrypt(first, kKey), u"same");
    EXPECT_EQ(Decrypt(second, kKey), u"same");
}

// utf16.ini starts with the UTF-16LE byte order mark and ansi.ini starts absent; the text is pure
// ASCII, so it must read back identical from both.
TEST(RijndaelTest, TextSurvivesAsAnIniValue) {
    test::TempDir dir;
    test::WriteFile(dir / "utf16.ini", "\xFF\xFE");
    for (const char* name : {"ansi.ini", "utf16.ini"}) {
        const std::u16string text = Encrypt(u"Şifre 😀", kKey);
        WritePrivateProfileString(u"vqr", u"Password", text, dir / name);
        const std::u16string read = GetPrivateProfileString(u"vqr", u"Password", u"", dir / name);
        EXPECT_EQ(read, text) << name;
        EXPECT_EQ(Decrypt(read, kKey), u"Şifre 😀") << name;
    }
}

struct ForeignCase {
    const char* name;
    std::u16string text;
};

// Built when called, since most cases need a real text; lastFlipped swaps its final character
// between 'A' and 'B'. TagCut keeps 24 Base64 characters, 18 bytes, fewer than the 12-byte nonce
// plus the 16-byte tag.
std::vector<ForeignCase> ForeignTexts() {
    const std::u16string good = Encrypt(u"secret", kKey);
    const std::u16string body = good.substr(3);
    std::u16string lastFlipped = good;
    lastFlipped.back() = lastFlipped.back() == u'A' ? u'B' : u'A';
    return {
        {"Empty", u""},
        {"OnlyTheTag", u"v1:"},
        {"NoTag", body},
        {"OtherVersion", u"v2:" + body},
        {"UpperCaseTag", u"V1:" + body},
        {"LastCharacterCut", good.substr(0, good.size() - 1)},
        {"LastGroupCut", good.substr(0, good.size() - 4)},
        {"TagCut", u"v1:" + body.substr(0, 24)},
        {"LastCharacterChanged", lastFlipped},
        {"GroupAppended", good + u"AAAA"},
        {"BlankAppended", good + u" "},
        {"LineBreakInside", good.substr(0, 10) + u"\r\n" + good.substr(10)},
        {"NotBase64", u"v1:" + std::u16string(body.size(), u'*')},
        {"NonAscii", u"v1:" + std::u16string(body.size(), u'Ş')},
        {"Garbage", u"this is no password text"},
        {"TwoTextsJoined", good + good},
        {"OtherKeysText", Encrypt(u"secret", kOtherKey)},
    };
}

// A refusal, told in Turkish: an Encrypt's reaches the sign-in's error box.
template <typename Call> void ExpectRefusedInTurkish(Call call, const std::string& what) {
    test::ExpectRefusedInTurkish<RijndaelError>(call, what);
}

TEST(RijndaelTest, DecryptRefusesEveryTextItDidNotMake) {
    for (const ForeignCase& c : ForeignTexts())
        ExpectRefusedInTurkish([&] { (void)Decrypt(c.text, kKey); }, c.name);
}

// Every position is changed, the "v1:" tag and any '=' padding included, and each change must be
// refused.
TEST(RijndaelTest, DecryptRefusesEveryChangedCharacter) {
    const std::u16string good = Encrypt(u"secret", kKey);
    for (size_t i = 0; i < good.size(); ++i) {
        std::u16string changed = good;
        changed[i] = changed[i] == u'A' ? u'B' : u'A';
        EXPECT_THROW(Decrypt(changed, kKey), RijndaelError) << "position " << i;
    }
}

// XOR 1 changes one bit of one unit at a time; a key one character longer must fail too.
TEST(RijndaelTest, KeyMustMatchInEveryCharacter) {
    const std::u16string text = Encrypt(u"secret", kKey);
    for (size_t i = 0; i < kKey.size(); ++i) {
        std::u16string key = kKey;
        key[i] = static_cast<char16_t>(key[i] ^ 1);
        EXPECT_THROW(Decrypt(text, key), RijndaelError) << "position " << i;
    }
    EXPECT_THROW(Decrypt(text, kKey + u"x"), RijndaelError);
}

TEST(RijndaelTest, EmptyKeyIsRefused) {
    ExpectRefusedInTurkish([] { (void)Encrypt(u"secret", u""); }, "Encrypt");
    ExpectRefusedInTurkish([] { (void)Decrypt(Encrypt(u"secret", kKey), u""); }, "Decrypt");
}

// The C interface, called directly.
struct CString {
    // The size is passed in UTF-16 units, and the destructor frees what the constructor allocated.
    explicit CString(std::u16string_view text)
        : text(RijndaelStringAlloc(reinterpret_cast<const RijndaelUnit*>(text.data()),
                                   static_cast<uint32_t>(text.size()))) {}
    ~CString() { RijndaelStringFree(text); }
    // The length comes from RijndaelStringLength, not from a zero, so embedded NULs survive.
    std::u16string View() const {
        return {reinterpret_cast<const char16_t*>(text), RijndaelStringLength(text)};
    }
    RijndaelString text;
};

TEST(RijndaelCInterfaceTest, StringCarriesItsByteLengthAndAZero) {
    // The string_view made from a bare literal stops at the NUL, so s holds 2 units while withNul
    // holds 4.
    const CString s(u"ab\0c");
    const CString withNul(std::u16string(u"ab\0c", 4));
    // The 4 bytes before the text hold its byte length, 4 units × 2 = 8, and a zero unit follows
    // the last one.
    uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const char*>(withNul.text) - 4, 4);
    EXPECT_EQ(prefix, 8u);
    EXPECT_EQ(RijndaelStringLength(withNul.text), 4u);
    EXPECT_EQ(withNul.text[4], 0);
    EXPECT_EQ(withNul.View(), std::u16string(u"ab\0c", 4));
    EXPECT_EQ(RijndaelStringLength(s.text), 2u);
    EXPECT_EQ(RijndaelStringLength(nullptr), 0u);
    EXPECT_EQ(RijndaelStringAlloc(nullptr, 3), nullptr);
    RijndaelStringFree(nullptr);
}

// After Encrypt the inputs still hold their texts, and Decrypt gives back a separate allocation;
// the caller frees both results.
TEST(RijndaelCInterfaceTest, CallerKeepsInputsAndGetsANewResult) {
    const CString data(u"secret");
    const CString key(kKey);
    RijndaelString sealed = nullptr;
    ASSERT_EQ(::Encrypt(data.text, key.text, &sealed), RIJNDAEL_OK);
    EXPECT_EQ(data.View(), u"secret");
    EXPECT_EQ(key.View(), kKey);
    RijndaelString opened = nullptr;
    ASSERT_EQ(::Decrypt(sealed, key.text, &opened), RIJNDAEL_OK);
    EXPECT_NE(opened, data.text);
    EXPECT_EQ(
        std::u16string(reinterpret_cast<const char16_t*>(opened), RijndaelStringLength(opened)),
        u"secret");
    RijndaelStringFree(sealed);
    RijndaelStringFree(opened);
}

// "v1:AAAA" decodes to only 3 bytes, and a null text to Decrypt is refused like any foreign text.
// An empty or null key, or a null result pointer, is an invalid argument. No failure writes to
// result.
TEST(RijndaelCInterfaceTest, FailureIsAStatusAndLeavesTheResultAlone) {
    const CString garbage(u"v1:AAAA");
    const CString key(kKey);
    const CString empty(u"");
    RijndaelString result = nullptr;
    EXPECT_EQ(::Decrypt(garbage.text, key.text, &result), RIJNDAEL_NOT_AUTHENTIC);
    EXPECT_EQ(::Decrypt(nullptr, key.text, &result), RIJNDAEL_NOT_AUTHENTIC);
    EXPECT_EQ(::Encrypt(garbage.text, empty.text, &result), RIJNDAEL_INVALID_ARGUMENT);
    EXPECT_EQ(::Encrypt(garbage.text, nullptr, &result), RIJNDAEL_INVALID_ARGUMENT);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(::Encrypt(garbage.text, key.text, nullptr), RIJNDAEL_INVALID_ARGUMENT);
}

// A null text to Encrypt seals as the empty text.
TEST(RijndaelCInterfaceTest, NullIsTheEmptyText) {
    const CString key(kKey);
    RijndaelString sealed = nullptr;
    ASSERT_EQ(::Encrypt(nullptr, key.text, &sealed), RIJNDAEL_OK);
    RijndaelString opened = nullptr;
    ASSERT_EQ(::Decrypt(sealed, key.text, &opened), RIJNDAEL_OK);
    EXPECT_EQ(RijndaelStringLength(opened), 0u);
    RijndaelStringFree(sealed);
    RijndaelStringFree(opened);
}

#ifndef _WIN32
// RTLD_NOW makes any unresolved symbol fail at load time; the lookups use the plain, unmangled
// export names.
TEST(RijndaelLibraryTest, SharedLibraryExportsTheFunctionsByName) {
    const std::string path = std::string(KOLVE_BIN_DIR) + "/librijndael.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"Encrypt", "Decrypt", "RijndaelStringAlloc", "RijndaelStringFree",
                             "RijndaelStringLength"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}
#endif

// The helper writes its line in text mode: Windows programs end it with CR LF.
#ifdef _WIN32
const std::string kLineEnd = "\r\n";
#else
const std::string kLineEnd = "\n";
#endif

// The sealed line goes on, line end and all, as the next process's input. With the wrong key the
// helper exits 1 and prints nothing on standard output.
TEST(RijndaelProcessTest, EncryptInOneProcessDecryptInTheNext) {
    const std::string plain = "Şifre 123 😀";
    const auto sealed =
        test::RunProcess(RIJNDAEL_HELPER, {"encrypt", "K3y-of-12ch!"}, plain + "\n");
    ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
    ASSERT_TRUE(sealed.out.starts_with("v1:"));
    const auto opened = test::RunProcess(RIJNDAEL_HELPER, {"decrypt", "K3y-of-12ch!"}, sealed.out);
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(opened.out, plain + kLineEnd);
    const auto refused = test::RunProcess(RIJNDAEL_HELPER, {"decrypt", "K3y-of-12ch?"}, sealed.out);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
}

} // namespace
} // namespace kolve
