// Machine fingerprint and adapter address against a scripted processor and NetBIOS.
#include <gtest/gtest.h>

#include "link/MachineIdentity.h"
#include "platform/text/Utf.h"
#include "tests/link/FakeMachinePlatform.h"

namespace kolve {
namespace {

using test::FakeMachinePlatform;

std::string U8(const std::u16string& s) {
    return Utf16ToUtf8(s);
}

// Each CRC below is computed on its own first, so a wrong fingerprint shows which of the three
// steps differs rather than only the final text.
TEST(MachineFingerprint, WorkedExampleGivesItsFingerprintAndIntermediateTexts) {
    FakeMachinePlatform p = FakeMachinePlatform::WorkedExample();
    // The vendor text is leaf 0's EBX, EDX, ECX in that order, spelling "Exam", "pleC", "PU00".
    EXPECT_EQ(U8(GetCpuVendor(p)), "ExampleCPU00");
    EXPECT_EQ(U8(GetCpuBrand(p)), "Example CPU 9 2.40GHz");
    // The register text is leaf 1's EAX, EDX, ECX as eight uppercase hex digits each: 00012345,
    // 80000001, 0000ABCD. EBX is left out.
    EXPECT_EQ(U8(GetCpuRegisterHex(p)), "00012345800000010000ABCD");
    // The description is built as vendor "ExampleCPU00", count "4", the brand, then from leaf 1:
    // brand index 4 (low byte of EBX 0x01020304), signature 74565 (EAX 0x12345 in decimal), and
    // flags -2147483647 (EDX 0x80000001 printed signed).
    const std::string description = "ExampleCPU004Example CPU 9 2.40GHz474565-2147483647";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(description.data()), description.size()),
              0x325B6B8Cu);
    const std::string registers = "00012345800000010000ABCD";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(registers.data()), registers.size()),
              0xAD5FD041u);
    // The third CRC runs over the first three groups joined without dashes: "6B8C" (low half of
    // 0x325B6B8C) followed by "AD5FD041".
    const std::string t = "6B8CAD5FD041";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(t.data()), t.size()), 0x9E407972u);
    // The groups are 6B8C from the description CRC, AD5F and D041 from the register CRC, and 7972,
    // the low half of 0x9E407972.
    EXPECT_EQ(U8(GetMachineFingerprint(p)), "6B8C-AD5F-D041-7972");
}

TEST(MachineFingerprint, IsStableAndAlwaysNineteenCharacters) {
    FakeMachinePlatform p = FakeMachinePlatform::WorkedExample();
    const std::u16string first = GetMachineFingerprint(p);
    EXPECT_EQ(GetMachineFingerprint(p), first);
    // The processor count is part of the description, so it changes the first group.
    p.processors = 8; // another processor count is another machine
    EXPECT_NE(GetMachineFingerprint(p), first);
    // With every leaf-1 register set to all ones, the digits still come out fixed-width. Each
    // group is padded to four hex digits, giving 4×4 digits plus 3 dashes, or 19 characters.
    p.leaves[1] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    EXPECT_EQ(GetMachineFingerprint(p).size(), 19u);
}

// This runs on the real processor, whose values are not known, so only stability and form are
// checked.
TEST(MachineFingerprint, ThisMachineGivesTheSameWellFormedTextTwice) {
    const std::string first = U8(GetMachineFingerprint());
    EXPECT_EQ(U8(GetMachineFingerprint()), first);
    ASSERT_EQ(first.size(), 19u);
    for (size_t i = 0; i < first.size(); ++i) {
        const bool dash = i == 4 || i == 9 || i == 14;
        const auto c = static_cast<unsigned char>(first[i]);
        // Positions 4, 9 and 14 hold the dashes. Every other character must be an uppercase hex
        // digit.
        EXPECT_TRUE(dash ? c == '-' : std::isxdigit(c) && !std::islower(c)) << first;
    }
}

