// Reads a shortcut's target from its LinkInfo block.
#include "tests/e2e/harness/ShellLink.h"

#include <cstdint>

#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

constexpr size_t kHeaderSize = 0x4C;
constexpr uint32_t kHasLinkTargetIdList = 0x1;
constexpr uint32_t kHasLinkInfo = 0x2;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x1;

uint32_t Read(const std::string& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= uint32_t(static_cast<unsigned char>(bytes.at(at + i))) << (8 * i);
    return value;
}

// The zero-terminated ANSI string at `at`.
std::string StringAt(const std::string& bytes, size_t at) {
    const size_t end = bytes.find('\0', at);
    if (end == std::string::npos)
        throw std::out_of_range("unterminated string");
    return bytes.substr(at, end - at);
}

} // namespace

std::string ShellLinkTarget(const std::filesystem::path& lnk) {
    const std::string bytes = ReadFile(lnk);
    try {
        if (bytes.size() < kHeaderSize || Read(bytes, 0, 4) != kHeaderSize)
            return {};
        const uint32_t flags = Read(bytes, 0x14, 4);
        size_t at = kHeaderSize;
        if (flags & kHasLinkTargetIdList)
            at += 2 + Read(bytes, at, 2);
        if (!(flags & kHasLinkInfo))
            return {};
        const size_t info = at;
        if (!(Read(bytes, info + 8, 4) & kVolumeIdAndLocalBasePath))
            return {};
        return StringAt(bytes, info + Read(bytes, info + 16, 4)) +
               StringAt(bytes, info + Read(bytes, info + 24, 4));
    } catch (const std::out_of_range&) {
        return {};
    }
}

} // namespace kolve::test
