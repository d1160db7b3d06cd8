// The ANSI code page: best fit, "?" otherwise. The same table holds for the Linux stand-in
// (iconv) and for Windows' own conversion of the 8-bit code pages; on Windows the double-byte
// code pages and UTF-8 work too.
#include <gtest/gtest.h>

#include "platform/codepage/AnsiCodePage.h"

namespace kolve {
namespace {

TEST(AnsiCodePage, Windows1254HoldsTheTurkishLetters) {
    const AnsiCodePage cp(1254);
    EXPECT_EQ(cp.ToAnsi(u"şŞğĞıİüÜçÇöÖ€"), "\xFE\xDE\xF0\xD0\xFD\xDD\xFC\xDC\xE7\xC7\xF6\xD6\x80");
    EXPECT_EQ(cp.FromAnsi("\xFE\xDE\xF0\xD0\xFD\xDD\x80"), u"şŞğĞıİ€");
}

TEST(AnsiCodePage, MissingCharactersGetABestFitOrAQuestionMark) {
    const AnsiCodePage cp(1254);
    struct Case {
        std::u16string in;
        std::string out;
    };
    for (const Case& c : {Case{u"ā", "a"}, Case{u"ō", "o"}, Case{u"漢", "?"},
                          Case{u"⅓", "?"},     // a transliteration of several bytes
                          Case{u"a😀b", "a?b"}, // a surrogate pair is one character
                          Case{u"😀😀", "??"}, Case{std::u16string(1, u'\xDC00'), "?"}, // lone halves
                          Case{std::u16string(u"\xDC00\xD800"), "??"},       // in either order
                          Case{std::u16string(u"\xD800\xD83D\xDE00"), "??"}, // before a pair
                          Case{u"ab", "ab"}})
        EXPECT_EQ(cp.ToAnsi(c.in), c.out);
}

TEST(AnsiCodePage, UndefinedBytesDecodeAsTheSystemDecodesThem) {
#ifdef _WIN32
    // Windows' own table maps the bytes that 1254 leaves unassigned to the control characters
    // of the same number.
    EXPECT_EQ(AnsiCodePage(1254).FromAnsi("\x81"), u"\u0081");
#else
    EXPECT_EQ(AnsiCodePage(1254).FromAnsi("\x81"), u"\uFFFD");
#endif
}

#ifdef _WIN32
// Whatever ANSI code page Windows reports: the double-byte ones and UTF-8 convert as the system
// converts, and a surrogate pair is one default character where the code page lacks it.
TEST(AnsiCodePage, MultiByteCodePagesOfWindows) {
    struct Case {
        int codePage;
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {932, u"東京-ab", "\x93\x8C\x8B\x9E-ab"},
        {932, u"ｱ", "\xB1"}, // a single-byte katakana
        {936, u"中文", "\xD6\xD0\xCE\xC4"},
        {949, u"한국", "\xC7\xD1\xB1\xB9"},
        {950, u"中文", "\xA4\xA4\xA4\xE5"},
        {932, u"a😀b", "a?b"},
        {65001, u"şğı€", "\xC5\x9F\xC4\x9F\xC4\xB1\xE2\x82\xAC"},
        {65001, u"a😀b", "a\xF0\x9F\x98\x80\x62"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const AnsiCodePage cp(c.codePage);
        EXPECT_EQ(cp.ToAnsi(c.text), c.bytes);
        if (c.bytes.find('?') == std::string::npos) {
            EXPECT_EQ(cp.FromAnsi(c.bytes), c.text);
        }
    }
}

TEST(AnsiCodePage, RejectsUnknownCodePages) {
    EXPECT_THROW(AnsiCodePage(99999), CodePageError);
    EXPECT_NO_THROW(AnsiCodePage(1252));
}
#else
TEST(AnsiCodePage, RejectsUnknownAndMultiByteCodePages) {
    EXPECT_THROW(AnsiCodePage(99999), CodePageError);
    EXPECT_THROW(AnsiCodePage(932), CodePageError);
    EXPECT_NO_THROW(AnsiCodePage(1252));
}
#endif

TEST(AnsiCodePage, ActiveCodePageDefaultsTo1254AndCanBeSet) {
    EXPECT_EQ(ActiveCodePage().Number(), 1254);
    SetActiveCodePage(1250);
    EXPECT_EQ(ActiveCodePage().Number(), 1250);
    EXPECT_EQ(ActiveCodePage().ToAnsi(u"ş"), "\xBA");
    SetActiveCodePage(1254);
}

TEST(AnsiCodePage, TheSettingStandsInForTheSystemCodePageOnLinuxOnly) {
    SetActiveCodePage(1252);
    UseCodePageSetting(1250);
#ifdef _WIN32
    EXPECT_EQ(ActiveCodePage().Number(), 1252);
#else
    EXPECT_EQ(ActiveCodePage().Number(), 1250);
#endif
    SetActiveCodePage(1254);
}

} // namespace
} // namespace kolve
