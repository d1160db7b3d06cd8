// The values shared with the portal that the sign-in link is built with. They come from
// portal.ini at start, never from the source, and are handed to what builds the link.
#pragma once

#include <string>

namespace kolve {

struct PortalSettings;

struct LinkConstants {
    std::u16string PortalOrigin;       // "https://host[:port]" of the portal's server
    std::u16string PayloadKeyText;     // 32 ASCII letters or digits: the AES-256 key
    std::u16string PayloadIVText;      // 16 ASCII letters or digits: the CBC vector
    std::u16string SignaturePrefixTag; // 5 ASCII characters before the signed payload
    std::u16string SignatureSuffixTag; // 2 ASCII characters after it
};

LinkConstants LinkConstantsFrom(const PortalSettings& settings);

} // namespace kolve
