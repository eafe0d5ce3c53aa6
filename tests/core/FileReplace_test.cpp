/*
 * Saves over files on real filesystems and compares the bytes, and where it matters the mode and
 * the folder listing, with what stood there before. The rule behind the tests is that a save puts
 * the whole new text in place or leaves the old file as it was. Failures are brought about by a
 * full disk, a kill at a chosen moment, a writer that gives up, places that are no regular file,
 * missing permission and a read-only mount. Cases whose mount cannot be set up here are skipped.
 */
#include "core/FileReplace.h"

#include "TempFolder.h"
#include "tests/common/Accounts.h"
#include "tests/common/Killed.h"
#include "tests/common/LongText.h"
#include "tests/common/SameBytes.h"
#include "tests/common/SmallDisk.h"

#include <gtest/gtest.h>

#include <array>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// Follows links, and keeps the set-id and sticky bits along with the permissions, so an unwanted
// one shows up in a comparison.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Sizes below and above the 16 KiB that buffered writers hold back until they flush.
constexpr std::array<std::size_t, 5> saveSizes{1, 3000, 11000, 17000, 100000};

TEST(ReplaceFile, OnAFullDiskFailsAndTheOldFileStaysWhole)
{
    for (const std::size_t size : saveSizes) {
        // With no room every size must fail. With 4096 bytes free, 1 and 3000 may fit and are not
        // required to fail, while 11000 and above must.
        for (const std::size_t room : {std::size_t(0), std::size_t(4096)}) {
            SCOPED_TRACE("new text of " + std::to_string(size) + " bytes, " + std::to_string(room) + " bytes free");
            SmallDisk disk;
            if (!disk.mounted())
                GTEST_SKIP() << disk.why();
            const std::string old = textOf(5000, 'o');
            const std::string text = textOf(size, 'n');
            disk.write("Verse.txt", old);
            disk.fill(room);
            if (size > room) {
                EXPECT_FALSE(ReplaceFile(disk.file("Verse.txt"), text));
                EXPECT_TRUE(sameBytes(disk.read("Verse.txt"), old)) << "Verse.txt";
                // The filler is still there and no partly written file lies beside it.
                EXPECT_EQ(disk.listing(), ".filler\nVerse.txt\n");
            }
            // The same save must work once there is room, so the failure before it has left
            // nothing that blocks a later one.
            disk.makeRoom();
            EXPECT_TRUE(ReplaceFile(disk.file("Verse.txt"), text));
            EXPECT_TRUE(sameBytes(disk.read("Verse.txt"), text)) << "Verse.txt";
            EXPECT_EQ(disk.listing(), "Verse.txt\n");
        }
    }
}

TEST(ReplaceFile, KilledMidwayLeavesTheOldFileOrTheNewOneWhole)
{
    TempFolder folder;
    // The two texts differ in letter and in length (6 and 9 MiB), so a mixed or cut file equals
    // neither of them.
    const std::string old = textOf(6 << 20, 'o');
    const std::string text = textOf(9 << 20, 'n');
    int killedBefore = 0;
    // Each round kills 500 microseconds later than the last, from 0 up to 19.5 ms in round 39, to
    // hit different stages of the save. Five kills that left the old text are enough to stop.
    for (int round = 0; round < 40 && killedBefore < 5; ++round) {
        folder.write("Verse.txt", old);
        const bool killed = killedDuring([&] { return bool(ReplaceFile(folder.file("Verse.txt"), text)); },
                                         std::chrono::microseconds(500 * round));
        const std::string after = folder.read("Verse.txt");
        ASSERT_TRUE(after == old || after == text) << "round " << round << ": " << after.size() << " bytes";
        // A kill that came after the new text was in place is not counted, nor is a save that
        // ended by itself.
        killedBefore += killed && after == old;
        // A killed save may leave files of its own behind; they go before the next round.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove(entry.path());
    }
    EXPECT_GT(killedBefore, 0) << "no save was ever killed before it ended";
}

