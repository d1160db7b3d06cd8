# Install-time script: writes kolve-b2b.desktop into the application folder with its Exec line
# naming the installed launcher. The path is quoted and escaped as desktop entries require, so
# that a folder with blanks or shell characters still starts the right program.
# In: KOLVE_DESKTOP_TEMPLATE (the entry with a placeholder Exec line), CMAKE_INSTALL_PREFIX.

set(launcher "${CMAKE_INSTALL_PREFIX}/kolve-b2b")
if(launcher MATCHES "[\n\r]")
    message(FATAL_ERROR "The install folder's name holds a line break: ${CMAKE_INSTALL_PREFIX}")
endif()

# Quoting inside the command line: a backslash, double quote, backquote and dollar sign get a
# backslash; then the entry's own string escaping doubles every backslash; a per cent sign is
# written twice because a single one starts a field code.
string(REPLACE "\\" "\\\\" quoted "${launcher}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")

# A literal replacement: a regular expression's replacement would read the backslashes.
file(READ "${KOLVE_DESKTOP_TEMPLATE}" entry)
string(REGEX MATCH "\nExec=[^\n]*" placeholder "${entry}")
if(NOT placeholder)
    message(FATAL_ERROR "${KOLVE_DESKTOP_TEMPLATE} has no Exec line")
endif()
string(REPLACE "${placeholder}" "\nExec=\"${quoted}\"" entry "${entry}")

set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/kolve-b2b.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/kolve-b2b.desktop")
