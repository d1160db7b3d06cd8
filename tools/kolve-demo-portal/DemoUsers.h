// DemoUsers: who may sign in to the demo portal. Read from the [users] section of the demo's
// settings file (UTF-8), one line per user:
//     customer code/user code=password
// Blanks around the codes and the password are ignored; ";" and "#" start comment lines. The
// portal accepts a link only when its codes name a user here and its password hash is that
// user's password's hash; without a [users] section nobody signs in.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "tools/kolve-demo-portal/SignInCheck.h"

namespace kolve {

class DemoUsers {
public:
    // Parses the settings file's text; throws std::runtime_error naming the line of a [users]
    // entry without "/" or "=".
    static DemoUsers Parse(std::string_view text);
    static DemoUsers Read(const std::filesystem::path& file);

    // Whether the link's customer code, user code and password hash are a known user's.
    bool Accepts(const SignInFields& fields) const;
    size_t Count() const { return passwordHashes_.size(); }

private:
    // (customer, user) -> the lower-case MD5 the sign-in link carries for the password.
    std::map<std::pair<std::u16string, std::u16string>, std::u16string> passwordHashes_;
};

} // namespace kolve
