// Base64 in the standard alphabet of RFC 4648 ("+" and "/"), with "=" fill and no line breaks:
// the encoding, and the strict decoding of texts that are exactly such an encoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolve {

std::string Base64Encode(std::string_view bytes);

// The value 0 to 63 of a character of the alphabet; -1 for any other character, "=" too.
int Base64Value(char c);

// The bytes of a text that Base64Encode gives for them: whole groups of four, "=" only as the
// last one or two characters, and the unused bits of the last group zero. Any other text gives
// nothing, so no two texts decode to the same bytes.
std::optional<std::string> Base64DecodeCanonical(std::string_view text);

} // namespace kolve
