// start-failure-helper: reports a fixed reason with Turkish letters, as the launcher reports a
// failed start, and exits with 1. The text is built in, not passed: a Windows program's char
// arguments arrive in the ANSI code page, not UTF-8.
#include "platform/process/CommandLineAnswer.h"

int main() {
    kolve::ReportStartFailure("kolve-b2b: pencere açılamıyor (Şifre, ğüşıöç)\n", u"Kolve B2B v3");
    return 1;
}
