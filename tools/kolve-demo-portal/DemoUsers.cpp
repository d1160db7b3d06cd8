// Reading the demo portal's users.
#include "tools/kolve-demo-portal/DemoUsers.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "link/SignInLink.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// Any line starting with "[" is a header, so a later section ends [users] and its lines are
// skipped again.
bool IsSectionHeader(const std::u16string& line) {
    return !line.empty() && line.front() == u'[';
}

// Lowers only A to Z, so "[USERS]" matches, but blanks inside the brackets, as in "[ users ]", do
// not.
bool IsUsersHeader(const std::u16string& line) {
    std::u16string name = line;
    for (char16_t& c : name)
        c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    return name == u"[users]";
}

} // namespace

DemoUsers DemoUsers::Parse(std::string_view text) {
    DemoUsers users;
    bool inUsers = false;
    std::istringstream lines{std::string(text)};
    // Counts blank and comment lines too, so an error names the line as it stands in the file.
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        ++number;
        // Drops a UTF-8 byte-order mark, which would otherwise keep a header on the first line
        // from being seen.
        if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0)
            raw.erase(0, 3);
        const std::u16string line = Trim(Utf8ToUtf16(raw));
        if (line.empty() || line.front() == u';' || line.front() == u'#')
            continue;
        if (IsSectionHeader(line)) {
            inUsers = IsUsersHeader(line);
            continue;
        }
        if (!inUsers)
            continue;
        // The first "/" ends the customer code and the first "=" ends the user code. So "C/U=a=b"
        // gives the password "a=b", while "C=x/y" throws because its slash follows the equals
        // sign.
        const size_t equals = line.find(u'=');
        const size_t slash = line.find(u'/');
        if (equals == std::u16string::npos || slash == std::u16string::npos || slash > equals)
            throw std::runtime_error("[users] line " + std::to_string(number) +
                                     " is not \"customer code/user code=password\"");
        const std::u16string customer = Trim(line.substr(0, slash));
        const std::u16string user = Trim(line.substr(slash + 1, equals - slash - 1));
        const std::u16string password = Trim(line.substr(equals + 1));
        // try_emplace keeps the first line for a customer and user pair and ignores later
        // duplicates. Only the hash is kept, for Accepts to compare with the hash in the link.
        users.passwordHashes_.try_emplace({customer, user}, Md5HexLower(password));
    }
    return users;
}

DemoUsers DemoUsers::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // Only std::runtime_error is rewrapped, with the file's path put in front.
    try {
        return Parse(text.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

bool DemoUsers::Accepts(const SignInFields& fields) const {
    const auto found = passwordHashes_.find({fields.Customer, fields.User});
    return found != passwordHashes_.end() && found->second == fields.PasswordHash;
}

} // namespace kolve
