// scripts/package-windows --sign, run as a release manager runs it: with a code-signing
// certificate made for the test, its password in KOLVE_SIGN_PASSWORD and a timestamp server on
// the loopback address. Every program it signs (kolve-b2b.exe, kolve-link.exe and Rijndael.dll
// from the zip, setup, the uninstaller setup installs under Wine, the runtime check extracted
// from the MSI, and the MSI) is checked with osslsigncode verify against that certificate, its
// timestamp against the server's; a program changed after signing, or checked against another
// certificate, fails. osslsigncode runs through a stand-in that notes its command lines, which
// must not hold the password.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "tests/e2e/TimestampAuthority.h"
#include "tests/e2e/WindowsSetupFixture.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

const fs::path kPackageScript = fs::path(KOLVE_SOURCE_DIR) / "scripts/package-windows";
constexpr auto kPackagingTimeout = std::chrono::minutes(4);
const std::vector<std::string> kSignedInZip = {"kolve-b2b.exe", "kolve-link.exe", "Rijndael.dll"};

// Blanks and the shell's special characters, then a random part that no other text holds.
std::string MakePassword() {
    std::random_device random;
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string password = "p w$(x)'\"`;";
    for (int i = 0; i < 24; ++i)
        password += letters[random() % letters.size()];
    return password;
}

// The program PATH finds for `name`; empty when none.
fs::path OnPath(const std::string& name) {
    std::istringstream folders(getenv("PATH") ? getenv("PATH") : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((fs::path(folder) / name).c_str(), X_OK) == 0)
            return fs::path(folder) / name;
    return {};
}

// A code-signing certificate made for the test, as PEM and as PKCS#12 with `password`.
struct Certificate {
    fs::path pem;
    fs::path pfx;
};

Certificate MakeCertificate(const fs::path& folder, const std::string& name,
                            const std::string& password) {
    const Certificate made{folder / (name + ".pem"), folder / (name + ".pfx")};
    RunOpenssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                "/CN=Kolve B2B test signer", "-keyout", (folder / (name + ".key")).string(), "-out",
                made.pem.string(), "-addext", "extendedKeyUsage=codeSigning", "-addext",
                "keyUsage=critical,digitalSignature"},
               folder / (name + "-req"));
    // OpenSSL takes the password from the environment, as the package script does.
    RunOpenssl({"pkcs12", "-export", "-inkey", (folder / (name + ".key")).string(), "-in",
                made.pem.string(), "-out", made.pfx.string(), "-passout",
                "env:KOLVE_SIGN_PASSWORD"},
               folder / (name + "-pfx"), {{"KOLVE_SIGN_PASSWORD", password}});
    return made;
}

struct Packaging {
    std::optional<int> exitCode;
    std::string output;
};

// scripts/package-windows with `args`, its environment plus `env`.
Packaging Package(const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env, const fs::path& logBase) {
    ChildProcess package(kPackageScript.string(), args, env, logBase);
    Packaging done;
    done.exitCode = package.WaitExit(kPackagingTimeout);
    done.output = package.Output() + package.Errors();
    return done;
}

// Made once for the program's tests: the certificates, the timestamp server, and the package
// signed with them.
struct Signing {
    TempDir folder;
    const std::string password = MakePassword();
    TimestampAuthority timestamps{folder / "timestamps"};
    const Certificate signer = MakeCertificate(folder.Path(), "signer", password);
    const fs::path output = folder / "package";
    const fs::path commandLines = folder / "osslsigncode-command-lines";
    Packaging packaging;

    Signing() {
        const fs::path shim = folder / "shim";
        fs::create_directories(shim);
        WriteFile(shim / "osslsigncode", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" +
                                             commandLines.string() + "'\nexec '" +
                                             OnPath("osslsigncode").string() + "' \"$@\"\n");
        fs::permissions(shim / "osslsigncode", fs::perms::owner_all);
        packaging = Package(
            {"--sign", signer.pfx.string(), "--timestamp", timestamps.Url(), "--output",
             output.string()},
            {{"PATH", shim.string() + ":" + getenv("PATH")}, {"KOLVE_SIGN_PASSWORD", password}},
            folder / "package-windows");
    }
};
Signing& TheSigning() {
    static Signing signing;
    return signing;
}

struct Verification {
    int exitCode;
    std::string output;
};

class WindowsSigning : public WindowsSetup {
protected:
    void SetUp() override {
        WindowsSetup::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(fs::exists(OnPath("osslsigncode"))) << "no osslsigncode: scripts/deps windows";
        ASSERT_EQ(TheSigning().packaging.exitCode, std::optional<int>(0))
            << TheSigning().packaging.output;
    }

    static fs::path SetupIn(const fs::path& folder) {
        return folder / ("kolve-b2b-" + kVersion + "-setup.exe");
    }
    static fs::path ZipIn(const fs::path& folder) {
        return folder / ("kolve-b2b-" + kVersion + "-windows-x64.zip");
    }

