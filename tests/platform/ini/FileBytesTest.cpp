// Reading a whole file with a limit: what is read, what counts as no file, and each way a
// file that is there is refused, with its Turkish reason; a file far past the limit is refused
// before it is read, so it costs neither time nor memory.
#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/windows/Windows.h"
#else
#include <sys/stat.h>
#endif

#include "platform/ini/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnusualFiles.h"

namespace kolve {
namespace {

constexpr uint64_t kLimit = 100;

class FileBytesTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir_ / "file.ini"; }

    // The reason and kind ReadFileBytes refuses `file` with; fails the test when it does not.
    std::pair<FileReadError::Kind, std::string> Refusal(const std::filesystem::path& file,
                                                        uint64_t limit = kLimit) const {
        try {
            ReadFileBytes(file, limit, LinkInPlace::NoFile);
        } catch (const FileReadError& e) {
            return {e.WhatKind(), e.what()};
        }
        ADD_FAILURE() << "read without an error";
        return {};
    }

    test::TempDir dir_;
};

TEST_F(FileBytesTest, AFileUpToTheLimitIsReadWhole) {
    for (const uint64_t size : {uint64_t{0}, uint64_t{1}, kLimit}) {
        const std::string bytes(size, 'x');
        test::WriteFile(File(), bytes);
        EXPECT_EQ(ReadFileBytes(File(), kLimit, LinkInPlace::NoFile), bytes) << size;
        EXPECT_EQ(ReadFileBytes(File(), kLimit, LinkInPlace::Follow), bytes) << size;
    }
}

TEST_F(FileBytesTest, NothingThereIsNoFile) {
    EXPECT_EQ(ReadFileBytes(File(), kLimit, LinkInPlace::NoFile), std::nullopt);
    EXPECT_EQ(ReadFileBytes(dir_ / "missing" / "file.ini", kLimit, LinkInPlace::Follow),
              std::nullopt);
}

TEST_F(FileBytesTest, OneByteOverTheLimitIsRefusedNamingBothSizes) {
    test::WriteFile(File(), std::string(kLimit + 1, 'x'));
    EXPECT_EQ(Refusal(File()), std::make_pair(FileReadError::Kind::TooLarge,
                                              std::string("çok büyük (101 bayt; en çok 100 bayt "
                                                          "olabilir)")));
}

// 3 GB, past what a 32-bit size holds and past the memory a small machine has: refused at
// once, sizes written as Turkish writes numbers.
TEST_F(FileBytesTest, AHugeFileIsRefusedWithoutBeingRead) {
    test::MakeSparseFile(File(), 3ull << 30);
    EXPECT_EQ(Refusal(File(), kIniFileLimit),
              std::make_pair(FileReadError::Kind::TooLarge,
                             std::string("çok büyük (3.221.225.472 bayt; en çok 16.777.216 bayt "
                                         "olabilir)")));
}

TEST_F(FileBytesTest, AFolderIsNoFile) {
    std::filesystem::create_directory(File());
    EXPECT_EQ(Refusal(File()), std::make_pair(FileReadError::Kind::NotAFile,
                                              std::string("bir dosya değil (bir klasör ya da "
                                                          "başka bir şey)")));
}

// A link counts as no file only where the caller says so; followed, it reads its target.
TEST_F(FileBytesTest, ALinkInPlaceIsNoFileOrIsFollowedAsAsked) {
    const auto target = dir_ / "target.ini";
    test::WriteFile(target, "[vqr]\r\n");
    if (!test::MakeFileLink(File(), target))
        GTEST_SKIP() << test::kNoFileLinks;
    EXPECT_TRUE(IsLinkInPlace(File()));
    EXPECT_FALSE(IsLinkInPlace(target));
    EXPECT_EQ(ReadFileBytes(File(), kLimit, LinkInPlace::NoFile), std::nullopt);
    EXPECT_EQ(ReadFileBytes(File(), kLimit, LinkInPlace::Follow), "[vqr]\r\n");
}

#ifndef _WIN32
// A pipe would hold a plain read up until something writes to it.
TEST_F(FileBytesTest, APipeIsNoFileAndIsNotWaitedOn) {
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    EXPECT_EQ(Refusal(File()).first, FileReadError::Kind::NotAFile);
}
#else
// Another program may hold the file open without letting others read it.
TEST_F(FileBytesTest, AFileHeldWithoutReadSharingIsRefused) {
    test::WriteFile(File(), "[vqr]\r\n");
    const HANDLE held =
        CreateFileW(File().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Refusal(File()),
              std::make_pair(FileReadError::Kind::Unreadable,
                             std::string("başka bir program onu okunmaz biçimde açık tutuyor")));
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(File(), kLimit, LinkInPlace::NoFile), "[vqr]\r\n");
}
#endif

} // namespace
} // namespace kolve
