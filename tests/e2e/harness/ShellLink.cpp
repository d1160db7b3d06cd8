// Reads a shortcut's target from its LinkInfo block and its description from its string data.
#include "tests/e2e/harness/ShellLink.h"

#include <cstdint>
#include <stdexcept>

#include "platform/text/Utf.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

constexpr size_t kHeaderSize = 0x4C;
constexpr uint32_t kHasLinkTargetIdList = 0x1;
constexpr uint32_t kHasLinkInfo = 0x2;
constexpr uint32_t kHasName = 0x4;
constexpr uint32_t kIsUnicode = 0x80;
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

// A string of the string data at `at`: a count of characters, then UTF-16LE or ANSI ones.
// Wine counts a terminating zero too, which the format does not have; it is dropped.
std::string CountedStringAt(const std::string& bytes, size_t at, bool unicode) {
    const size_t count = Read(bytes, at, 2);
    std::u16string text;
    for (size_t i = 0; i < count; ++i)
        text += static_cast<char16_t>(unicode ? Read(bytes, at + 2 + 2 * i, 2)
                                              : Read(bytes, at + 2 + i, 1));
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return unicode ? Utf16ToUtf8(text) : std::string(text.begin(), text.end());
}

} // namespace

ShellLink ReadShellLink(const std::filesystem::path& lnk) {
    const std::string bytes = ReadFile(lnk);
    ShellLink link;
    try {
        if (bytes.size() < kHeaderSize || Read(bytes, 0, 4) != kHeaderSize)
            return link;
        const uint32_t flags = Read(bytes, 0x14, 4);
        size_t at = kHeaderSize;
        if (flags & kHasLinkTargetIdList)
            at += 2 + Read(bytes, at, 2);
        if (flags & kHasLinkInfo) {
            if (Read(bytes, at + 8, 4) & kVolumeIdAndLocalBasePath)
                link.target = StringAt(bytes, at + Read(bytes, at + 16, 4)) +
                              StringAt(bytes, at + Read(bytes, at + 24, 4));
            at += Read(bytes, at, 4);
        }
        // The name string comes first in the string data.
        if (flags & kHasName)
            link.description = CountedStringAt(bytes, at, flags & kIsUnicode);
    } catch (const std::out_of_range&) {
        return {};
    }
    return link;
}

} // namespace kolve::test
