// The choice of the user data folder, made by user-data-helper as a program in the given folder
// would make it: the program's folder when a file can be created there, left exactly as it
// was; otherwise the user's own folder as the environment names it, made for the user alone;
// and the program's folder again when that cannot be made. On Linux a test run as root has the
// helper run as "nobody" in a folder root owns (mode 0755), and a test run as any other user
// takes the write permission away, so that the folder is unwritable for real; under Wine, where
// permissions do not stop root, the Unix side's /sys, which Wine cannot write, is the
// unwritable folder.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/text/Utf.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

namespace fs = std::filesystem;

using Env = std::map<std::string, std::string>;

struct Choice {
    std::string path;
    bool programFolder = false;
    bool writable = false;
    std::string why;
};

std::string Text(const fs::path& path) {
    return Utf16ToUtf8(path.u16string());
}

constexpr char kWritable[] = "program klasörü yazılabilir";

#ifdef _WIN32
// What a user cannot write under Wine: a folder of the Unix side that not even root writes.
const fs::path kUnwritable = L"Z:\\sys\\kernel";
constexpr char kOwnName[] = "Kolve B2B";
constexpr char kCannotWrite[] = "program klasörüne yazılamıyor: erişim izni yok";
#else
constexpr char kOwnName[] = "kolve-b2b";
constexpr char kCannotWrite[] = "program klasörüne yazılamıyor: erişim izni yok";
constexpr uid_t kNobody = 65534;

bool IsRoot() {
    return geteuid() == 0;
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}
#endif

class UserDataFolderTest : public ::testing::Test {
protected:
    UserDataFolderTest() {
#ifdef _WIN32
        unwritable_ = kUnwritable;
#else
        // Others may pass through, so that a helper running as "nobody" reaches the folders.
        fs::permissions(dir_.Path(), fs::perms(0755));
        fs::create_directory(unwritable_);
        fs::permissions(unwritable_, fs::perms(IsRoot() ? 0755 : 0555));
        // The case's environment stands alone; an unset XDG_DATA_HOME is a case of its own.
        unsetenv("XDG_DATA_HOME");
#endif
        fs::create_directory(program_);
        test::WriteFile(program_ / "portal.ini", "[portal]\r\n");
    }

    // A folder for the helper's user to keep its data in.
    fs::path HomeFor(const std::string& name) const {
        const fs::path home = dir_ / name;
        fs::create_directory(home);
#ifndef _WIN32
        if (IsRoot())
            EXPECT_EQ(chown(home.c_str(), kNobody, kNobody), 0);
#endif
        return home;
    }

    // The choice a program in `folder` makes with `env`. On Linux a root test runs the helper
    // as "nobody" when the folder is the unwritable one.
    Choice Choose(const fs::path& folder, Env env) const {
#ifndef _WIN32
        if (folder == unwritable_)
            env["KOLVE_TEST_UNPRIVILEGED"] = "1";
#endif
        const test::ProcessResult result =
            test::RunProcess(USER_DATA_HELPER, {Text(folder)}, "", env);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::istringstream lines(test::TextOutput(result.out));
        Choice choice;
        std::string programFolder, writable;
        std::getline(lines, choice.path);
        std::getline(lines, programFolder);
        std::getline(lines, writable);
        std::getline(lines, choice.why);
        choice.programFolder = programFolder == "1";
        choice.writable = writable == "1";
        return choice;
    }

    // The environment that names `data` as the user's data folder's parent.
    static Env DataIn(const fs::path& data) {
#ifdef _WIN32
        return {{ "LOCALAPPDATA", Text(data) }};
#else
        return {{"XDG_DATA_HOME", Text(data)}, {"HOME", Text(data.parent_path())}};
#endif
    }

    test::TempDir dir_;
    fs::path program_ = dir_ / "program";
    fs::path unwritable_ = dir_ / "unwritable";
};

TEST_F(UserDataFolderTest, AWritableProgramFolderIsKeptAndLeftAsItWas) {
    const fs::path home = HomeFor("home");
    const std::set<std::string> before = test::FileNames(program_);
    const Choice choice = Choose(program_, DataIn(home / "data"));
    EXPECT_EQ(choice.path, Text(program_));
    EXPECT_TRUE(choice.programFolder);
    EXPECT_TRUE(choice.writable);
    EXPECT_EQ(choice.why, kWritable);
    EXPECT_EQ(test::FileNames(program_), before) << "the probe file is gone";
    EXPECT_EQ(test::ReadFile(program_ / "portal.ini"), "[portal]\r\n");
    EXPECT_FALSE(fs::exists(home / "data")) << "no folder of the user's own is made";
}