// A writer may hand the bytes over in pieces, and give up after some of them.
TEST(ReplaceFile, TakesTheBytesInPiecesAndAWriterThatGivesUpChangesNothing)
{
    TempFolder folder;
    folder.write("Verse.txt", "old");
    // The piece is written first and then the writer returns false, so the save is given up with
    // bytes already handed over.
    EXPECT_FALSE(ReplaceFile(folder.file("Verse.txt"), [](ByteSink& file) { return file.write("half") && false; }));
    EXPECT_EQ(folder.read("Verse.txt"), "old");
    EXPECT_EQ(folder.listing(), "Verse.txt\n");
    EXPECT_TRUE(ReplaceFile(folder.file("Verse.txt"), [](ByteSink& file) { return file.write("new ") && file.write("text"); }));
    EXPECT_EQ(folder.read("Verse.txt"), "new text");
    EXPECT_EQ(folder.listing(), "Verse.txt\n");
}

TEST(ReplaceFile, ReplacesTheFileALinkPointsAtAndKeepsItsMode)
{
    TempFolder folder;
    folder.write("real.txt", "old");
    ASSERT_EQ(::chmod(folder.file("real.txt").c_str(), 0640), 0);
    // The target is relative, so it is resolved from the link's folder and not from the working
    // directory.
    ASSERT_EQ(::symlink("real.txt", folder.file("link.txt").c_str()), 0);
    EXPECT_TRUE(ReplaceFile(folder.file("link.txt"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.txt")));
    EXPECT_EQ(folder.read("real.txt"), "new");
    EXPECT_EQ(modeOf(folder.file("real.txt")), 0640u);

    // A file that did not exist takes its mode from the umask: 0666 without the bits of 027 is
    // 0640.
    const mode_t mask = ::umask(027);
    EXPECT_TRUE(ReplaceFile(folder.file("new.txt"), "made"));
    ::umask(mask);
    EXPECT_EQ(folder.read("new.txt"), "made");
    EXPECT_EQ(modeOf(folder.file("new.txt")), 0640u);
    EXPECT_EQ(folder.listing(), "link.txt\nnew.txt\nreal.txt\n");
}

TEST(ReplaceFile, NeverPutsAFileInPlaceOfAnythingElse)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("folder"));
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    folder.write("plain", "not a folder");
    std::vector<std::string> places{"folder", "fifo", "plain/Verse.txt", "missing/Verse.txt"};
    // Making a device node needs privileges, so this place is tried only where the node could be
    // made.
    if (::mknod(folder.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        places.push_back("null");
    const std::string before = folder.listing();
    for (const std::string& place : places)
        EXPECT_FALSE(ReplaceFile(folder.file(place), "text")) << place;
    EXPECT_EQ(folder.listing(), before);
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("fifo")));
    EXPECT_EQ(folder.read("plain"), "not a folder");
}

TEST(ReplaceFile, AFileTheUserMayNotWriteStaysAsItIs)
{
    TempFolder folder;
    folder.write("Verse.txt", "old");
    ASSERT_EQ(::chmod(folder.file("Verse.txt").c_str(), 0444), 0);
    // Anyone may create and rename files in this folder, so a refusal can only come from the
    // file's own mode, 0444. Without this the save could fail for the wrong reason.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    // Two results in one: the optional is empty when the user could not be changed, and otherwise
    // holds whether the save succeeded.
    const auto written = asUser(nobody, [&folder] { return bool(ReplaceFile(folder.file("Verse.txt"), "new")); });
    ASSERT_TRUE(written.has_value()) << "could not drop root";
    EXPECT_FALSE(*written);
    EXPECT_EQ(folder.read("Verse.txt"), "old");
    EXPECT_EQ(folder.listing(), "Verse.txt\n");
}

// Root passes every permission but not a read-only mount.
TEST(ReplaceFile, ReadOnlyMountFailsEvenForRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only bind mount needs root";
    TempFolder folder;
    folder.write("Verse.txt", "old");
    // Two calls are needed: Linux does not apply the read-only flag when the bind mount is made,
    // only when it is remounted.
    ASSERT_EQ(::mount(folder.path().c_str(), folder.path().c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(::mount(nullptr, folder.path().c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr), 0);
    // The results are kept and checked after the unmount, so the folder is read as it is without
    // the mount.
    const bool written = bool(ReplaceFile(folder.file("Verse.txt"), "new"));
    const bool createdNew = bool(ReplaceFile(folder.file("New.txt"), "new"));
    ::umount2(folder.path().c_str(), MNT_DETACH);
    EXPECT_FALSE(written);
    EXPECT_FALSE(createdNew);
    EXPECT_EQ(folder.read("Verse.txt"), "old");
    EXPECT_EQ(folder.listing(), "Verse.txt\n");
}
}
