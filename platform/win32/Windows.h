// Windows.h: <windows.h> the one way this tree includes it. Every Windows file of the tree
// includes this instead, so that all of them see the system headers alike: wide-character
// calls by default (UNICODE), no min and max macros (NOMINMAX), and the declarations of
// Windows 10 (_WIN32_WINNT 0x0A00; the program still starts on Windows 7, which a build check
// of its imports holds it to). The top CMakeLists.txt sets them for every Windows target; a
// file compiled without them stops here instead of meeting the ANSI calls.
#pragma once

#if !defined(UNICODE) || !defined(_UNICODE) || !defined(NOMINMAX) || _WIN32_WINNT != 0x0A00
#error "Windows files are built with UNICODE, _UNICODE, NOMINMAX and _WIN32_WINNT=0x0A00"
#endif

#include <windows.h>
