// The demo portal's HTML pages, in Turkish. Every text that comes from a request is
// HTML-escaped. The titles stay in one form ("Kolve Portal - " and a state) that tests and
// benchmarks read from the window's caption.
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
// Titled "Kolve Portal - 431" or "... 413": the request's headers or body are too large.
std::string TooLargePage(int status);

} // namespace kolve
