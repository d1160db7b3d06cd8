// UTF-8/UTF-16 conversion at the program's edges, the one trimming rule, and Base64.
#include <gtest/gtest.h>

#include "platform/text/Base64.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

TEST(Utf, RoundTripsEveryPlane) {
    const std::string text = "Aş€😀\x7F";
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide, u"Aş€😀\x7F");
    EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    for (const Case& c :
         {Case{"a\xFF"
               "b",
               u"a\uFFFDb"},
          Case{"\xC3", u"\uFFFD"}, Case{"\xC0\xAF", u"\uFFFD\uFFFD"}, // overlong "/"
          Case{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},                // a surrogate
          Case{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}})
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(Trim, RemovesBlanksAndControlsAtBothEndsOnly) {
    struct Case {
        std::u16string in, out;
    };
    for (const Case& c :
         {Case{u"", u""}, Case{u" \t\r\n", u""}, Case{u"\x01x\x1F", u"x"}, Case{u"  a b  ", u"a b"},
          Case{u"\u00A0x\u00A0", u"\u00A0x\u00A0"}, Case{std::u16string(u"\0x\0", 3), u"x"}})
        EXPECT_EQ(Trim(c.in), c.out);
}

TEST(Base64, EncodesTheRfc4648Examples) {
    struct Case {
        std::string bytes, text;
    };
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="},
                          Case{"foobar", "Zm9vYmFy"}, Case{"\xFB\xFF\xBF", "+/+/"}})
        EXPECT_EQ(Base64Encode(c.bytes), c.text) << c.bytes;
}

TEST(Base64, CanonicalDecodingGivesBackEveryEncodedText) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(Base64DecodeCanonical(Base64Encode(bytes)), bytes) << bytes.size() << " bytes";
        bytes += static_cast<char>(i * 37);
    }
}

TEST(Base64, CanonicalDecodingRefusesEveryOtherText) {
    const std::string texts[] = {
        "Zg",                    // not whole groups
        "Zg=",                   // fill cut short
        "Zm9vY",                 // a character behind the last group
        "Zh==",                  // unused bits set: the same byte as "Zg=="
        "Zm9=",                  // unused bits set: the same bytes as "Zm8="
        "Z===",                  // three fill characters
        "Zg=A",                  // fill inside a group
        "Zg==Zm9v",              // fill before the last group
        "=Zm9",                  // fill first
        "Zm 9",                  // a blank
        "Zm9v\r\nZg",            // a line break
        "Zm-_",                  // the URL alphabet
        "Zm9\xC3",               // a byte outside ASCII
        std::string("Zm9\0", 4), // a zero byte
    };
    for (const std::string& text : texts)
        EXPECT_EQ(Base64DecodeCanonical(text), std::nullopt) << text;
}

} // namespace
} // namespace kolve
