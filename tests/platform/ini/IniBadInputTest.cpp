// Files that are not what an INI file should be: random bytes, NUL bytes, a 10 MB file, a
// line of 100 000 characters. Reading gives defaults or the values that are there, and a
// write changes only what it was asked to change.
#include <gtest/gtest.h>

#include <random>

#include "platform/ini/PrivateProfile.h"
#include "tests/platform/ini/IniBytes.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

// A fixed seed gives the same bytes on every run, so a failing case can be repeated; each 32-bit
// draw of the engine gives its low 8 bits as one byte.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The bytes are made when a test runs, not when the test program starts.
struct BadCase {
    const char* name;
    std::string (*bytes)();
};

std::ostream& operator<<(std::ostream& out, const BadCase& c) {
    return out << c.name;
}

// Each line is a key name, an equals sign, 100 'v' characters and CRLF, about 110 bytes, and lines
// are added until the string reaches 10 000 000 bytes. That makes some ninety thousand keys, so
// Key70000 lies far into the file.
std::string TenMegabytes() {
    std::string bytes = "[big]\r\n";
    for (size_t i = 0; bytes.size() < 10'000'000; ++i)
        bytes += "Key" + std::to_string(i) + "=" + std::string(100, 'v') + "\r\n";
    return bytes;
}

// The mark case sends random bytes down the UTF-16 path, the long line ends without a line break,
// and the empty lines use bare LF only.
const BadCase kBadCases[] = {
    {"RandomBytes", [] { return RandomBytes(1 << 16, 1); }},
    {"RandomBytesAfterUtf16Mark", [] { return test::kUtf16Mark + RandomBytes(1 << 16, 2); }},
    {"NulBytes", [] { return std::string(4096, '\0'); }},
    {"TenMegabytes", TenMegabytes},
    {"LineOf100000Characters", [] { return "[other]\r\nLong=" + std::string(100'000, 'x'); }},
    {"ManyEmptyLines", [] { return std::string(1'000'000, '\n'); }},
};

class IniBadInputTest : public ::testing::TestWithParam<BadCase> {
protected:
    test::TempDir dir_;
};

// None of these files is expected to hold a User key under a [vqr] section, so the lookup must end
// on the default rather than fail or return some bytes.
TEST_P(IniBadInputTest, ReadGivesTheDefault) {
    const auto file = dir_ / "vqr.ini";
    test::WriteFile(file, GetParam().bytes());
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"User", u"d", file), u"d");
}

// The old bytes must stay a prefix of the new file: the write adds the section and key after them
// instead of rewriting what it could not parse, and the read then finds the new value.
TEST_P(IniBadInputTest, WriteAppendsAndKeepsEveryByte) {
    const std::string before = GetParam().bytes();
    const auto file = dir_ / "vqr.ini";
    test::WriteFile(file, before);
    WritePrivateProfileString(u"vqr", u"User", u"ali", file);
    const std::string after = test::ReadFile(file);
    ASSERT_GE(after.size(), before.size());
    EXPECT_TRUE(after.compare(0, before.size(), before) == 0) << "the old bytes changed";
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"User", u"d", file), u"ali");
}

INSTANTIATE_TEST_SUITE_P(Cases, IniBadInputTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both a key deep in the big section and a section after all ten megabytes are found. The write
// replaces only the one value line, so the whole file equals the old bytes with only that line
// changed.
TEST(IniBigFileTest, KeysAtTheEndOfTenMegabytes) {
    test::TempDir dir;
    const auto file = dir / "big.ini";
    const std::string big = TenMegabytes();
    test::WriteFile(file, big + "[vqr]\r\nUser=ali\r\n");
    EXPECT_EQ(GetPrivateProfileString(u"big", u"Key70000", u"d", file), std::u16string(100, u'v'));
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"User", u"d", file), u"ali");
    WritePrivateProfileString(u"vqr", u"User", u"veli", file);
    EXPECT_EQ(test::ReadFile(file), big + "[vqr]\r\nUser=veli\r\n");
}

// The read gives only the first 2047 characters of the long value, but the write copies that line
// unchanged, all 100 000 characters.
TEST(IniBigFileTest, LongLineIsCutOnReadAndKeptOnWrite) {
    test::TempDir dir;
    const auto file = dir / "long.ini";
    const std::string longLine = "Long=" + std::string(100'000, 'x') + "\r\n";
    test::WriteFile(file, "[vqr]\r\n" + longLine + "User=ali\r\n");
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"Long", u"", file), std::u16string(2047, u'x'));
    WritePrivateProfileString(u"vqr", u"User", u"veli", file);
    EXPECT_EQ(test::ReadFile(file), "[vqr]\r\n" + longLine + "User=veli\r\n");
}

} // namespace
} // namespace kolve
