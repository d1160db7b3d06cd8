// Whether a browser profile folder can be used. WebKit quietly runs without a profile when it
// cannot write its folder, so the loader checks first and reports what is wrong.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kolve {

// Creates the folder (and its parents) when missing and writes and removes a probe file in
// it. Returns nothing when that works, otherwise a sentence naming the folder and the cause.
std::optional<std::string> CheckProfileFolder(const std::filesystem::path& folder);

} // namespace kolve