struct BrandCase {
    std::string bytes48;
    std::string expected;
};

class CpuBrand : public ::testing::TestWithParam<BrandCase> {};

TEST_P(CpuBrand, IsTrimmedOrUnknown) {
    FakeMachinePlatform p = FakeMachinePlatform::WorkedExample();
    std::string bytes = GetParam().bytes48;
    // Shorter case texts are filled out with zero bytes to the 48 bytes SetBrand expects.
    bytes.resize(48, '\0');
    p.SetBrand(bytes);
    EXPECT_EQ(U8(GetCpuBrand(p)), GetParam().expected);
}

// Case by case: all zeros gives "". Blanks, tabs and zeros alone also give "". Leading blanks are
// cut. A zero byte or a tab between words gives "unknown". 48 letters with no zero are kept whole.
INSTANTIATE_TEST_SUITE_P(Cases, CpuBrand,
                         ::testing::Values(BrandCase{std::string(48, '\0'), ""},
                                           BrandCase{"   \t  " + std::string(10, '\0') + "  ", ""},
                                           BrandCase{"   Leading blanks go", "Leading blanks go"},
                                           BrandCase{std::string("Two") + '\0' + "words",
                                                     "unknown"},
                                           BrandCase{"Tab\tinside", "unknown"},
                                           BrandCase{std::string(48, 'x'), std::string(48, 'x')}));

TEST(MachineFingerprint, EmptyBrandGoesStraightFromCountToBrandIndex) {
    FakeMachinePlatform p = FakeMachinePlatform::WorkedExample();
    // With an all-zero brand, GetCpuBrand gives "" (see the first brand case), so nothing sits
    // between the count and the index.
    p.SetBrand(std::string(48, '\0'));
    // Expected from the rule: description = vendor, count, (no brand), index, signature, flags.
    const std::string description = "ExampleCPU004474565-2147483647";
    const uint32_t c1 =
        Crc32(reinterpret_cast<const uint8_t*>(description.data()), description.size());
    const std::string fingerprint = U8(GetMachineFingerprint(p));
    // Only the first group depends on the description. It is the low four hex digits of its CRC.
    EXPECT_EQ(fingerprint.substr(0, 4), U8(HexDigits(c1, 4)));
    // Characters 5 through 13 are "AD5F-D041". The brand is not part of the register text.
    EXPECT_EQ(fingerprint.substr(5, 9), "AD5F-D041"); // the register groups do not change
}

// The flags enter the description as a signed 32-bit decimal: 0x80000001 gives -2147483647, and
// 0xFFFFFFFF gives -1.
TEST(MachineFingerprint, FeatureFlagsPrintSigned) {
    struct Case {
        uint32_t edx;
        std::string printed;
    };
    for (const Case& c : {Case{0x80000001, "-2147483647"}, Case{0x7FFFFFFF, "2147483647"},
                          Case{0xFFFFFFFF, "-1"}, Case{0, "0"}}) {
        FakeMachinePlatform p = FakeMachinePlatform::WorkedExample();
        p.leaves[1].EDX = c.edx;
        const std::string description = "ExampleCPU004Example CPU 9 2.40GHz474565" + c.printed;
        const uint32_t c1 =
            Crc32(reinterpret_cast<const uint8_t*>(description.data()), description.size());
        EXPECT_EQ(U8(GetMachineFingerprint(p)).substr(0, 4), U8(HexDigits(c1, 4))) << c.printed;
    }
}

TEST(MachineIdentityHelpers, HexDigitsClampsAndKeepsLeadingZeros) {
    struct Case {
        uint32_t value;
        int digits;
        const char* text;
    };
    // The digit count is held to 1..8, and the lowest digits are kept. 0 and -3 both give "D", 9
    // gives all eight, and 0xAB padded to 8 gives "000000AB".
    for (const Case& c :
         {Case{0x1234ABCD, 4, "ABCD"}, Case{0xAB, 8, "000000AB"}, Case{0x1234ABCD, 0, "D"},
          Case{0x1234ABCD, -3, "D"}, Case{0x1234ABCD, 9, "1234ABCD"}, Case{0x0A, 2, "0A"}})
        EXPECT_EQ(U8(HexDigits(c.value, c.digits)), c.text) << c.value << "/" << c.digits;
}

