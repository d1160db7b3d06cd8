// The demo portal's HTML pages. Every text that comes from a request is HTML-escaped.
#pragma once

#include <optional>
#include <string>

#include "platform/text/Html.h"

#include "tools/kolve-demo-portal/SignInCheck.h"

namespace kolve {

// Titled "Kolve Portal - " and the customer code; shows the four identifying fields.
std::string SignedInPage(const SignInFields& fields);
// Titled "Kolve Portal - 403"; says why the link was refused.
std::string RefusedPage(SignInVerdict verdict);
// Titled "Kolve Portal - session: present" or "... none"; names the customer when known.
std::string HomePage(bool hasSessionCookie, const std::optional<std::string>& customer);

} // namespace kolve
