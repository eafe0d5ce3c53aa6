// Saves on a computer that others share: two accounts in a group, a folder anyone may write to,
// hard links, access lists and extended attributes, all made for real on a tmpfs of the test's own.
#include "core/FileRead.h"
#include "core/FileReplace.h"
#include "core/FileStamp.h"
#include "core/OwnFiles.h"

#include "tests/common/Accounts.h"
#include "tests/common/FileState.h"
#include "tests/common/SmallDisk.h"
#include "tests/common/Sysctl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::function<bool(ByteSink&)> bytesOf(const std::string& text)
{
    return [text](ByteSink& file) { return file.write(text); };
}

void makeFile(const std::string& path, const std::string& bytes, uid_t owner, gid_t group, mode_t mode)
{
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void makeFolder(const std::string& path, uid_t owner, gid_t group, mode_t mode)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// The tools a user would take to the file, so the test sets what the system's own tools set.
void shell(const std::string& command)
{
    ASSERT_EQ(std::system((command + " >/dev/null").c_str()), 0) << command;
}

std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char block[4096];
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;)
            text.append(block, got);
        ::pclose(pipe);
    }
    return text;
}

// A tmpfs of the test's own, and the two users: the owner of the files and another member of
// their group.
struct SharedComputer : ::testing::Test {
    void SetUp() override
    {
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        const auto first = ensureAccount("qd-owner");
        const auto second = ensureAccount("qd-other");
        if (!first || !second)
            GTEST_SKIP() << "cannot make the accounts qd-owner and qd-other (useradd, as root)";
        owner = *first;
        other = *second;
        group = sharedGroupId();
    }
    std::string path(const std::string& name) const { return disk.file(name); }

    SmallDisk disk{4 << 20};
    Account owner, other;
    gid_t group = 0;
};

TEST_F(SharedComputer, ALinkPlantedInAStickyFolderRedirectsNoWrite)
{
    makeFolder(path("home"), owner.uid, owner.gid, 0700);
    makeFile(path("home/.bashrc"), "echo mine\n", owner.uid, owner.gid, 0644);
    makeFolder(path("shared"), 0, 0, 01777);
    makeFile(path("shared/Verse.txt"), "verse\r\n", owner.uid, owner.gid, 0600);
    // The other user may make names in the sticky folder, links to anywhere among them.
    for (const char* planted : {"shared/Verse.tmp", "shared/Verse.bak", "shared/Verse.unsaved.txt"})
        ASSERT_TRUE(asUser(other, [&, planted] { return ::symlink(path("home/.bashrc").c_str(), path(planted).c_str()) == 0; }));
    const FolderState before = folderState(disk.path());

    const auto wrote = asUser(owner, [this] {
        return WriteOwnFile(path("shared/Verse.tmp"), bytesOf("rm -rf ~\n"), path("shared/Verse.txt"), OwnFile::Replace)
               || WriteOwnFile(path("shared/Verse.unsaved.txt"), bytesOf("rm -rf ~\n"), path("shared/Verse.txt"),
                               OwnFile::New)
               || RenameNoReplace(path("shared/Verse.tmp"), path("shared/Verse.bak"), path("shared/Verse.txt"));
    });
    ASSERT_TRUE(wrote.has_value());
    EXPECT_FALSE(*wrote);
    EXPECT_EQ(folderState(disk.path()), before);

    // A file of the other user's own under the snapshot's name is not the snapshot either.
    ASSERT_EQ(::unlink(path("shared/Verse.tmp").c_str()), 0);
    makeFile(path("shared/Verse.tmp"), "theirs\n", other.uid, other.gid, 0666);
    const FolderState planted = folderState(disk.path());
    EXPECT_EQ(asUser(owner, [this] {
        return WriteOwnFile(path("shared/Verse.tmp"), bytesOf("mine\n"), path("shared/Verse.txt"), OwnFile::Replace);
    }), false);
    EXPECT_EQ(folderState(disk.path()), planted);

    // Once the name is free the snapshot is the owner's, and still never moves onto a planted link.
    ASSERT_EQ(::unlink(path("shared/Verse.tmp").c_str()), 0);
    EXPECT_EQ(asUser(owner, [this] {
        return WriteOwnFile(path("shared/Verse.tmp"), bytesOf("verse\r\n"), path("shared/Verse.txt"), OwnFile::Replace)
               && !RenameNoReplace(path("shared/Verse.tmp"), path("shared/Verse.bak"), path("shared/Verse.txt"));
    }), true);
    FolderState expected = before;
    expected["shared/Verse.tmp"] = fileState(path("shared/Verse.tmp"));
    EXPECT_EQ(folderState(disk.path()), expected);
    EXPECT_EQ(expected["shared/Verse.tmp"].kind, 'f');
    EXPECT_EQ(expected["shared/Verse.tmp"].owner, owner.uid);
    EXPECT_EQ(expected["shared/Verse.tmp"].mode, 0600u);
}

