#include "core/OwnFiles.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What stands at the name before the write: the user's own file, a symbolic link or a hard link
// to another file, or nothing.
enum class There { Own, SymbolicLink, HardLink, Nothing };

// Each kind of name against each thing found there: whether the write takes the name, and the
// mode the new file gets (the own file's 0600, else the umask's). The other file a link leads to
// keeps its bytes and its one name in every case.
TEST(WriteOwnFile, TakesOnlyWhatItsKindAllowsAndNeverWritesThroughALink)
{
    struct Case {
        OwnFile kind;
        There there;
        bool written;
    };
    const std::array cases{
        Case{OwnFile::Replace, There::Own, true},       Case{OwnFile::Replace, There::SymbolicLink, false},
        Case{OwnFile::Replace, There::HardLink, false}, Case{OwnFile::Replace, There::Nothing, true},
        Case{OwnFile::New, There::Own, false},          Case{OwnFile::New, There::SymbolicLink, false},
        Case{OwnFile::New, There::HardLink, false},     Case{OwnFile::New, There::Nothing, true},
        Case{OwnFile::Claim, There::Own, true},         Case{OwnFile::Claim, There::SymbolicLink, true},
        Case{OwnFile::Claim, There::HardLink, true},    Case{OwnFile::Claim, There::Nothing, true},
    };
    const mode_t mask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(int(c.kind)) + ", found " + std::to_string(int(c.there)));
        TempFolder folder;
        folder.write("other.txt", "other");
        ASSERT_EQ(::chmod(folder.file("other.txt").c_str(), 0640), 0);
        const std::string name = folder.file("entry");
        if (c.there == There::Own) {
            folder.write("entry", "old");
            ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
        } else if (c.there == There::SymbolicLink) {
            std::filesystem::create_symlink("other.txt", name);
        } else if (c.there == There::HardLink) {
            std::filesystem::create_hard_link(folder.file("other.txt"), name);
        }
        const bool written = WriteOwnFile(name, [](ByteSink& file) { return file.write("new"); }, name, c.kind);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(folder.read("other.txt"), "other");
        EXPECT_EQ(std::filesystem::hard_link_count(folder.file("other.txt")), c.there == There::HardLink && !written ? 2u : 1u);
        if (written) {
            struct stat info {};
            ASSERT_EQ(::lstat(name.c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_mode & 07777, c.there == There::Own ? 0600u : 0644u);
            EXPECT_EQ(folder.read("entry"), "new");
        }
        EXPECT_EQ(folder.listing(), c.there == There::Nothing && !written ? "other.txt\n" : "entry\nother.txt\n");
    }
    ::umask(mask);
}

TEST(RenameNoReplace, MovesTheFile)
{
    TempFolder folder;
    folder.write("Verse.tmp", "new");
    EXPECT_TRUE(RenameNoReplace(folder.file("Verse.tmp"), folder.file("Verse.bak"), folder.file("Verse.txt")));
    EXPECT_EQ(folder.listing(), "Verse.bak\n");
    EXPECT_EQ(folder.read("Verse.bak"), "new");
}

TEST(RenameNoReplace, NeverReplaces)
{
    TempFolder folder;
    folder.write("Verse.tmp", "new");
    folder.write("Verse.bak", "old");
    EXPECT_FALSE(RenameNoReplace(folder.file("Verse.tmp"), folder.file("Verse.bak"), folder.file("Verse.txt")));
    EXPECT_EQ(folder.read("Verse.tmp"), "new");
    EXPECT_EQ(folder.read("Verse.bak"), "old");
}

TEST(RenameNoReplace, OfAMissingFileFails)
{
    TempFolder folder;
    EXPECT_FALSE(RenameNoReplace(folder.file("Verse.tmp"), folder.file("Verse.bak"), folder.file("Verse.txt")));
    EXPECT_EQ(folder.listing(), "");
}
}
