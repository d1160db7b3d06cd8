// The private-profile operations the system calls, shaped like GetPrivateProfileStringW.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kolve {

// A value is read into a buffer of this many UTF-16 units, the last one for the terminating
// zero: at most kProfileBufferUnits - 1 units of a stored value come back.
inline constexpr size_t kProfileBufferUnits = 2048;

// Reads one value of a section. A missing file, section or key gives `defaultValue`; an
// unreadable file counts as missing. The active ANSI code page decodes files without BOM.
std::u16string GetPrivateProfileString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view defaultValue,
                                       const std::filesystem::path& file);

// The bytes of a file, or nothing when it cannot be opened or read (missing, a directory,
// no permission).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

} // namespace kolve
