// kolve-link run as a process: the link on stdout, errors on stderr with their exit codes.
// The payload is read back with the cipher's own decryption, which the link tests check
// against independent references.
#include <gtest/gtest.h>

#include "link/MachineIdentity.h"
#include "link/SignInLink.h"
#include "link/WOEncryption.h"
#include "platform/text/Utf.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

using namespace kolve::test;

// The tool's path comes from the build.
const std::string kTool = KOLVE_LINK_TOOL;
// The same 32-character key and 16-character IV go into the settings file and into Payload, which
// decrypts with them.
const std::string kKey = "abcdefghijklmnopqrstuvwxyz012345";
const std::string kIv = "ABCDEFGHIJKLMNOP";

// kolve-link with its outputs as text.
ProcessResult RunTool(const std::vector<std::string>& args, const std::string& input = {}) {
    ProcessResult result = RunProcess(kTool, args, input);
    // Both streams go through TextOutput, so every test compares them in the same form.
    result.out = TextOutput(result.out);
    result.err = TextOutput(result.err);
    return result;
}

class KolveLink : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh settings file: host, payload key and IV, both signature tags, and
        // a [remember] section.
        WriteFile(settings, "[portal]\nHost=127.0.0.1:9443\nPayloadKey=" + kKey +
                                "\nPayloadIV=" + kIv +
                                "\nSignaturePrefix=PRE01\nSignatureSuffix=SF\n"
                                "[remember]\nPasswordKey=abcdef123456\n");
    }
    ProcessResult Link(const std::string& input, std::vector<std::string> args) {
        // --settings always comes first, ahead of the test's own arguments.
        args.insert(args.begin(), {"--settings", settings.string()});
        return RunTool(args, input);
    }
    std::string Payload(const std::string& link) {
        // q runs from "?q=" to "&xhash=". Only %2B, %2F and %3D, the Base64 characters that need
        // encoding, are decoded: "ab%2Bc%3D" becomes "ab+c=".
        const size_t q = link.find("?q=") + 3;
        std::string value = link.substr(q, link.find("&xhash=") - q);
        for (const auto& [from, to] : {std::pair{"%2B", "+"}, {"%2F", "/"}, {"%3D", "="}})
            for (size_t at; (at = value.find(from)) != std::string::npos;)
                value.replace(at, 3, to);
        TWoEncryption cipher;
        cipher.AESKey = Utf8ToUtf16(kKey);
        cipher.AESIVKey = Utf8ToUtf16(kIv);
        cipher.AESData = value;
        return Utf16ToUtf8(cipher.AESDecrypt());
    }

    TempDir dir;
    std::filesystem::path settings = dir / "portal.ini";
};

