#include "core/FileStamp.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FileStamp stampAt(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return StampOf(info);
}

// A write of the same size with its time set back, and another file put in the name's place,
// each give another stamp; the file left alone keeps its own.
TEST(StampOf, TellsEveryChangeOfAnotherProgram)
{
    TempFolder folder;
    const std::string name = folder.file("Verse.txt");
    folder.write("Verse.txt", "first");
    const FileStamp first = stampAt(name);
    EXPECT_EQ(stampAt(name), first);
    EXPECT_EQ(first.size, 5);

    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);
    folder.write("Verse.txt", "other");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    const FileStamp rewritten = stampAt(name);
    EXPECT_EQ(rewritten.modified, first.modified);
    EXPECT_NE(rewritten, first);

    folder.write("New.txt", "other");
    ASSERT_EQ(::rename(folder.file("New.txt").c_str(), name.c_str()), 0);
    EXPECT_NE(stampAt(name).inode, rewritten.inode);

    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(StampOf(fd), stampAt(name));
    ::close(fd);
    EXPECT_EQ(StampOf(fd), std::nullopt);
}

// A name is followed to the file it leads to now, as the kernel names it; only a regular file
// has a stamp, and a name that leads nowhere says why.
TEST(LookUpName, FollowsTheNameAsTheKernelDoes)
{
    TempFolder folder;
    folder.write("Verse.txt", "verse");
    ASSERT_EQ(::symlink("Verse.txt", folder.file("link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("absent", folder.file("dangling").c_str()), 0);
    const std::string real = std::filesystem::canonical(folder.file("Verse.txt")).string();
    struct Case {
        std::string name;
        int error;
        bool stamped;
        std::string path;
    };
    const std::array cases{
        Case{folder.file("Verse.txt"), 0, true, real},
        Case{folder.file("link.txt"), 0, true, real},
        Case{folder.file("dangling"), ENOENT, false, ""},
        Case{folder.file("Verse.txt/x"), ENOTDIR, false, ""},
        Case{folder.path(), 0, false, std::filesystem::canonical(folder.path()).string()},
    };
    for (const Case& c : cases) {
        const NameTarget found = LookUpName(c.name);
        EXPECT_EQ(found.error, c.error) << c.name;
        EXPECT_EQ(found.stamp.has_value(), c.stamped) << c.name;
        EXPECT_EQ(found.path, c.path) << c.name;
        if (c.stamped) {
            EXPECT_EQ(*found.stamp, stampAt(real)) << c.name;
        }
    }
}
}