TEST(MachineIdentityHelpers, RegisterToCharsTakesLowestByteFirstAndKeepsZeros) {
    // The bytes are taken lowest first: 0x45, 0x78, 0x61, 0x6D give "E", "x", "a", "m".
    EXPECT_EQ(U8(RegisterToChars(0x6D617845)), "Exam");
    const std::u16string withZero = RegisterToChars(0x00410042);
    // Zero bytes stay as U+0000 units, so this register gives four units, not two.
    EXPECT_EQ(withZero, std::u16string(u"B\0A\0", 4));
    // Each byte becomes one UTF-16 unit of the same value, so 0xFF becomes U+00FF.
    EXPECT_EQ(RegisterToChars(0xFF000000)[3], u'\u00FF');
}

TEST(MachineIdentityHelpers, Crc32IsTheIeeeChecksum) {
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
    const std::string check = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value for "123456789".
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
}

TEST(QueryCpuId, FailsWithoutCpuId) {
    FakeMachinePlatform p = FakeMachinePlatform::WorkedExample();
    p.cpuIdAvailable = false;
    try {
        GetMachineFingerprint(p);
        FAIL() << "no error";
    } catch (const ECpuIdError& e) {
        EXPECT_STREQ(e.what(), "Cannot acquire CPU information (CPUID not supported)");
    }
    // When CPUID is missing, the error comes before any leaf is executed.
    EXPECT_TRUE(p.cpuIdCalls.empty());
}

TEST(QueryCpuId, RangeTestComparesStandardSignedAndExtendedUnsigned) {
    FakeMachinePlatform p;
    // Leaf 0 reports a standard limit of 2, and leaf 0x80000000 an extended limit of 0x80000004.
    p.leaves[0] = {2, 0, 0, 0};
    p.leaves[0x80000000] = {0x80000004, 0, 0, 0};

    // An extended leaf is negative as a signed number: it passes without the extended limit.
    p.cpuIdCalls.clear();
    QueryCpuId(p, 0x80000008);
    // As a signed number, 0x80000008 is below 2, so only leaf 0 is asked before the leaf itself.
    // The extended limit is never read.
    EXPECT_EQ(p.cpuIdCalls, (std::vector<uint32_t>{0, 0x80000008}));

    // A standard leaf in range needs only the standard limit.
    p.cpuIdCalls.clear();
    QueryCpuId(p, 2);
    EXPECT_EQ(p.cpuIdCalls, (std::vector<uint32_t>{0, 2}));

    // Above the standard limit and, unsigned, above the extended limit: refused.
    p.leaves[0x80000000] = {3, 0, 0, 0};
    p.cpuIdCalls.clear();
    try {
        // Leaf 4 is above the standard limit 2 and, unsigned, above the extended limit 3, so the
        // query throws before executing it.
        QueryCpuId(p, 4);
        FAIL() << "no error";
    } catch (const ECpuIdError& e) {
        EXPECT_STREQ(e.what(), "CPUID: execution level not supported");
    }
    EXPECT_EQ(p.cpuIdCalls, (std::vector<uint32_t>{0, 0x80000000}));

    // Above the standard limit but not above the extended one: executed.
    p.leaves[0x80000000] = {5, 0, 0, 0};
    p.cpuIdCalls.clear();
    QueryCpuId(p, 4);
    EXPECT_EQ(p.cpuIdCalls, (std::vector<uint32_t>{0, 0x80000000, 4}));
}

