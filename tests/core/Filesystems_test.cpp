// In-place saves on the filesystems users have, each a loop image of its own: ext2 (no
// reservations, indirect blocks), ext4, xfs and btrfs (copy on write, where a reservation holds
// nothing for the bytes written over), filled to the byte, and a save killed midway.
#include "core/FileReplace.h"

#include "tests/common/FileState.h"
#include "tests/common/Killed.h"
#include "tests/common/LongText.h"
#include "tests/common/SameBytes.h"
#include "tests/common/SmallDisk.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// The copies of old bytes that in-place saves of Verse.txt left in /var/tmp.
std::vector<std::string> copiesInVarTmp()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/var/tmp"))
        if (entry.path().filename().string().starts_with("Verse.txt.old-"))
            names.push_back(entry.path().string());
    return names;
}

// A file that has a second name is saved in place. On a disk filled to the byte the save fails
// and leaves every file as it was (its old bytes put back where a write ran out), or its text fits
// and it saves; with room it saves. Nothing is left behind, on the disk or in /var/tmp.
TEST(InPlaceSave, OnAFullDiskOfEachKindIsWholeOrNotAtAll)
{
    const std::vector<std::string> leftBefore = copiesInVarTmp();
    for (const char* kind : SmallDisk::loopKinds) {
        for (const std::size_t room : {std::size_t(0), std::size_t(64 << 10)}) {
            SCOPED_TRACE(std::string(kind) + ", " + std::to_string(room) + " bytes free");
            SmallDisk disk(kind, SmallDisk::smallestOf(kind));
            if (!disk.mounted())
                GTEST_SKIP() << disk.why();
            const std::string old = textOf(1 << 20, 'o');
            const std::string text = textOf(3 << 20, 'n');
            disk.write("Verse.txt", old);
            ASSERT_EQ(::link(disk.file("Verse.txt").c_str(), disk.file("Linked.txt").c_str()), 0);
            ::sync();
            disk.fill(room);
            FolderState expected = folderState(disk.path());
            const Replaced full = ReplaceFile(disk.file("Verse.txt"), text);
            EXPECT_FALSE(full);
            EXPECT_EQ(full.keptCopy, "");
            expected[".filler"] = fileState(disk.file(".filler"));   // its blocks may move, never its bytes
            EXPECT_EQ(folderState(disk.path()), expected);

            disk.makeRoom();
            ::sync();   // btrfs gives the room back at the end of its transaction
            expected.erase(".filler");
            const Replaced saved = ReplaceFile(disk.file("Verse.txt"), text);
            EXPECT_EQ(saved.way, SaveWay::InPlace);
            expected["Verse.txt"].bytes = expected["Linked.txt"].bytes = text;
            EXPECT_EQ(folderState(disk.path()), expected);
            EXPECT_EQ(copiesInVarTmp(), leftBefore);
        }
    }
}

// A text that takes no more room than the old one goes in even on a full disk: a copy of the old
// bytes that finds no room beside the file goes to /var/tmp, and is gone afterwards.
TEST(InPlaceSave, AShorterTextGoesInOnAFullDiskOfEachKind)
{
    const std::vector<std::string> leftBefore = copiesInVarTmp();
    for (const char* kind : SmallDisk::loopKinds) {
        SCOPED_TRACE(kind);
        SmallDisk disk(kind, SmallDisk::smallestOf(kind));
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        disk.write("Verse.txt", textOf(300000, 'o'));
        ASSERT_EQ(::link(disk.file("Verse.txt").c_str(), disk.file("Linked.txt").c_str()), 0);
        ::sync();
        disk.fill();
        FolderState expected = folderState(disk.path());
        const std::string shorter = textOf(200000, 's');
        const Replaced saved = ReplaceFile(disk.file("Verse.txt"), shorter);
        // Copy on write needs room for every byte written over: btrfs may refuse, and then nothing changed.
        if (std::string(kind) != "btrfs" || saved) {
            EXPECT_EQ(saved.way, SaveWay::InPlace);
        }
        if (saved)
            expected["Verse.txt"].bytes = expected["Linked.txt"].bytes = shorter;
        expected[".filler"] = fileState(disk.file(".filler"));
        EXPECT_EQ(folderState(disk.path()), expected);
        EXPECT_EQ(copiesInVarTmp(), leftBefore);
    }
}

// A save in place killed at any moment: the file holds the old text or the new one whole, or the
// copy of the old bytes beside it does. A copy left beside a whole file is the old text or a part
// of it that was being made.
TEST(InPlaceSave, KilledMidwayLeavesTheOldTextOrTheNewOneWholeInAFileBesideIt)
{
    for (const char* kind : SmallDisk::loopKinds) {
        SCOPED_TRACE(kind);
        SmallDisk disk(kind, 96 << 20);
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        const std::string old = textOf(17 << 20, 'o');
        const std::string text = textOf(16 << 20, 'n');
        int killedMidway = 0;
        int killedBefore = 0;
        for (int round = 0; round < 40 && killedMidway < 3; ++round) {
            disk.write("Verse.txt", old);
            ASSERT_EQ(::link(disk.file("Verse.txt").c_str(), disk.file("Linked.txt").c_str()), 0);
            const bool killed = killedDuring([&] { return bool(ReplaceFile(disk.file("Verse.txt"), text)); },
                                             std::chrono::milliseconds(5 * round));
            const std::string after = disk.read("Verse.txt");
            ASSERT_EQ(disk.read("Linked.txt"), after);
            std::vector<std::string> copies;
            for (const auto& entry : std::filesystem::directory_iterator(disk.path()))
                if (entry.path().filename().string().starts_with("Verse.txt.old-"))
                    copies.push_back(disk.read(entry.path().filename().string()));
            ASSERT_LE(copies.size(), 1u) << "round " << round;
            const bool whole = after == old || after == text;
            if (!whole) {
                ASSERT_EQ(copies.size(), 1u) << "round " << round << ": a mixed file and no copy";
                ASSERT_TRUE(sameBytes(copies[0], old)) << "round " << round << ": the copy of a mixed file";
                ++killedMidway;
            } else if (!copies.empty()) {
                EXPECT_TRUE(old.starts_with(copies[0])) << "round " << round;
            }
            killedBefore += killed && after == old;
            for (const auto& entry : std::filesystem::directory_iterator(disk.path()))
                std::filesystem::remove(entry.path());
        }
        EXPECT_GT(killedBefore + killedMidway, 0) << "no save was ever killed before it ended";
        std::printf("%s: %d saves killed before the first byte changed, %d midway\n", kind, killedBefore,
                    killedMidway);
    }
}
}