TEST_F(KolveLink, PrintsOnlyTheLinkForAPasswordOnStdin) {
    // Only the first stdin line is the password, with its blanks trimmed, so the hash is that of
    // "s3cret".
    const ProcessResult r =
        Link("  s3cret \r\nsecond line\n", {"--customer", "Müşteri", "--user", "ali"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The output is one line and nothing more: a final LF, and no LF before it.
    ASSERT_EQ(r.out.back(), '\n');
    const std::string link = r.out.substr(0, r.out.size() - 1);
    EXPECT_EQ(link.find('\n'), std::string::npos);
    EXPECT_EQ(link.rfind("https://127.0.0.1:9443/Login/ClientNew?q=", 0), 0u) << link;
    const std::string payload = Payload(link);
    const std::string md5 = Utf16ToUtf8(Md5HexLower(u"s3cret"));
    const std::string expectedStart = "LoginWithClient_Müşteri_ali_" + md5 + "_" +
                                      Utf16ToUtf8(GetMachineFingerprint()) + "_" +
                                      Utf16ToUtf8(GetAdapterAddress()) + "__";
    EXPECT_EQ(payload, expectedStart);
    // Neither the password, its hash nor the payload's plain start appears on stdout; the payload
    // leaves the tool encrypted only.
    for (const std::string& secret : std::vector<std::string>{"s3cret", md5, "LoginWith"})
        EXPECT_EQ(r.out.find(secret), std::string::npos) << secret;
}

TEST_F(KolveLink, CrLfAndLfPasswordLinesGiveTheSameLink) {
    // A CRLF ending, an LF ending or none must give the same link, which also needs the same
    // fields to give the same encrypted q on every run.
    const auto crlf = Link("pw\r\n", {"--customer", "C", "--user", "U"});
    const auto lf = Link("pw\n", {"--customer", "C", "--user", "U"});
    const auto none = Link("pw", {"--customer", "C", "--user", "U"});
    EXPECT_EQ(crlf.out, lf.out);
    EXPECT_EQ(none.out, lf.out);
}

TEST_F(KolveLink, MachinePrintsFingerprintThenAdapter) {
    // --machine reads no password: stdin is empty, and the output is fingerprint then adapter,
    // each on a line of its own.
    const ProcessResult r = Link("", {"--machine"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, Utf16ToUtf8(GetMachineFingerprint()) + "\n" +
                         Utf16ToUtf8(GetAdapterAddress()) + "\n");
}

TEST_F(KolveLink, MachineNeedsNoSettingsBesideItButReadsThemWhenThere) {
    // A copy of the tool in a folder of its own, as support finds it before any set-up.
    const std::filesystem::path tool = dir / "alone" / std::filesystem::path(kTool).filename();
    std::filesystem::create_directories(tool.parent_path());
    std::filesystem::copy_file(kTool, tool);
    const std::string expected =
        Utf16ToUtf8(GetMachineFingerprint()) + "\n" + Utf16ToUtf8(GetAdapterAddress()) + "\n";
    const ProcessResult alone = RunProcess(tool.string(), {"--machine"});
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(TextOutput(alone.out), expected);

    // A portal.ini beside it is honoured: one it cannot read fails as for a link.
    WriteFile(tool.parent_path() / "portal.ini", ReadFile(settings) + "[platform]\nCodePage=abc\n");
    const ProcessResult bad = RunProcess(tool.string(), {"--machine"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("CodePage"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "");
}

TEST_F(KolveLink, UsageErrorsExitWithTwo) {
    // A customer without a user, a user without a customer, an unknown option, an option without
    // its value, --machine together with link options, and no arguments at all.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--customer", "C"},
                                                 {"--user", "U"},
                                                 {"--bogus"},
                                                 {"--customer"},
                                                 {"--machine", "--customer", "C", "--user", "U"},
                                                 {}}) {
        const ProcessResult r = RunTool(args, "pw\n");
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("kolve-link: "), std::string::npos);
        // Each usage error is one stderr line that starts with "kolve-link: ".
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    const ProcessResult help = RunTool({"--help"});
    // --help is no error: it exits 0 and writes its text to stdout.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--machine"), std::string::npos);
}

TEST_F(KolveLink, EmptyOrBlankCodesAndPasswordsAreRefusedAsTheDialogRefusesThem) {
    const struct {
        const char* customer;
        const char* user;
        const char* password;
        int exitCode;
        const char* says;
    } cases[] = {
        {"", "ali", "pw\n", 2, "customer code"}, {" \t ", "ali", "pw\n", 2, "customer code"},
        {"C1001", "", "pw\n", 2, "user code"},   {"C1001", "  ", "pw\n", 2, "user code"},
        {"C1001", "ali", "\n", 1, "password"},   {"C1001", "ali", "   \r\n", 1, "password"},
        {"C1001", "ali", "", 1, "password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.customer) + "|" + c.user + "|" + c.password);
        const ProcessResult r = Link(c.password, {"--customer", c.customer, "--user", c.user});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Blanks around a code are no reason to refuse it: the link trims them.
    const ProcessResult padded = Link("pw\n", {"--customer", " C1001 ", "--user", "ali"});
    ASSERT_EQ(padded.exitCode, 0) << padded.err;
    EXPECT_EQ(Payload(padded.out).rfind("LoginWithClient_C1001_ali_", 0), 0u)
        << Payload(padded.out);
}

TEST_F(KolveLink, BadSettingsExitWithOneAndNameTheFileAndKey) {
    // When the settings file is missing, the error names that file.
    const ProcessResult missing = RunTool({"--settings", (dir / "none.ini").string(), "--machine"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.ini"), std::string::npos) << missing.err;

    WriteFile(settings, "[portal]\nHost=h\nPayloadKey=short\n");
    const ProcessResult bad = Link("pw\n", {"--customer", "C", "--user", "U"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("PayloadKey"), std::string::npos) << bad.err;
    // The error names the too-short key but never repeats its value.
    EXPECT_EQ(bad.err.find("short"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "");
}

} // namespace
} // namespace kolve