TEST(QueryCpuId, FirstFailingQueryStopsTheFingerprint) {
    FakeMachinePlatform p = FakeMachinePlatform::WorkedExample();
    p.leaves[0x80000000] = {0x80000004, 0, 0, 0};
    // A standard limit of 0 puts leaf 1 out of range, and the extended limit is set to 0 below, so
    // the fallback check fails as well.
    p.leaves[0] = FakeMachinePlatform::Regs(0, "Exam", "pleC", "PU00"); // leaf 1 out of range
    p.leaves[0x80000000].EAX = 0;
    EXPECT_THROW(GetMachineFingerprint(p), ECpuIdError);
    // The throw ends the fingerprint before any NetBIOS command is sent.
    EXPECT_TRUE(p.netbiosCalls.empty());
}

TEST(AdapterAddress, FormatsTheFirstLanaAddress) {
    FakeMachinePlatform p = FakeMachinePlatform::WorkedExample();
    EXPECT_EQ(U8(GetAdapterAddress(p)), "00-1A-2B-3C-4D-5E");
    // The three commands go in order: enumerate LANAs with a 256-byte buffer, reset, then adapter
    // status with 60 bytes.
    ASSERT_EQ(p.netbiosCalls.size(), 3u);
    EXPECT_EQ(p.netbiosCalls[0].ncb_command, NCBENUM);
    EXPECT_EQ(p.netbiosCalls[0].ncb_length, 256);
    EXPECT_EQ(p.netbiosCalls[1].ncb_command, NCBRESET);
    const NCB& status = p.netbiosCalls[2];
    EXPECT_EQ(status.ncb_command, NCBASTAT);
    EXPECT_EQ(status.ncb_length, 60);
    // The status call name is "*" followed by 15 zero bytes.
    EXPECT_EQ(status.ncb_callname[0], '*');
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(status.ncb_callname[i], 0) << i;
}

TEST(AdapterAddress, OnlyTheFirstOfSeveralLanasIsUsed) {
    FakeMachinePlatform p = FakeMachinePlatform::WorkedExample();
    p.lanas = {7, 3, 5};
    GetAdapterAddress(p);
    ASSERT_EQ(p.netbiosCalls.size(), 3u);
    // The reset and the status both go to the first listed LANA, 7. LANAs 3 and 5 are never tried.
    EXPECT_EQ(p.netbiosCalls[1].ncb_lana_num, 7);
    EXPECT_EQ(p.netbiosCalls[2].ncb_lana_num, 7);
}

TEST(AdapterAddress, FallsBackOnEveryFailure) {
    struct Case {
        const char* name;
        std::vector<uint8_t> lanas;
        uint8_t reset, status;
        size_t commandsSent;
    };
    // Each failure gives the all-zero address, and no commands follow it: one command when the
    // list is empty, two when reset fails, three when status fails.
    for (const Case& c : {Case{"no LANA", {}, NRC_GOODRET, NRC_GOODRET, 1},
                          Case{"reset fails", {0}, NRC_BRIDGE, NRC_GOODRET, 2},
                          Case{"status fails", {0}, NRC_GOODRET, NRC_BUFLEN, 3}}) {
        FakeMachinePlatform p = FakeMachinePlatform::WorkedExample();
        p.lanas = c.lanas;
        p.resetCode = c.reset;
        p.statusCode = c.status;
        EXPECT_EQ(U8(GetAdapterAddress(p)), "00-00-00-00-00-00") << c.name;
        EXPECT_EQ(p.netbiosCalls.size(), c.commandsSent) << c.name;
    }
}

TEST(AdapterAddress, ThisMachineGivesSeventeenCharacters) {
    const std::string address = U8(GetAdapterAddress());
    // Six two-digit groups and five dashes make 17 characters, with dashes at positions 2, 5, 8,
    // 11 and 14.
    ASSERT_EQ(address.size(), 17u);
    for (size_t i = 2; i < 17; i += 3)
        EXPECT_EQ(address[i], '-');
}

} // namespace
} // namespace kolve