struct CopyCase {
    const char* name;
    mode_t mode;
    enum { Own, Shared, Foreign } group;
    bool accessList;
    bool folderDefaultList;   // the folder's default access list lets user 1601 into new files
    mode_t copyMode;
    bool copyKeepsGroup;
};

TEST_F(SharedComputer, ACopyIsNeverReadableByMoreUsersThanItsFile)
{
    static constexpr std::array<CopyCase, 8> cases{{
        {"private", 0600, CopyCase::Own, false, false, 0600, true},
        {"for the group", 0640, CopyCase::Shared, false, false, 0640, true},
        {"for everyone", 0644, CopyCase::Own, false, false, 0644, true},
        {"of a group the owner is not in", 0640, CopyCase::Foreign, false, false, 0600, false},
        {"with an access list", 0600, CopyCase::Own, true, false, 0660, true},
        {"set-user-id", 04640, CopyCase::Shared, false, false, 0640, true},
        {"private, in a folder with a default access list", 0600, CopyCase::Own, false, true, 0600, true},
        {"of a group the owner is not in, with a default access list", 0640, CopyCase::Foreign, false, true, 0600,
         false},
    }};
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = path(std::string("copies-") + std::to_string(&c - cases.data()));
        makeFolder(folder, owner.uid, owner.gid, 0755);
        if (c.folderDefaultList)
            shell("setfacl -d -m u:1601:rwx " + folder);
        const gid_t fileGroup = c.group == CopyCase::Own ? owner.gid : c.group == CopyCase::Shared ? group : 0;
        makeFile(folder + "/Verse.txt", "verse\r\n", owner.uid, fileGroup, c.mode);
        if (c.folderDefaultList) {
            shell("setfacl -b " + folder + "/Verse.txt");
            ASSERT_EQ(::chmod((folder + "/Verse.txt").c_str(), c.mode), 0);
        }
        if (c.accessList)
            shell("setfacl -m u:1601:rw- " + folder + "/Verse.txt");
        const FileState file = fileState(folder + "/Verse.txt");
        // A umask that would give everyone everything: the copy takes the file's bits, not the mask's.
        ASSERT_EQ(asUser(owner, [&] {
            return WriteOwnFile(folder + "/Verse.tmp", bytesOf("verse\r\n"), folder + "/Verse.txt", OwnFile::Replace)
                   && RenameNoReplace(folder + "/Verse.tmp", folder + "/Verse.bak", folder + "/Verse.txt");
        }, 0), true);
        const FileState backup = fileState(folder + "/Verse.bak");
        EXPECT_EQ(backup.bytes, "verse\r\n");
        EXPECT_EQ(backup.owner, owner.uid);
        EXPECT_EQ(backup.mode, c.copyMode);
        EXPECT_EQ(backup.group, c.copyKeepsGroup ? fileGroup : owner.gid);
        EXPECT_EQ(backup.attributes.count("system.posix_acl_access"), c.accessList ? 1u : 0u);
        if (c.accessList) {
            EXPECT_EQ(output("getfacl -cp " + folder + "/Verse.bak"), output("getfacl -cp " + folder + "/Verse.txt"));
        }
        EXPECT_EQ(fileState(folder + "/Verse.txt"), file);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
    }
}

struct GroupCase {
    const char* name;
    mode_t folderMode;
    enum { Other, Root, Owner } saver;
    SaveWay way;
};

