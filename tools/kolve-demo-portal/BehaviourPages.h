// The demo portal's browser behaviour pages: one page for each everyday behaviour of the
// portal window (pop-ups, downloads, page dialogs, HTTP sign-in, printing, file upload, keys
// and zoom, links for other programs, permissions, a stopped page), so that each can be tried
// by hand and driven by the end-to-end tests. Each page also reacts to a single letter key,
// named on the page, so that a test can act on it by keyboard. Every text that comes from a
// request is HTML-escaped.
#pragma once

#include <cstdint>
#include <string>

namespace kolve {

// Titled "Kolve Portal - behaviours"; links to every page below.
std::string BehaviourIndexPage(const std::string& untrustedAddress);
// Titled "Kolve Portal - pop-ups " + `token` (the value of the cookie it sets).
std::string PopupsPage(const std::string& token);
// Titled "Kolve Portal - pop-up " + the cookie value it received ("none" without one).
std::string PopupPage(const std::string& cookie);
// Titled "Kolve Portal - downloads".
std::string DownloadsPage();
// The bytes of the demo download: every byte value 0..255, four times.
std::string DownloadBytes();
// Titled "Kolve Portal - dialogs"; the title then reports each dialog's outcome.
std::string DialogsPage();
// Titled "Kolve Portal - authenticated " + the user.
std::string AuthenticatedPage(const std::string& user);
// Titled "Kolve Portal - 401"; sent with the request for a user name and password.
std::string AuthenticationRefusedPage();
// Titled "Kolve Portal - print".
std::string PrintPage();
// Titled "Kolve Portal - upload"; and the page after an upload, titled with name and size.
std::string UploadPage();
std::string UploadedPage(const std::string& name, size_t size);
// Titled "Kolve Portal - keys load N width W dpr D": N counts the loads of this page, W and D
// are the page's innerWidth and devicePixelRatio, kept current as the zoom changes, followed by
// " found " and the selected text while there is one (finding in the page selects the match).
std::string KeysPage(uint64_t load, const std::string& part);
// Titled "Kolve Portal - links".
std::string LinksPage();
// Titled "Kolve Portal - permissions"; the title then reports each answer.
std::string PermissionsPage();
// Titled "Kolve Portal - stop N": N counts the loads of this page.
std::string StopPage(uint64_t load);

} // namespace kolve
