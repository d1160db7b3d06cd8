// HTML escaping for the pages the program and its demo portal make themselves.
#pragma once

#include <string>

namespace kolve {

// Escapes & < > " ' so that the text shows as it is, inside elements and attribute values.
std::string EscapeHtml(const std::string& text);

} // namespace kolve
