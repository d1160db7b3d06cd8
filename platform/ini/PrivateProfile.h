// The private-profile operations the system calls, shaped like GetPrivateProfileStringW and
// WritePrivateProfileStringW, on files in the stand-in ANSI code page or UTF-16LE.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/ini/FileBytes.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/IniWriteError.h"

namespace kolve {

// Reads one value of a section. A missing file, section or key gives `defaultValue`; an
// unreadable file counts as missing, and so do a symbolic link in the file's place (on Windows
// any reparse point, see IsLinkInPlace) and a file larger than kIniFileLimit. At most
// kProfileBufferUnits - 1 units come back. The active ANSI code page decodes files without BOM.
std::u16string GetPrivateProfileString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view defaultValue,
                                       const std::filesystem::path& file);

// The whole file as one document, for reading several values from one state of it. A missing
// or unreadable file gives an empty document, as for GetPrivateProfileString.
IniDocument ReadPrivateProfile(const std::filesystem::path& file);

// The same for a caller that must tell an empty file from one it could not read: no file (or a
// link in its place) gives an empty document, but a file that is there and cannot be read, is
// not a regular file or is larger than kIniFileLimit throws FileReadError.
IniDocument ReadPrivateProfileOrFail(const std::filesystem::path& file);

// Writes one value, creating the file and the section when they are missing (see
// IniDocument::Set for where it goes and FileReplacement for how the file is replaced).
// Throws IniWriteError; the file is then as it was.
void WritePrivateProfileString(std::u16string_view section, std::u16string_view key,
                               std::u16string_view value, const std::filesystem::path& file);

struct IniEntry {
    std::u16string_view Key;
    std::u16string_view Value;
};

// Writes several keys of one section, in the given order, as one replacement of the file:
// either all of them are written or, when anything fails, none. Throws IniWriteError.
void WritePrivateProfileValues(std::u16string_view section, std::span<const IniEntry> entries,
                               const std::filesystem::path& file);

} // namespace kolve