// A file of one user in a folder of their group, saved by another member, by root and by its owner.
TEST_F(SharedComputer, ASaveInAGroupFolderKeepsTheFileItsOwners)
{
    static constexpr std::array<GroupCase, 6> cases{{
        {"by another member", 0775, GroupCase::Other, SaveWay::InPlace},
        {"by another member, set-group-id folder", 02775, GroupCase::Other, SaveWay::InPlace},
        {"by root", 0775, GroupCase::Root, SaveWay::InPlace},
        {"by root, set-group-id folder", 02775, GroupCase::Root, SaveWay::InPlace},
        {"by its owner", 0775, GroupCase::Owner, SaveWay::Renamed},
        {"by its owner, set-group-id folder", 02775, GroupCase::Owner, SaveWay::Renamed},
    }};
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = path(std::string("group-") + std::to_string(&c - cases.data()));
        makeFolder(folder, 0, group, c.folderMode);
        makeFile(folder + "/Verse.txt", "the owner's verse\r\n", owner.uid, group, 0664);
        shell("setfattr -n user.origin -v owner " + folder + "/Verse.txt");
        FolderState expected = folderState(folder);
        const std::string text = "saved " + std::string(c.name) + "\r\n";
        const auto save = [&] { return ReplaceFile(folder + "/Verse.txt", text).way == c.way; };
        if (c.saver == GroupCase::Root)
            EXPECT_TRUE(save());
        else
            EXPECT_EQ(asUser(c.saver == GroupCase::Other ? other : owner, save), true);
        const FolderState after = folderState(folder);
        expected["Verse.txt"].bytes = text;
        if (c.way == SaveWay::Renamed)
            expected["Verse.txt"].inode = after.at("Verse.txt").inode;
        EXPECT_EQ(after, expected);
        // And the owner may still write it.
        EXPECT_EQ(asUser(owner, [&] { return bool(ReplaceFile(folder + "/Verse.txt", "the owner's again\r\n")); }), true);
        EXPECT_EQ(fileState(folder + "/Verse.txt").owner, owner.uid);
    }
}

TEST_F(SharedComputer, ASaveKeepsHardLinksAccessListsAndAttributes)
{
    makeFolder(path("links"), owner.uid, owner.gid, 0755);
    makeFile(path("links/Verse.txt"), "old verse\r\n", owner.uid, owner.gid, 0644);
    ASSERT_EQ(::link(path("links/Verse.txt").c_str(), path("links/Other name.txt").c_str()), 0);
    // New files in the folder get an access list of its default one; the saved files must not.
    shell("setfacl -d -m u:1602:rwx " + path("links"));
    makeFile(path("links/Listed.txt"), "old listed\r\n", owner.uid, owner.gid, 0640);
    makeFile(path("links/Plain.txt"), "old plain\r\n", owner.uid, owner.gid, 0600);
    shell("setfacl -b " + path("links/Plain.txt"));
    shell("setfacl -m u:1601:rw- " + path("links/Listed.txt"));
    shell("setfattr -n user.x -v 1 " + path("links/Listed.txt"));
    FolderState expected = folderState(path("links"));
    const std::string acl = output("getfacl -cp " + path("links/Listed.txt"));
    ASSERT_NE(acl.find("user:1601:rw-"), std::string::npos) << acl;

    ASSERT_EQ(asUser(owner, [this] {
        return ReplaceFile(path("links/Verse.txt"), "new verse\r\n").way == SaveWay::InPlace
               && ReplaceFile(path("links/Listed.txt"), "new listed\r\n").way == SaveWay::Renamed
               && ReplaceFile(path("links/Plain.txt"), "new plain\r\n").way == SaveWay::Renamed;
    }), true);
    const FolderState after = folderState(path("links"));
    expected["Verse.txt"].bytes = expected["Other name.txt"].bytes = "new verse\r\n";
    expected["Listed.txt"].bytes = "new listed\r\n";
    expected["Listed.txt"].inode = after.at("Listed.txt").inode;
    expected["Plain.txt"].bytes = "new plain\r\n";
    expected["Plain.txt"].inode = after.at("Plain.txt").inode;
    EXPECT_EQ(after, expected);
    EXPECT_EQ(output("getfacl -cp " + path("links/Listed.txt")), acl);
    EXPECT_EQ(output("getfattr --only-values -n user.x " + path("links/Listed.txt")), "1");
}

// In place the new size is reserved before the first byte changes: a full disk fails there, and a
// text that needs no more room than the old one still goes in.
TEST_F(SharedComputer, InPlaceOnAFullDiskChangesNothingUnlessTheTextFits)
{
    const std::string old(20000, 'o');
    makeFile(path("Verse.txt"), old, owner.uid, owner.gid, 0644);
    ASSERT_EQ(::link(path("Verse.txt").c_str(), path("Linked.txt").c_str()), 0);
    disk.fill();
    FolderState expected = folderState(disk.path());
    EXPECT_FALSE(ReplaceFile(path("Verse.txt"), std::string(200000, 'n')));
    EXPECT_EQ(folderState(disk.path()), expected);

    const std::string shorter(15000, 's');
    EXPECT_EQ(ReplaceFile(path("Verse.txt"), shorter).way, SaveWay::InPlace);
    expected["Verse.txt"].bytes = expected["Linked.txt"].bytes = shorter;
    expected[".filler"] = fileState(path(".filler"));
    EXPECT_EQ(folderState(disk.path()), expected);
}

