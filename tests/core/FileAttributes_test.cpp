#include "core/FileAttributes.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
mode_t modeOf(int fd)
{
    struct stat info {};
    ::fstat(fd, &info);
    return info.st_mode & 07777;
}

// A new file, as the writers make it: mkostemp gives it 0600.
int newFile(const TempFolder& folder)
{
    std::string name = folder.file("new-XXXXXX");
    return ::mkostemp(name.data(), O_CLOEXEC);
}

// A copy takes the permission bits of the file it copies, never its set-id bits, and the umask's
// mode when that file is missing.
TEST(GiveModeOf, NeverMakesACopyWiderThanItsFile)
{
    struct Case {
        mode_t like;   // 0: no such file
        mode_t copy;
    };
    const std::array cases{Case{0640, 0640}, Case{0600, 0600}, Case{04755, 0755}, Case{02775, 0775}, Case{0, 0640}};
    const mode_t mask = ::umask(026);
    for (const Case& c : cases) {
        SCOPED_TRACE("a file of mode " + std::to_string(c.like));
        TempFolder folder;
        if (c.like != 0) {
            folder.write("Verse.txt", "verse");
            ASSERT_EQ(::chmod(folder.file("Verse.txt").c_str(), c.like), 0);
        }
        const int fd = newFile(folder);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(GiveModeOf(fd, folder.file("Verse.txt")));
        EXPECT_EQ(modeOf(fd), c.copy);
        ::close(fd);
    }
    ::umask(mask);
    EXPECT_EQ(NewFileMode(), 0666 & ~mask);
}

// A new file made like an old one takes its mode and its extended attributes, and loses one the
// old file lacks.
TEST(MakeLike, GivesTheModeAndTheAttributesOfTheOldFile)
{
    TempFolder folder;
    folder.write("Verse.txt", "verse");
    const std::string old = folder.file("Verse.txt");
    if (::setxattr(old.c_str(), "user.kept", "yes", 3, 0) != 0)
        GTEST_SKIP() << "the temporary folder keeps no user attributes (errno " << errno << ")";
    ASSERT_EQ(::chmod(old.c_str(), 0604), 0);
    const int fd = newFile(folder);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fsetxattr(fd, "user.gone", "no", 2, 0), 0);
    struct stat info {};
    ASSERT_EQ(::stat(old.c_str(), &info), 0);
    EXPECT_TRUE(MakeLike(fd, old, info, 07777, false));
    EXPECT_EQ(modeOf(fd), 0604u);
    char value[8] = {};
    EXPECT_EQ(::fgetxattr(fd, "user.kept", value, sizeof value), 3);
    EXPECT_STREQ(value, "yes");
    EXPECT_LT(::fgetxattr(fd, "user.gone", value, sizeof value), 0);
    EXPECT_TRUE(DropAccessList(fd)) << "no access list to drop is no failure";
    ::close(fd);
}

// The group the user is in may be given; root may give any.
TEST(MayGiveGroup, TheUsersOwnGroup)
{
    EXPECT_TRUE(MayGiveGroup(::getegid()));
    if (::geteuid() == 0) {
        EXPECT_TRUE(MayGiveGroup(gid_t(12345)));
    }
}
}
