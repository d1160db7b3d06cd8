// Download file names: what a server may suggest, the numbered names, and the search for a
// name no file has.
#include <gtest/gtest.h>

#include <set>

#include "platform/browser/DownloadFileName.h"

namespace kolve::test {
namespace {

TEST(SafeDownloadName, KeepsOnlyAPlainNameInsideTheFolder) {
    // Path parts of either slash kind are dropped down to the last name, a leading dot is removed,
    // and trailing dots and spaces are removed. A name with nothing left becomes "download", and
    // controls such as newline, tab and DEL become "_", while non-ASCII letters stay.
    const std::pair<std::string, std::string> cases[] = {
        {"report.pdf", "report.pdf"},
        {"fatura 2024 (kopya).pdf", "fatura 2024 (kopya).pdf"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\windows\\win.ini", "win.ini"},
        {".bashrc", "bashrc"},
        {"...", "download"},
        {"", "download"},
        {"/", "download"},
        {"name. . ", "name"},
        {"a\nb\tc\x7f", "a_b_c_"},
        {"çizelge.xlsx", "çizelge.xlsx"},
    };
    for (const auto& [suggested, safe] : cases)
        EXPECT_EQ(SafeDownloadName(suggested), safe) << suggested;
}

TEST(NumberedName, PutsTheNumberBeforeTheExtension) {
    // The number goes before the extension: "a.b.c" splits at the last dot, "logs.tar.gz" keeps
    // .tar.gz together, ".tar.gz" splits as ".tar" and ".gz", and a name with no extension takes
    // the number at the end.
    const std::tuple<std::string, int, std::string> cases[] = {
        {"report.pdf", 1, "report (1).pdf"}, {"report.pdf", 12, "report (12).pdf"},
        {"README", 2, "README (2)"},         {"logs.tar.gz", 1, "logs (1).tar.gz"},
        {"a.b.c", 1, "a.b (1).c"},           {".tar.gz", 1, ".tar (1).gz"},
    };
    for (const auto& [name, number, numbered] : cases)
        EXPECT_EQ(NumberedName(name, number), numbered) << name;
}

TEST(FreeDownloadPath, TakesTheFirstNameNoFileHas) {
    const std::filesystem::path folder = "/home/user/İndirilenler";
    std::set<std::filesystem::path> taken;
    // The search only asks the predicate, so a set stands in for the disk.
    const auto isTaken = [&](const std::filesystem::path& file) { return taken.count(file) > 0; };

    EXPECT_EQ(FreeDownloadPath(folder, "report.pdf", isTaken), folder / "report.pdf");
    taken.insert(folder / "report.pdf");
    EXPECT_EQ(FreeDownloadPath(folder, "report.pdf", isTaken), folder / "report (1).pdf");
    taken.insert(folder / "report (1).pdf");
    taken.insert(folder / "report (3).pdf");
    // The plain name is tried first, then numbers from 1 upward, and the first gap wins: with
    // report.pdf and (1) taken, (2) is chosen even though (3) is taken too.
    EXPECT_EQ(FreeDownloadPath(folder, "report.pdf", isTaken), folder / "report (2).pdf");
}

TEST(FreeDownloadPath, GivesNothingWhenEveryNumberIsTaken) {
    // When every name is taken the search gives up and returns nullopt rather than looping
    // forever.
    EXPECT_EQ(FreeDownloadPath("/tmp", "x.bin", [](const std::filesystem::path&) { return true; }),
              std::nullopt);
}

} // namespace
} // namespace kolve::test