// A file the user may write in a folder they may not: no new file can be made beside it, so the
// save goes in place rather than failing.
TEST_F(SharedComputer, AWritableFileInAFolderTheUserMayNotWriteIsSavedInPlace)
{
    makeFolder(path("theirs"), 0, 0, 0755);
    makeFile(path("theirs/Verse.txt"), "old verse\r\n", owner.uid, owner.gid, 0644);
    FolderState expected = folderState(path("theirs"));
    EXPECT_EQ(asUser(owner, [this] { return ReplaceFile(path("theirs/Verse.txt"), "new verse\r\n").way == SaveWay::InPlace; }),
              true);
    expected["Verse.txt"].bytes = "new verse\r\n";
    EXPECT_EQ(folderState(path("theirs")), expected);
}

// The fixture's tmpfs and a loop image of each kind: the kernel's protection of links is the
// same on every filesystem, and so must be what a save does.
void onEachDisk(SmallDisk& tmpfs, const std::function<void(const SmallDisk& disk)>& test)
{
    test(tmpfs);
    for (const char* kind : SmallDisk::loopKinds) {
        SCOPED_TRACE(kind);
        const SmallDisk image(kind, SmallDisk::smallestOf(kind));
        if (!image.mounted()) {
            ADD_FAILURE() << image.why();
            continue;
        }
        test(image);
    }
}

// Another user swaps the shared file they own for a link to the user's own file while the user
// edits it. With the kernel's protection on, the user's save cannot follow that link; with it off,
// the name is seen to lead to the user's file, which is what the editor asks about.
TEST_F(SharedComputer, ALinkSwappedInForTheEditedFileIsFollowedOnlyAsTheKernelAllows)
{
    onEachDisk(disk, [this](const SmallDisk& on) {
        const auto path = [&on](const char* name) { return on.file(name); };
        for (const char* protection : {"1", "0"}) {
            SCOPED_TRACE(std::string("fs.protected_symlinks=") + protection);
            Sysctl symlinks("fs/protected_symlinks");
            ASSERT_TRUE(symlinks.set(protection));
            std::filesystem::remove_all(path("home"));
            std::filesystem::remove_all(path("shared"));
            makeFolder(path("home"), owner.uid, owner.gid, 0755);
            makeFile(path("home/.bashrc"), "echo mine\n", owner.uid, owner.gid, 0644);
            makeFolder(path("shared"), 0, 0, 01777);
            makeFile(path("shared/Shared.txt"), "theirs\r\n", other.uid, other.gid, 0666);
            ASSERT_EQ(asUser(owner, [&] { return LookUpName(path("shared/Shared.txt")).stamp.has_value(); }), true);
            const std::optional<FileStamp> opened = LookUpName(path("shared/Shared.txt")).stamp;
            ASSERT_TRUE(asUser(other, [&] {
                return ::rename(path("shared/Shared.txt").c_str(), path("shared/Moved.txt").c_str()) == 0
                       && ::symlink(path("home/.bashrc").c_str(), path("shared/Shared.txt").c_str()) == 0;
            }).value_or(false));
            // The folder's state file by file: a walk through it would follow the link itself.
            const auto state = [&] {
                FolderState files;
                for (const char* name : {"home", "home/.bashrc", "shared", "shared/Shared.txt", "shared/Moved.txt"})
                    files[name] = fileState(path(name));
                return files;
            };
            const FolderState before = state();
            const bool protectedLinks = std::string(protection) == "1";
            EXPECT_EQ(asUser(owner, [&] {
                const NameTarget now = LookUpName(path("shared/Shared.txt"));
                if (protectedLinks)
                    return now.error == EACCES && !now.stamp && !ReplaceFile(path("shared/Shared.txt"), "rm -rf ~\n");
                return now.error == 0 && now.path == path("home/.bashrc") && now.stamp
                       && now.stamp->inode != opened->inode;
            }), true);
            EXPECT_EQ(state(), before);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("shared")), {}), 2);
        }
    });
}