    // The zip of `folder`, unpacked: its "Kolve B2B" folder.
    fs::path Unpack(const fs::path& folder) {
        const fs::path unpacked = logDir / ("unpacked-" + folder.filename().string());
        ChildProcess unzip("unzip", {"-q", "-o", ZipIn(folder).string(), "-d", unpacked.string()},
                           {}, logDir / "unzip");
        EXPECT_EQ(unzip.WaitExit(kWineTimeout), std::optional<int>(0)) << unzip.Errors();
        return unpacked / "Kolve B2B";
    }

    static fs::path MsiIn(const fs::path& folder) {
        return folder / ("kolve-b2b-" + kVersion + "-x64.msi");
    }

    // The MSI of `folder`, its files extracted with msiextract: its "Kolve B2B" folder.
    fs::path Extract(const fs::path& folder) {
        const fs::path extracted = logDir / ("extracted-" + folder.filename().string());
        fs::create_directories(extracted);
        ChildProcess extract("msiextract", {"-C", extracted.string(), MsiIn(folder).string()}, {},
                             logDir / "msiextract");
        EXPECT_EQ(extract.WaitExit(kWineTimeout), std::optional<int>(0)) << extract.Errors();
        return extracted / "Kolve B2B";
    }

    // The seven signed files of `folder`'s packages: the zip's three programs, setup, the
    // uninstaller that setup installs (which leaves the program installed), the MSI's runtime
    // check and the MSI.
    std::vector<fs::path> SignedPrograms(const fs::path& folder) {
        std::vector<fs::path> programs;
        const fs::path unpacked = Unpack(folder);
        for (const auto& name : kSignedInZip)
            programs.push_back(unpacked / name);
        programs.push_back(SetupIn(folder));
        EXPECT_EQ(Install({}, SetupIn(folder)), 0);
        programs.push_back(DefaultFolder() / "uninstall.exe");
        programs.push_back(Extract(folder) / "webview2-check.exe");
        programs.push_back(MsiIn(folder));
        return programs;
    }

    Verification Verify(const fs::path& program, const fs::path& authority) {
        ChildProcess verify("osslsigncode",
                            {"verify", "-CAfile", authority.string(), "-TSA-CAfile",
                             TheSigning().timestamps.Certificate().string(), "-in",
                             program.string()},
                            {}, logDir / "verify");
        const auto code = verify.WaitExit(kWineTimeout);
        return {code.value_or(-1), verify.Output() + verify.Errors()};
    }

    // Signed with SHA-256 by the test's certificate, which the check trusts; `timestamped`:
    // with a timestamp of the test's server, checked against its certificate.
    void ExpectSignedByTheTestCertificate(const fs::path& program, bool timestamped = true) {
        const auto verification = Verify(program, TheSigning().signer.pem);
        EXPECT_EQ(verification.exitCode, 0) << verification.output;
        EXPECT_TRUE(std::regex_search(verification.output,
                                      std::regex(R"(Message digest algorithm\s*: SHA256)")))
            << verification.output;
        EXPECT_NE(verification.output.find("Subject: /CN=Kolve B2B test signer"),
                  std::string::npos);
        EXPECT_EQ(verification.output.find("Timestamp Server Signature verification: ok") !=
                      std::string::npos,
                  timestamped)
            << verification.output;
    }
};

TEST_F(WindowsSigning, EveryProgramVerifiesAgainstTheCertificateWithItsTimestamp) {
    for (const auto& program : SignedPrograms(TheSigning().output)) {
        SCOPED_TRACE(program);
        ExpectSignedByTheTestCertificate(program);
    }
    // Signed, setup's and the MSI's files are the signed ones, and setup's uninstaller still
    // does its work.
    ExpectSignedByTheTestCertificate(DefaultFolder() / "kolve-b2b.exe");
    ExpectSignedByTheTestCertificate(Extract(TheSigning().output) / "kolve-b2b.exe");
    EXPECT_EQ(Uninstall(DefaultFolder()), 0);
    EXPECT_FALSE(fs::exists(DefaultFolder()));
}

TEST_F(WindowsSigning, AProgramChangedAfterSigningOrCheckedAgainstAnotherCertificateFails) {
    for (const auto& program : SignedPrograms(TheSigning().output)) {
        SCOPED_TRACE(program);
        // Trusting only another certificate (the timestamp server's).
        EXPECT_NE(Verify(program, TheSigning().timestamps.Certificate()).exitCode, 0);
        // One byte in the middle of the file, inside what the signature covers.
        const fs::path changed = logDir / ("changed-" + program.filename().string());
        std::string bytes = ReadFile(program);
        ASSERT_FALSE(bytes.empty());
        bytes[bytes.size() / 2] ^= 0x01;
        WriteFile(changed, bytes);
        const auto verification = Verify(changed, TheSigning().signer.pem);
        EXPECT_NE(verification.exitCode, 0) << verification.output;
    }
}

