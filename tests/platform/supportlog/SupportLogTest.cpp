// The support log's writer: what it keeps of an address, the form of a line, the limit with one
// earlier file, several writers at once, and a file that is the user's alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/supportlog/SupportLog.h"
#include "tests/support/TempDir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kolve {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The lines of a log file.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(file));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

const std::regex kLine(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ \[\d+\] [^\n]+)");

TEST(SupportLogAddress, KeepsSchemeHostAndPortOnly) {
    const struct {
        const char* uri;
        const char* kept;
    } cases[] = {
        {"https://Portal.Example.com/Login/ClientNew?q=abc%2Bdef&xhash=0123",
         "https://portal.example.com"},
        {"https://portal.example.com:8443/a/b#frag", "https://portal.example.com:8443"},
        {"https://kullanici:Parola1@portal.example.com/", "https://portal.example.com"},
        {"http://[::1]:8080?x=1", "http://[::1]:8080"},
        {"about:blank", "about:blank"},
        {"about:blank?secret=1", "about:blank"},
        {"data:text/html,<p>Parola1</p>", "(adres)"},
        {"mailto:a@b.example?subject=x", "(adres)"},
        {"Login/ClientNew?q=abc", "(adres)"},
        {"", "(adres)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressForLog(c.uri), c.kept) << c.uri;
}

TEST(SupportLogAddress, ScrubbingCutsEveryAddressAndQueryInAText) {
    const struct {
        const char* text;
        const char* scrubbed;
    } cases[] = {
        {"Could not connect to https://portal.example.com/Login/ClientNew?q=a&xhash=b: refused",
         "Could not connect to https://portal.example.com refused"},
        {"(https://h.example/x?q=1) ve 'wss://h.example:9/y'",
         "(https://h.example ve 'wss://h.example:9'"},
        {"istek /Login/ClientNew?q=gizli&xhash=1 reddedildi",
         "istek /Login/ClientNew?(sorgu) reddedildi"},
        {"satır\nsonu\r\tvar", "satır sonu  var"},
        {"Neden? Bilinmiyor.", "Neden? Bilinmiyor."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrubForLog(c.text), c.scrubbed) << c.text;
}

TEST(SupportLog, WritesOneWholeLinePerNoteWithTimeAndProcess) {
    TempDir dir;
    const SupportLog log(dir / "kolve-b2b.log");
    log.Note("Başladı", "kolve-b2b 3.0.0.1");
    log.Note("Tarayıcı hazır");
    const auto lines = Lines(dir / "kolve-b2b.log");
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, kLine)) << line;
    EXPECT_THAT(lines[0], testing::EndsWith("] Başladı: kolve-b2b 3.0.0.1"));
    EXPECT_THAT(lines[1], testing::EndsWith("] Tarayıcı hazır"));
}

// Each line that would take the file over its limit moves it to ".1" first, replacing an older
// one, so the two files together never hold more than twice the limit and the newest lines are
// always there.
TEST(SupportLog, AFullFileIsMovedAsideOnceAndTheOlderOneGoes) {
    TempDir dir;
    const auto file = dir / "kolve-b2b.log";
    const auto earlier = dir / "kolve-b2b.log.1";
    const SupportLog log(file, 300);
    for (int i = 0; i < 30; ++i) {
        log.Note("Olay", "sıra " + std::to_string(i));
        EXPECT_LE(std::filesystem::file_size(file), 300u) << i;
        if (std::filesystem::exists(earlier)) {
            EXPECT_LE(std::filesystem::file_size(earlier), 300u) << i;
        }
    }
    EXPECT_EQ(test::FileNames(dir.Path()),
              (std::set<std::string>{"kolve-b2b.log", "kolve-b2b.log.1"}));
    const auto current = Lines(file);
    const auto older = Lines(earlier);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_THAT(current.back(), testing::EndsWith("Olay: sıra 29"));
    // The earlier file ends just before the current one begins, and the first lines are gone.
    const auto numberOf = [](const std::string& line) {
        return std::stoi(line.substr(line.rfind(' ') + 1));
    };
    EXPECT_EQ(numberOf(older.back()) + 1, numberOf(current.front()));
    EXPECT_GT(numberOf(older.front()), 0);
}

TEST(SupportLog, ALineLongerThanTheLimitStillGoesIntoAFileOfItsOwn) {
    TempDir dir;
    const SupportLog log(dir / "kolve-b2b.log", 100);
    log.Note("Kısa");
    log.Note("Uzun", std::string(200, 'u'));
    EXPECT_EQ(Lines(dir / "kolve-b2b.log").size(), 1u);
    EXPECT_THAT(Lines(dir / "kolve-b2b.log.1"), testing::ElementsAre(testing::EndsWith("Kısa")));
}

// Two launchers of one user (here: writers with files of their own, at once) never tear a line
// or lose one while there is room, and move a full file aside only once between them.
TEST(SupportLog, WritersAtOnceKeepEveryLineWholeAndTheLimit) {
    TempDir dir;
    const auto file = dir / "kolve-b2b.log";
    constexpr int kWriters = 4;
    constexpr int kLines = 100;
    const auto writeAll = [&](uint64_t limit) {
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&, w] {
                const SupportLog log(file, limit);
                for (int i = 0; i < kLines; ++i)
                    log.Note("Yazan " + std::to_string(w), "satır " + std::to_string(i));
            });
        for (auto& writer : writers)
            writer.join();
    };

    writeAll(SupportLog::kDefaultLimit);
    const auto lines = Lines(file);
    EXPECT_EQ(lines.size(), static_cast<size_t>(kWriters * kLines));
    std::set<std::string> seen;
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, kLine)) << line;
        seen.insert(line.substr(line.find("] ") + 2));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kWriters * kLines)) << "every line once";

    std::filesystem::remove(file);
    writeAll(2000);
    for (const auto& written : {file, dir / "kolve-b2b.log.1"}) {
        EXPECT_LE(std::filesystem::file_size(written), 2000u);
        for (const std::string& line : Lines(written))
            EXPECT_TRUE(std::regex_match(line, kLine)) << line;
    }
    EXPECT_THAT(Lines(file), testing::Not(testing::IsEmpty()));
}

#ifndef _WIN32
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    lstat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(SupportLog, TheFileIsTheUsersAloneAndAnOpenOneIsTightened) {
    TempDir dir;
    const auto file = dir / "kolve-b2b.log";
    SupportLog(file).Note("Başladı");
    EXPECT_EQ(ModeOf(file), 0600);
    chmod(file.c_str(), 0644);
    SupportLog(file).Note("Başladı");
    EXPECT_EQ(ModeOf(file), 0600);
    SupportLog(file, 10).Note("Başladı"); // moved aside: the new file is made 0600 too
    EXPECT_EQ(ModeOf(file), 0600);
}

TEST(SupportLog, ALinkInItsPlaceIsNotFollowed) {
    TempDir dir;
    WriteFile(dir / "elsewhere", "önceki\n");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "kolve-b2b.log");
    SupportLog(dir / "kolve-b2b.log").Note("Başladı");
    EXPECT_EQ(ReadFile(dir / "elsewhere"), "önceki\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "kolve-b2b.log"));
}
#endif

} // namespace
} // namespace kolve