// With the kernel's protection of hard links off, another user links a private file of the
// user's to the names the program makes beside a shared file: none of them is read back, written
// through, moved or removed. With the protection on the link cannot be made at all.
TEST_F(SharedComputer, AHardLinkAtTheProgramsOwnNamesIsNeverReadWrittenOrMoved)
{
    onEachDisk(disk, [this](const SmallDisk& on) {
        const auto path = [&on](const char* name) { return on.file(name); };
        makeFolder(path("home"), owner.uid, owner.gid, 0711);   // others may pass, not list
        makeFile(path("home/secret.txt"), "my secret\n", owner.uid, owner.gid, 0600);
        makeFolder(path("shared"), 0, 0, 01777);
        makeFile(path("shared/Verse.txt"), "verse\r\n", owner.uid, owner.gid, 0644);
        Sysctl hardlinks("fs/protected_hardlinks");
        ASSERT_TRUE(hardlinks.set("1"));
        const auto plant = [&] {
            for (const char* name : {"shared/Verse.unsaved.txt", "shared/Verse.tmp"})
                if (::link(path("home/secret.txt").c_str(), path(name).c_str()) != 0)
                    return false;
            return true;
        };
        EXPECT_EQ(asUser(other, plant), false) << "the kernel lets another user link a private file";
        ASSERT_TRUE(hardlinks.set("0"));
        std::filesystem::remove(path("shared/Verse.unsaved.txt"));
        ASSERT_EQ(asUser(other, plant), true);
        const FolderState before = folderState(on.path());
        EXPECT_EQ(asUser(owner, [&] {
            return ReadOwnFile(path("shared/Verse.unsaved.txt")).status == WholeFile::Status::Missing
                   && !WriteOwnFile(path("shared/Verse.tmp"), bytesOf("rm -rf ~\n"), path("shared/Verse.txt"),
                                    OwnFile::Replace)
                   && !RenameNoReplace(path("shared/Verse.tmp"), path("shared/Verse.bak"), path("shared/Verse.txt"))
                   && !RemoveOwnFile(path("shared/Verse.unsaved.txt"));
        }), true);
        EXPECT_EQ(folderState(on.path()), before);
    });
}

// A folder the user may write but not read: the save by rename stands, and says so, though the
// folder cannot be opened for its sync.
TEST_F(SharedComputer, ASaveInAFolderTheUserMayNotListSucceeds)
{
    makeFolder(path("drop"), owner.uid, owner.gid, 0733);
    makeFile(path("drop/Verse.txt"), "old verse\r\n", owner.uid, owner.gid, 0644);
    ASSERT_EQ(::chmod(path("drop").c_str(), 0333), 0);
    FolderState expected = folderState(path("drop"));
    EXPECT_EQ(asUser(owner, [this] { return ReplaceFile(path("drop/Verse.txt"), "new verse\r\n").way == SaveWay::Renamed; }),
              true);
    const FolderState after = folderState(path("drop"));
    expected["Verse.txt"].bytes = "new verse\r\n";
    expected["Verse.txt"].inode = after.at("Verse.txt").inode;
    EXPECT_EQ(after, expected);
}

// A backup takes the permissions its file has when it is made, not those it had when the
// snapshot was: a file narrowed in between has a backup as narrow.
TEST_F(SharedComputer, ABackupTakesThePermissionsTheFileHasAtTheSave)
{
    makeFolder(path("own"), owner.uid, owner.gid, 0755);
    makeFile(path("own/Verse.txt"), "verse\r\n", owner.uid, group, 0664);
    EXPECT_EQ(asUser(owner, [this] {
        return WriteOwnFile(path("own/Verse.tmp"), bytesOf("verse\r\n"), path("own/Verse.txt"), OwnFile::Replace)
               && ::chmod(path("own/Verse.txt").c_str(), 0600) == 0
               && RenameNoReplace(path("own/Verse.tmp"), path("own/Verse.bak"), path("own/Verse.txt"));
    }), true);
    const FileState backup = fileState(path("own/Verse.bak"));
    EXPECT_EQ(backup.mode, 0600u);
    EXPECT_EQ(backup.group, group);
    EXPECT_EQ(backup.bytes, "verse\r\n");
}

// File flags that a new file would not have (no dump, no access time) stay with the file saved by
// rename, on ext4, which keeps them.
TEST(SavedFlags, AreKeptByASaveByRename)
{
    SmallDisk disk("ext4", SmallDisk::smallestOf("ext4"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    disk.write("Verse.txt", "old verse\r\n");
    shell("chattr +d +A " + disk.file("Verse.txt"));
    const std::string flags = output("lsattr " + disk.file("Verse.txt"));
    ASSERT_NE(flags.find('d'), std::string::npos) << flags;
    FolderState expected = folderState(disk.path());
    EXPECT_EQ(ReplaceFile(disk.file("Verse.txt"), "new verse\r\n").way, SaveWay::Renamed);
    const FolderState after = folderState(disk.path());
    expected["Verse.txt"].bytes = "new verse\r\n";
    expected["Verse.txt"].inode = after.at("Verse.txt").inode;
    EXPECT_EQ(after, expected);
    EXPECT_EQ(output("lsattr " + disk.file("Verse.txt")), flags);
}
}