TEST_F(WindowsSigning, ThePasswordIsOnNoCommandLine) {
    const Signing& signing = TheSigning();
    const std::string secret = signing.password.substr(signing.password.size() - 24);
    std::vector<std::string> lines;
    std::istringstream recorded(ReadFile(signing.commandLines));
    for (std::string line; std::getline(recorded, line);)
        lines.push_back(line);
    // One signing each: the zip's three programs, the uninstaller (a file of makensis's), setup,
    // the MSI's runtime check (a file of make-msi's) and the MSI.
    ASSERT_EQ(lines.size(), 7u) << ReadFile(signing.commandLines);
    for (size_t i = 0; i < kSignedInZip.size(); ++i)
        EXPECT_NE(lines[i].find("/" + kSignedInZip[i] + " "), std::string::npos) << lines[i];
    EXPECT_NE(lines[4].find(SetupIn(signing.output).string()), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("/webview2-check.exe "), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find(MsiIn(signing.output).string()), std::string::npos) << lines[6];
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_NE(line.find("-readpass "), std::string::npos) << line;
        EXPECT_NE(line.find("-h sha256"), std::string::npos) << line;
        EXPECT_NE(line.find("-ts " + signing.timestamps.Url()), std::string::npos) << line;
    }
    EXPECT_EQ(signing.packaging.output.find(secret), std::string::npos);
}

TEST_F(WindowsSigning, ACertificateWithoutPasswordSignsWithoutOne) {
    TempDir folder;
    const Certificate open = MakeCertificate(folder.Path(), "open", "");
    const fs::path output = folder / "package";
    const auto packaging = Package({"--sign", open.pfx.string(), "--output", output.string()},
                                   {{"KOLVE_SIGN_PASSWORD", ""}}, logDir / "package-windows");
    ASSERT_EQ(packaging.exitCode, std::optional<int>(0)) << packaging.output;
    for (const auto& program : SignedPrograms(output)) {
        SCOPED_TRACE(program);
        const auto verification = Verify(program, open.pem);
        EXPECT_EQ(verification.exitCode, 0) << verification.output;
        EXPECT_NE(verification.output.find("Timestamp is not available"), std::string::npos);
    }
}

TEST_F(WindowsSigning, UnsignedUnlessAsked) {
    TempDir folder;
    const fs::path output = folder / "package";
    // The password alone signs nothing.
    const auto packaging =
        Package({"--output", output.string()}, {{"KOLVE_SIGN_PASSWORD", TheSigning().password}},
                logDir / "package-windows");
    ASSERT_EQ(packaging.exitCode, std::optional<int>(0)) << packaging.output;
    for (const auto& program : SignedPrograms(output)) {
        SCOPED_TRACE(program);
        const auto verification = Verify(program, TheSigning().signer.pem);
        EXPECT_NE(verification.exitCode, 0);
        // osslsigncode says so in its own words for a program and for an MSI.
        EXPECT_TRUE(verification.output.find("No signature found") != std::string::npos ||
                    verification.output.find("MSI file has no signature") != std::string::npos)
            << verification.output;
    }
}

struct RefusalCase {
    const char* name;
    std::function<std::vector<std::string>(const Signing&)> options;
    const char* password;
    int exitCode;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsSigningRefusal : public WindowsSigning,
                              public ::testing::WithParamInterface<RefusalCase> {};

// Wrong signing options stop the script before it packs anything.
TEST_P(WindowsSigningRefusal, StopsBeforePacking) {
    const fs::path output = logDir / "package";
    std::vector<std::string> args = GetParam().options(TheSigning());
    args.insert(args.end(), {"--output", output.string()});
    const std::string password = GetParam().password ? GetParam().password : TheSigning().password;
    const auto packaging =
        Package(args, {{"KOLVE_SIGN_PASSWORD", password}}, logDir / "package-windows");
    EXPECT_EQ(packaging.exitCode, std::optional<int>(GetParam().exitCode)) << packaging.output;
    EXPECT_FALSE(fs::exists(output));
}

INSTANTIATE_TEST_SUITE_P(
    ByOptions, WindowsSigningRefusal,
    ::testing::Values(
        RefusalCase{"TimestampWithoutSign",
                    [](const Signing& s) {
                        return std::vector<std::string>{"--timestamp", s.timestamps.Url()};
                    },
                    nullptr, 2},
        RefusalCase{"NoCertificateFile",
                    [](const Signing& s) {
                        return std::vector<std::string>{"--sign", (s.folder / "none.pfx").string()};
                    },
                    nullptr, 1},
        RefusalCase{"WrongPassword",
                    [](const Signing& s) {
                        return std::vector<std::string>{"--sign", s.signer.pfx.string()};
                    },
                    "not the password", 1},
        RefusalCase{"TimestampServerNotHttp",
                    [](const Signing& s) {
                        return std::vector<std::string>{"--sign", s.signer.pfx.string(),
                                                        "--timestamp", "ftp://127.0.0.1/"};
                    },
                    nullptr, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kolve::test
