// A launcher killed while it writes "vqr.ini" never leaves a torn file: a program that
// rewrites the remembered sign-in in a loop is killed with SIGKILL at random moments, and
// each time the file reads back as one whole sign-in of the two it alternates between.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/text/Utf.h"
#include "signin/RememberedSignIn.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

const char kPortalIni[] = "[portal]\r\nHost=127.0.0.1\r\n"
                          "PayloadKey=abcdefghijklmnopqrstuvwxyz012345\r\n"
                          "PayloadIV=ABCDEFGHIJKLMNOP\r\nSignaturePrefix=Pre5x\r\n"
                          "SignatureSuffix=Sx\r\n[remember]\r\nPasswordKey=Kill-Test-01\r\n";

TEST(KillDuringWrite, TheRememberedSignInIsAlwaysOneWholeFile) {
    TempDir dir;
    for (const char* file : {"remember-loop", "librijndael.so"})
        std::filesystem::copy_file(std::filesystem::path(REMEMBER_LOOP_DIR) / file, dir / file);
    WriteFile(dir / "portal.ini", kPortalIni);

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayUs(2000, 60000);
    int killedMidRun = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string program = (dir / "remember-loop").string();
            execl(program.c_str(), program.c_str(), nullptr);
            _exit(127);
        }
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        killedMidRun += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 1 : 0;

        if (!std::filesystem::exists(dir / "vqr.ini"))
            continue; // killed before the first write was complete
        const RememberedSignIn signIn = LoadRememberedSignIn(dir / "vqr.ini", u"Kill-Test-01");
        ASSERT_TRUE(signIn.Remembered) << ReadFile(dir / "vqr.ini");
        ASSERT_TRUE(signIn.PasswordLoaded) << ReadFile(dir / "vqr.ini");
        const bool alpha = signIn.Company == u"ALPHA-1" && signIn.User == u"alice" &&
                           signIn.Password == u"first password";
        const bool beta = signIn.Company == u"BETA-22" && signIn.User == u"bob" &&
                          signIn.Password == u"second password";
        EXPECT_TRUE(alpha || beta) << ReadFile(dir / "vqr.ini");
    }
    EXPECT_EQ(killedMidRun, 25) << "each run was still writing when it was killed";
    EXPECT_TRUE(std::filesystem::exists(dir / "vqr.ini")) << "some run completed a write";
}

} // namespace
} // namespace kolve::test
