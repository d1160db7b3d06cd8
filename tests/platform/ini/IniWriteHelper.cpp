// ini-write-helper FILE SECTION KEY VALUE [KEY VALUE]...: writes the values into one section
// of an INI file as one replacement, in a process of its own, so that tests can inject faults
// (see TestFaults.h) and kill it midway. Exit 0: written; 1: the write failed (the message on
// stderr); 2: wrong arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ini/PrivateProfile.h"
#include "platform/text/Utf.h"
#include "tests/platform/ini/TestFaults.h"

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 3) % 2 != 0) {
        std::fputs("usage: ini-write-helper FILE SECTION KEY VALUE [KEY VALUE]...\n", stderr);
        return 2;
    }
    kolve::test::ApplyTestFaults();
    std::vector<std::u16string> texts;
    for (int i = 2; i < argc; ++i)
        texts.push_back(kolve::Utf8ToUtf16(argv[i]));
    std::vector<kolve::IniEntry> entries;
    for (size_t i = 1; i + 1 < texts.size(); i += 2)
        entries.push_back({texts[i], texts[i + 1]});
    try {
        kolve::WritePrivateProfileValues(texts[0], entries, argv[1]);
    } catch (const kolve::IniWriteError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
