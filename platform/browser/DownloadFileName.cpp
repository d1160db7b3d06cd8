// Choosing a download's file name.
#include "platform/browser/DownloadFileName.h"

namespace kolve {
namespace {

constexpr char kFallbackName[] = "download";
constexpr int kMostNumbers = 9999;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string SafeDownloadName(const std::string& suggested) {
    // This keeps what follows the last slash or backslash, so "../../.bashrc" gives ".bashrc"
    // whichever separator the server used.
    std::string name = suggested.substr(
        suggested.find_last_of("/\\") == std::string::npos ? 0 : suggested.find_last_of("/\\") + 1);
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    }
    // Leading dots and blanks go first, then trailing ones: ".bashrc" becomes "bashrc", and ".."
    // ends empty and falls back to "download".
    name.erase(0, name.find_first_not_of(". "));
    name.erase(name.find_last_not_of(". ") + 1);
    return name.empty() ? kFallbackName : name;
}

std::string NumberedName(const std::string& name, int number) {
    // A dot at position 0 marks a name with no extension, so ".profile" gives ".profile (1)". The
    // dot > 4 test turns ".tar.gz" into ".tar (1).gz" rather than leaving an empty stem.
    size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string::npos)
        dot = name.size();
    else if (EndsWith(name.substr(0, dot), ".tar") && dot > 4)
        dot -= 4;
    return name.substr(0, dot) + " (" + std::to_string(number) + ")" + name.substr(dot);
}

std::optional<std::filesystem::path>
FreeDownloadPath(const std::filesystem::path& folder, const std::string& name,
                 const std::function<bool(const std::filesystem::path&)>& taken) {
    if (!taken(folder / name))
        return folder / name;
    // At most ten thousand names are asked of `taken`: the plain name, then 1 through
    // kMostNumbers.
    for (int number = 1; number <= kMostNumbers; ++number) {
        const std::filesystem::path candidate = folder / NumberedName(name, number);
        if (!taken(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace kolve
