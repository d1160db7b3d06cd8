// UTF-8/UTF-16 conversion at the program's edges and the one trimming rule.
#include <gtest/gtest.h>

#include "platform/text/Trim.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// The sample holds characters of each UTF-8 length: one byte (A and 0x7F), two (ş), three (€) and
// four (the emoji, which becomes a surrogate pair in UTF-16), and both directions must keep them
// all.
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
    // The counts show the rule: an invalid byte gives one U+FFFD, a sequence cut off at the end
    // gives one, and each byte of an overlong form, an encoded surrogate or a code point above
    // U+10FFFF gives its own U+FFFD.
    for (const Case& c :
         {Case{"a\xFF"
               "b",
               u"a\uFFFDb"},
          Case{"\xC3", u"\uFFFD"}, Case{"\xC0\xAF", u"\uFFFD\uFFFD"}, // overlong "/"
          Case{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},                // a surrogate
          Case{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}})
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    // A high surrogate with no low surrogate after it becomes U+FFFD, which is three bytes in
    // UTF-8.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(Trim, RemovesBlanksAndControlsAtBothEndsOnly) {
    struct Case {
        std::u16string in, out;
    };
    // Spaces and controls up to U+001F go from both ends while inner blanks and U+00A0 stay; the
    // last case needs its explicit length 3, or the literal would end at the first \0.
    for (const Case& c :
         {Case{u"", u""}, Case{u" \t\r\n", u""}, Case{u"\x01x\x1F", u"x"}, Case{u"  a b  ", u"a b"},
          Case{u"\u00A0x\u00A0", u"\u00A0x\u00A0"}, Case{std::u16string(u"\0x\0", 3), u"x"}})
        EXPECT_EQ(Trim(c.in), c.out);
}

} // namespace
} // namespace kolve
