#include "core/OwnFiles.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {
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
