// remember-loop: writes the remembered sign-in beside itself over and over, alternating
// between two complete sign-ins, until it is killed. The kill test ends it at random moments
// to show that "vqr.ini" is always one whole file.
#include <string>

#include "tests/signin/RememberedBesideProgram.h"

int main() {
    for (unsigned long round = 0;; ++round) {
        const bool first = round % 2 == 0;
        kolve::test::RememberBesideProgram(true, first ? u"ALPHA-1" : u"BETA-22",
                                           first ? u"alice" : u"bob",
                                           first ? u"first password" : u"second password");
    }
}
