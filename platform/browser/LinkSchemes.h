// Which links the browser shows itself and which belong to another program of the desktop
// (mail, telephone, ...), decided by the address's scheme.
#pragma once

#include <string>

namespace kolve {

enum class LinkTarget {
    Browser,  // http, https, about, data, blob, file: the page shows it
    External, // a well-formed scheme of any other kind: the desktop's handler, if the user agrees
    Invalid,  // no well-formed scheme, or a script one (javascript:): nothing is opened
};

LinkTarget ClassifyLink(const std::string& uri);

// The scheme in lower case ("mailto"), or empty when the address has no well-formed one.
std::string LinkScheme(const std::string& uri);

} // namespace kolve