TEST_F(UserDataFolderTest, AnUnwritableProgramFolderSendsEachUserToAFolderOfTheirOwn) {
    const std::set<std::string> before = test::FileNames(unwritable_);
    const fs::path first = HomeFor("first") / "data";
    const fs::path second = HomeFor("second") / "data";
    for (const fs::path& data : {first, second}) {
        SCOPED_TRACE(Text(data));
        const Choice choice = Choose(unwritable_, DataIn(data));
        EXPECT_EQ(choice.path, Text(data / kOwnName));
        EXPECT_FALSE(choice.programFolder);
        EXPECT_TRUE(choice.writable);
        EXPECT_EQ(choice.why, kCannotWrite);
        EXPECT_TRUE(fs::is_directory(data / kOwnName));
        EXPECT_EQ(test::FileNames(data / kOwnName), std::set<std::string>{}) << "nothing left";
#ifndef _WIN32
        // Made for the user alone, the missing folder above it too.
        EXPECT_EQ(ModeOf(data), 0700u);
        EXPECT_EQ(ModeOf(data / kOwnName), 0700u);
#endif
        // The next start finds it there and takes it again.
        EXPECT_EQ(Choose(unwritable_, DataIn(data)).path, Text(data / kOwnName));
    }
    EXPECT_EQ(test::FileNames(unwritable_), before);
}

#ifndef _WIN32
// As the XDG base directories have it: XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share, each folder made on the way 0700.
TEST_F(UserDataFolderTest, XdgDataHomeCountsOnlyWhenItIsAnAbsolutePath) {
    struct Case {
        const char* what;
        std::optional<std::string> dataHome; // nothing: unset
        fs::path expected;                   // under the case's home
    };
    const Case cases[] = {
        {"absolute", "ABSOLUTE", fs::path("elsewhere") / kOwnName},
        {"unset", std::nullopt, fs::path(".local") / "share" / kOwnName},
        {"relative", "elsewhere", fs::path(".local") / "share" / kOwnName},
        {"empty", "", fs::path(".local") / "share" / kOwnName},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = HomeFor("home" + std::to_string(++n));
        Env env = {{"HOME", Text(home)}};
        if (c.dataHome)
            env["XDG_DATA_HOME"] =
                *c.dataHome == "ABSOLUTE" ? Text(home / "elsewhere") : *c.dataHome;
        const Choice choice = Choose(unwritable_, env);
        EXPECT_EQ(choice.path, Text(home / c.expected));
        EXPECT_FALSE(choice.programFolder);
        for (fs::path made = home / c.expected; made != home; made = made.parent_path())
            EXPECT_EQ(ModeOf(made), 0700u) << made;
    }
}
#endif

// When no folder of the user's own can be made or written either, the program's folder is kept,
// where writing then fails as it always has, and the reasons are told.
TEST_F(UserDataFolderTest, WithoutAFolderOfTheirOwnTheProgramFolderIsKept) {
    const fs::path home = HomeFor("home");
    test::WriteFile(home / "file", "");
    struct Case {
        const char* what;
        Env env;
        std::string reason; // what follows "kullanıcının kendi klasörü de kullanılamıyor: "
    };
    std::vector<Case> cases = {
#ifdef _WIN32
        {"LOCALAPPDATA not a path",
         {{"LOCALAPPDATA", "Local"}},
         "LOCALAPPDATA tanımlı değil ya da mutlak bir yol değil"},
        {"LOCALAPPDATA empty",
         {{"LOCALAPPDATA", ""}},
         "LOCALAPPDATA tanımlı değil ya da mutlak bir yol değil"},
        {"LOCALAPPDATA a file", DataIn(home / "file"),
         Text(home / "file" / kOwnName) + " oluşturulamadı ("},
        {"LOCALAPPDATA where no one writes", DataIn(L"Z:\\sys"),
         "Z:\\sys\\Kolve B2B oluşturulamadı ("},
#else
        {"no home",
         {{"HOME", "home"}},
         "ev klasörü bilinmiyor: HOME tanımlı değil ya da mutlak bir yol değil"},
        {"XDG_DATA_HOME a file",
         {{"XDG_DATA_HOME", Text(home / "file")}},
         Text(home / "file" / kOwnName) + " oluşturulamadı (yolun bir parçası klasör değil)"},
        {"a file in its place", DataIn(home), Text(home / kOwnName) + " bir klasör değil"},
#endif
    };
#ifndef _WIN32
    test::WriteFile(home / kOwnName, "");
    // A folder another user made there, open to anyone, is not taken.
    const fs::path shared = dir_ / "shared";
    fs::create_directories(shared / kOwnName);
    fs::permissions(shared / kOwnName, fs::perms(0777));
    if (IsRoot())
        cases.push_back({"another user's folder", DataIn(shared),
                         Text(shared / kOwnName) + " başka bir kullanıcının"});
    // A folder of the user's own that the user cannot write.
    const fs::path locked = HomeFor("locked");
    fs::create_directory(locked / kOwnName);
    if (IsRoot())
        EXPECT_EQ(chown((locked / kOwnName).c_str(), kNobody, kNobody), 0);
    fs::permissions(locked / kOwnName, fs::perms(0500));
    cases.push_back({"its own folder unwritable", DataIn(locked),
                     Text(locked / kOwnName) + " klasörüne yazılamıyor (erişim izni yok)"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Choice choice = Choose(unwritable_, c.env);
        EXPECT_EQ(choice.path, Text(unwritable_));
        EXPECT_TRUE(choice.programFolder);
        EXPECT_FALSE(choice.writable);
        const std::string opening =
            std::string(kCannotWrite) + "; kullanıcının kendi klasörü de kullanılamıyor: ";
        EXPECT_EQ(choice.why.rfind(opening + c.reason, 0), 0u) << choice.why;
    }
}

} // namespace
} // namespace kolve
