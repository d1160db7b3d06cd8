// The running executable's file version ("3.0.0.1"), as its version resource gives it.
#pragma once

#include <string>

namespace kolve {

// The "FileVersion" text of the running executable. Empty when it has none.
std::u16string ExecutableFileVersion();

} // namespace kolve
