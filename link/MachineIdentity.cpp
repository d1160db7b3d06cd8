// Machine fingerprint and adapter address.
#include "link/MachineIdentity.h"

#include <algorithm>
#include <zlib.h>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/text/Trim.h"

namespace kolve {
namespace {

// Forwards each query unchanged to the platform function of the same name; OnlineProcessorCount
// supplies the processor count.
class SystemPlatform final : public MachinePlatform {
public:
    bool CpuIdFlagToggles() override { return kolve::CpuIdFlagToggles(); }
    CpuIdRegisters ExecuteCpuId(uint32_t leaf) override { return kolve::ExecuteCpuId(leaf); }
    int32_t NumberOfProcessors() override { return OnlineProcessorCount(); }
    uint8_t Netbios(NCB& ncb) override { return kolve::Netbios(ncb); }
};

// Signed decimal digits widened to UTF-16, so a register cast to int32_t with its top bit set
// prints with a minus sign.
std::u16string Decimal(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The CRC is taken over the text's bytes in the active ANSI code page, not over its UTF-16 units.
uint32_t Crc32OfText(const std::u16string& text) {
    const std::string bytes = ActiveCodePage().ToAnsi(text);
    return Crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

MachinePlatform& SystemMachinePlatform() {
    // Made once, at the first call, and shared by every caller for the rest of the process.
    static SystemPlatform platform;
    return platform;
}

bool IsCpuIdAvailable(MachinePlatform& platform) {
    return platform.CpuIdFlagToggles();
}

CpuIdRegisters QueryCpuId(MachinePlatform& platform, uint32_t leaf) {
    if (!IsCpuIdAvailable(platform))
        throw ECpuIdError("Cannot acquire CPU information (CPUID not supported)");
    const auto highestStandard = static_cast<int32_t>(platform.ExecuteCpuId(0).EAX);
    // The standard limit is compared as signed numbers, so extended leaves (0x80000000 and
    // up, negative as signed) always pass without the extended limit being read.
    if (highestStandard < static_cast<int32_t>(leaf)) {
        const uint32_t highestExtended = platform.ExecuteCpuId(0x80000000).EAX;
        if (leaf > highestExtended)
            throw ECpuIdError("CPUID: execution level not supported");
    }
    return platform.ExecuteCpuId(leaf);
}

// Bytes are taken lowest first, so 0x44434241 gives "ABCD". A zero byte becomes a NUL character
// rather than ending the text.
std::u16string RegisterToChars(uint32_t value) {
    std::u16string chars(4, u'\0');
    for (int i = 0; i < 4; ++i)
        chars[i] = static_cast<char16_t>((value >> (8 * i)) & 0xFF);
    return chars;
}

std::u16string GetCpuVendor(MachinePlatform& platform) {
    const CpuIdRegisters r = QueryCpuId(platform, 0);
    return RegisterToChars(r.EBX) + RegisterToChars(r.EDX) + RegisterToChars(r.ECX);
}

std::u16string GetCpuBrand(MachinePlatform& platform) {
    std::u16string brand;
    // Three leaves of four registers each give 48 characters.
    for (uint32_t leaf = 0x80000002; leaf <= 0x80000004; ++leaf) {
        const CpuIdRegisters r = QueryCpuId(platform, leaf);
        brand += RegisterToChars(r.EAX) + RegisterToChars(r.EBX) + RegisterToChars(r.ECX) +
                 RegisterToChars(r.EDX);
    }
    brand = Trim(brand);
    // Any control character still inside the brand after trimming replaces the whole brand with
    // "unknown".
    for (const char16_t c : brand)
        if (c < u' ')
            return u"unknown";
    return brand;
}

int32_t GetProcessorCount(MachinePlatform& platform) {
    return platform.NumberOfProcessors();
}

// 24 hex digits: EAX of the first leaf-1 query, then EDX and ECX of the second.
std::u16string GetCpuRegisterHex(MachinePlatform& platform) {
    const CpuIdRegisters first = QueryCpuId(platform, 1);
    const CpuIdRegisters second = QueryCpuId(platform, 1);
    return HexDigits(first.EAX, 8) + HexDigits(second.EDX, 8) + HexDigits(second.ECX, 8);
}

uint32_t Crc32(const uint8_t* bytes, size_t length) {
    // Starts from zlib's initial CRC value and feeds the bytes in pieces of at most 2^30, so each
    // length fits zlib's uInt. A zero length returns the initial value.
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        const auto chunk = static_cast<uInt>(std::min<size_t>(length, 1u << 30));
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        length -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

std::u16string HexDigits(uint32_t value, int digits) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    // The count is clamped to 1..8. Digits are written from the right, so leading zeros fill and
    // higher nibbles are dropped: HexDigits(0x1234ABCD, 4) gives "ABCD", and HexDigits(0xA, 3)
    // gives "00A".
    digits = std::clamp(digits, 1, 8);
    std::u16string text(static_cast<size_t>(digits), u'0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return text;
}

// The processor description and the register hex are checksummed separately. The low four hex
// digits of the first CRC and all eight of the second make a 12-digit text, which is cut into
// three groups of four. The low four digits of that text's own CRC form the fourth group.
std::u16string GetMachineFingerprint(MachinePlatform& platform) {
    std::u16string description = GetCpuVendor(platform);
    description += Decimal(GetProcessorCount(platform));
    description += GetCpuBrand(platform);
    description += Decimal(QueryCpuId(platform, 1).EBX & 0xFF);
    description += Decimal(static_cast<int32_t>(QueryCpuId(platform, 1).EAX));
    description += Decimal(static_cast<int32_t>(QueryCpuId(platform, 1).EDX));
    const uint32_t c1 = Crc32OfText(description);
    const uint32_t c2 = Crc32OfText(GetCpuRegisterHex(platform));
    const std::u16string t = HexDigits(c1, 4) + HexDigits(c2, 8);
    const uint32_t c3 = Crc32OfText(t);
    return t.substr(0, 4) + u"-" + t.substr(4, 4) + u"-" + t.substr(8, 4) + u"-" + HexDigits(c3, 4);
}

std::u16string GetLanaAdapterAddress(MachinePlatform& platform, uint8_t lana) {
    NCB reset{};
    // The LANA is reset before its status is asked for; a failure of either command gives the
    // fallback address.
    reset.ncb_command = NCBRESET;
    reset.ncb_lana_num = lana;
    if (platform.Netbios(reset) != NRC_GOODRET)
        return kFallbackAdapterAddress;

    uint8_t buffer[sizeof(ADAPTER_STATUS)] = {};
    NCB status{};
    status.ncb_command = NCBASTAT;
    status.ncb_lana_num = lana;
    // A call name of "*" asks for the local adapter's status. Its first six bytes are the hardware
    // address, written as two upper-case hex digits each.
    status.ncb_callname[0] = '*';
    status.ncb_buffer = buffer;
    status.ncb_length = sizeof buffer;
    if (platform.Netbios(status) != NRC_GOODRET)
        return kFallbackAdapterAddress;

    std::u16string text;
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            text += u'-';
        text += HexDigits(buffer[i], 2);
    }
    return text;
}

std::u16string GetAdapterAddress(MachinePlatform& platform) {
    LANA_ENUM lanas{};
    NCB enumerate{};
    enumerate.ncb_command = NCBENUM;
    enumerate.ncb_buffer = reinterpret_cast<uint8_t*>(&lanas);
    enumerate.ncb_length = sizeof lanas;
    // The return code is deliberately not consulted: a failed enumeration leaves the count
    // at zero, which gives the fallback below.
    platform.Netbios(enumerate);
    if (lanas.length == 0)
        return kFallbackAdapterAddress;
    return GetLanaAdapterAddress(platform, lanas.lana[0]);
}

} // namespace kolve
