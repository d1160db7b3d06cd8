// process-echo-helper VARIABLE [ARGUMENT]...: the child of the RunProcess tests. Writes each
// ARGUMENT as <ARGUMENT> on a line of its own to standard output; then 100 000 "e" to standard
// error before it reads anything, so that a parent that feeds standard input before draining
// the outputs would wait for ever; then copies standard input to standard output, and ends
// standard error with the value of the environment variable VARIABLE, or "(unset)". Exits
// with 7. All bytes pass unchanged (no text-mode line ends on Windows).
#include <cstdio>
#include <cstdlib>
#include <string>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (argc < 2)
        return 2;
    for (int i = 2; i < argc; ++i)
        std::printf("<%s>\n", argv[i]);
    std::fflush(stdout);
    const std::string noise(100'000, 'e');
    std::fwrite(noise.data(), 1, noise.size(), stderr);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        std::fwrite(buffer, 1, n, stdout);
    const char* value = std::getenv(argv[1]);
    std::fputs(value != nullptr ? value : "(unset)", stderr);
    return 7;
}
