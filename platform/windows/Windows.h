// Windows.h: <windows.h> the one way this tree includes it. Every file that needs the Windows
// API includes this header, first among the project's includes, and never <windows.h> (nor
// <winsock2.h> or <objbase.h>) directly, so that all of them see the system headers alike:
// - wide-character calls by default (UNICODE), no min and max macros (NOMINMAX), and the
//   declarations of Windows 10 (_WIN32_WINNT 0x0A00; the program still starts on Windows 7,
//   which a build check of its imports holds it to). The top CMakeLists.txt sets them for
//   every Windows target; a file compiled without them stops here instead of meeting the ANSI
//   calls.
// - only the core of <windows.h> (WIN32_LEAN_AND_MEAN): a file includes the further system
//   headers it uses itself (<nb30.h>, <ole2.h>, <shellapi.h>, ...). So no header comes in
//   unasked: <nb30.h>'s command and return codes, for one, are macros that would rewrite the
//   constants of the same names in platform/netbios/Netbios.h.
// - <winsock2.h>, before <windows.h> as Windows Sockets 2 asks: the IP helper (<iphlpapi.h>,
//   whose list of adapters the NetBIOS test compares with) needs its socket address types, and
//   here no file can meet it after <windows.h>.
// - <objbase.h>: COM, which the application object initialises on the user-interface thread
//   and the WebView2 backend speaks.
#pragma once

#if !defined(UNICODE) || !defined(_UNICODE) || !defined(NOMINMAX) || _WIN32_WINNT != 0x0A00
#error "Windows files are built with UNICODE, _UNICODE, NOMINMAX and _WIN32_WINNT=0x0A00"
#endif

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <winsock2.h>

#include <windows.h>

#include <objbase.h>
