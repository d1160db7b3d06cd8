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

    const std::string program = (dir / "remember-loop").string();
    const auto start = [&] {
        const pid_t child = fork();
        if (child == 0) {
            execl(program.c_str(), program.c_str(), nullptr);
            _exit(127);
        }
        return child;
    };
    const auto killAndReap = [](pid_t child) {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    };

    // A first run lasts until one write has completed, however slowly the program starts.
    const pid_t first = start();
    ASSERT_GE(first, 0);
    for (int i = 0; i < 2000 && !std::filesystem::exists(dir / "vqr.ini"); ++i)
        usleep(10000);
    ASSERT_TRUE(killAndReap(first));
    ASSERT_TRUE(std::filesystem::exists(dir / "vqr.ini")) << "the loop never wrote the file";

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayUs(2000, 60000);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = start();
        ASSERT_GE(child, 0);
        usleep(static_cast<useconds_t>(delayUs(random)));
        EXPECT_TRUE(killAndReap(child)) << "still writing when it was killed";

        const RememberedSignIn signIn =
            LoadRememberedSignIn(RememberedSignInFiles(dir / "vqr.ini"), u"Kill-Test-01");
        ASSERT_TRUE(signIn.Remembered) << ReadFile(dir / "vqr.ini");
        ASSERT_TRUE(signIn.PasswordLoaded) << ReadFile(dir / "vqr.ini");
        const bool alpha = signIn.Company == u"ALPHA-1" && signIn.User == u"alice" &&
                           signIn.Password == u"first password";
        const bool beta = signIn.Company == u"BETA-22" && signIn.User == u"bob" &&
                          signIn.Password == u"second password";
        EXPECT_TRUE(alpha || beta) << ReadFile(dir / "vqr.ini");
    }
}

} // namespace
} // namespace kolve::test
