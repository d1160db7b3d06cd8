#!/usr/bin/env bash
# The Windows programs load on Windows 7 SP1, the oldest Windows their manifest names: every
# library they import at load time is one Windows 7 has, and every function they import from
# it is declared by the Windows headers for Windows 7 (_WIN32_WINNT=0x0601), not only for a
# later Windows. The C runtime's (msvcrt.dll, Windows' own since long before Windows 7) and our
# own Rijndael.dll's are not checked against the headers.
#   windows7-imports.sh OBJDUMP CXX PROGRAM...
set -euo pipefail
objdump=$1 cxx=$2
shift 2

# Libraries of Windows 7 SP1 that a program of ours may import.
windows7_libraries=(advapi32.dll bcrypt.dll comctl32.dll crypt32.dll gdi32.dll kernel32.dll
    msvcrt.dll netapi32.dll ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll
    uxtheme.dll version.dll winhttp.dll ws2_32.dll rijndael.dll)

source "$(dirname "$0")/checks.sh"

# "library function" lines of a program's import table.
imports() {
    "$objdump" -p "$1" | awk '
        /DLL Name:/ { library = tolower($3); next }
        /^$/ { library = "" }
        library != "" && /^\t[0-9a-f]+\t *[0-9]+ +[A-Za-z_]/ { print library, $3 }'
}

# The functions that the headers do not declare for Windows 7: compiles a reference to each.
not_for_windows7() {
    {
        # Windows Sockets 2 before windows.h, which would otherwise bring in the first version.
        printf '#include <winsock2.h>\n#include <ws2tcpip.h>\n#include <windows.h>\n'
        for header in aclapi.h commctrl.h uxtheme.h ole2.h oleauto.h winver.h bcrypt.h nb30.h \
            shlobj.h shlwapi.h wincrypt.h winhttp.h; do
            printf '#include <%s>\n' "$header"
        done
        printf 'void Probe() {\n'
        sed 's/.*/    (void)\&&;/'
        printf '}\n'
    } >"$work/probe.cpp"
    "$cxx" -std=c++20 -fsyntax-only -fmax-errors=0 -D_WIN32_WINNT=0x0601 -DWINVER=0x0601 \
        -DNTDDI_VERSION=0x06010000 "$work/probe.cpp" 2>&1 |
        sed -n "s/.*error: .\([A-Za-z0-9_]*\). was not declared in this scope.*/\1/p" | sort -u
}

# The check itself must be able to fail: a function of Windows 10 1607 is refused.
if [ "$(echo GetDpiForWindow | not_for_windows7)" != GetDpiForWindow ]; then
    fail "the header check does not refuse GetDpiForWindow"
fi

for program in "$@"; do
    name=$(basename "$program")
    imports "$program" >"$work/imports"
    if [ ! -s "$work/imports" ]; then
        fail "$name: no import table read"
        continue
    fi
    while read -r library; do
        case " ${windows7_libraries[*]} " in
        *" $library "*) ;;
        *) fail "$name imports $library, which Windows 7 does not have" ;;
        esac
    done < <(cut -d' ' -f1 "$work/imports" | sort -u)
    while read -r function; do
        fail "$name imports $function, which Windows 7 does not have"
    done < <(grep -v -e '^msvcrt.dll ' -e '^rijndael.dll ' "$work/imports" | cut -d' ' -f2 |
        not_for_windows7)
    echo "$name: $(wc -l <"$work/imports") functions imported, from $(cut -d' ' -f1 "$work/imports" | sort -u | wc -l) libraries"
done

end_checks
echo "every import is one Windows 7 SP1 has"
