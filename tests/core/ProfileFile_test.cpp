/*
 * Tests ProfileFile on real files in temporary folders, in three groups. The first loads one
 * sample text and reads it through tables of text, integer and flag cases. The second writes keys
 * and compares the whole file byte for byte, so that a change to any other line, line ending, link
 * or mode shows up. The third makes reading or writing impossible and expects fallbacks from
 * reads, one fixed error from writes, and the old content still in place.
 */
#include "core/ProfileFile.h"

#include "core/Errors.h"

#include "TempFolder.h"
#include "tests/common/FileState.h"
#include "tests/common/SmallDisk.h"
#include "tests/common/Stuck.h"

#include <gtest/gtest.h>

#include <array>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <string>

namespace {
// Section names are compared without case, so [PROPERTIES] at the end continues [Properties]:
// Later is found there, and Twice stands three times in what counts as one section. The reads and
// the writes both depend on the exact order of these lines.
const char* const sample =
    "; kept as it stands\n"
    "Orphan=before any section\n"
    "[Properties]\n"
    "VerseName = My Verses.txt \n"
    "maincolor=0xff\n"
    "Empty=\n"
    ";Top=99\n"
    "#Left=98\n"
    "Twice=first\n"
    "Twice=second\n"
    "\tMainFontSize\t=\t12\n"
    "Maximized=2\n"
    "SaveOnExit=yes\n"
    "SaveOnExitToo=true\n"
    "Minus=-1\n"
    "Height=12pt\n"
    "\n"
    "[  editor  ] trailing words\n"
    "EditorFont=Courier New\n"
    "[PROPERTIES]\n"
    "Later=in a second block\n"
    "Twice=third\n";

struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected; // nullptr: the fallback
};

// A key that is present with nothing after its = reads as empty text, not as the fallback. Comment
// lines cannot be reached even by a key spelled with the semicolon, nor can a line before the
// first section by asking for an empty section name.
const std::array readCases = {
    ReadCase{"blanks around = and value trimmed", "Properties", "VerseName", "My Verses.txt"},
    ReadCase{"key case ignored", "properties", "MAINCOLOR", "0xff"},
    ReadCase{"empty value is not the fallback", "Properties", "Empty", ""},
    ReadCase{"tabs are blanks", "Properties", "MainFontSize", "12"},
    ReadCase{"first of two keys", "Properties", "Twice", "first"},
    ReadCase{"semicolon comment", "Properties", ";Top", nullptr},
    ReadCase{"commented key absent", "Properties", "Top", nullptr},
    ReadCase{"hash comment", "Properties", "Left", nullptr},
    ReadCase{"missing key", "Properties", "Width", nullptr},
    ReadCase{"missing section", "Calendar", "Top", nullptr},
    ReadCase{"line before any section", "", "Orphan", nullptr},
    ReadCase{"section name trimmed", "Editor", "EditorFont", "Courier New"},
    ReadCase{"key of other section", "Editor", "VerseName", nullptr},
    ReadCase{"second block of same section", "Properties", "Later", "in a second block"},
};

struct IntegerCase {
    const char* key;
    std::int32_t fallback;
    std::int32_t expected;
};

// The value must be an integer as a whole: Height=12pt gives the fallback 200, not 12. An empty
// value, though present as text, is no integer either and gives 10.
const std::array integerCases = {
    IntegerCase{"maincolor", 16777215, 255},
    IntegerCase{"MainFontSize", 10, 12},
    IntegerCase{"Empty", 10, 10},
    IntegerCase{"Height", 200, 200},
    IntegerCase{"Minus", 1, -1},
    IntegerCase{"Missing", 7, 7},
};

struct BoolCase {
    const char* key;
    bool fallback;
    bool expected;
};

// A flag is read as an integer and is true unless that is 0, so 2 and -1 are true. The words yes
// and true are no integers and give the fallback; SaveOnExit stands here with both fallbacks to
// show that the result follows them.
const std::array boolCases = {
    BoolCase{"Maximized", false, true},
    BoolCase{"Minus", false, true},
    BoolCase{"SaveOnExit", false, false},
    BoolCase{"SaveOnExit", true, true},
    BoolCase{"SaveOnExitToo", false, false},
    BoolCase{"Empty", true, true},
    BoolCase{"Missing", false, false},
};

class ProfileFileTest : public ::testing::Test {
protected:
    // The second argument is the name that the write error shows, apart from the path that is
    // opened.
    ProfileFile open() const { return ProfileFile(folder.file("Quillday97.ini"), "Quillday97.ini"); }
    std::string content() const { return folder.read("Quillday97.ini"); }

    TempFolder folder;
};

// Only Exception is caught, so an error of another type leaves this function and fails the test.
// The message must hold the short name even where the path is a longer one.
void expectWriteFailure(ProfileFile& profile)
{
    try {
        profile.WriteString("Properties", "VerseName", "x");
        ADD_FAILURE() << "the write did not fail";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Unable to write to Quillday97.ini");
    }
}
}

TEST_F(ProfileFileTest, ReadsText)
{
    folder.write("Quillday97.ini", sample);
    const ProfileFile profile = open();
    for (const auto& c : readCases)
        EXPECT_EQ(profile.ReadString(c.section, c.key, "fallback"), c.expected ? c.expected : "fallback") << c.name;
}

TEST_F(ProfileFileTest, ReadsIntegersAndFlags)
{
    folder.write("Quillday97.ini", sample);
    const ProfileFile profile = open();
    for (const auto& c : integerCases)
        EXPECT_EQ(profile.ReadInteger("Properties", c.key, c.fallback), c.expected) << c.key;
    for (const auto& c : boolCases)
        EXPECT_EQ(profile.ReadBool("Properties", c.key, c.fallback), c.expected) << c.key << " " << c.fallback;
}

TEST_F(ProfileFileTest, ReadsCrLfFiles)
{
    folder.write("Quillday97.ini", "[Editor]\r\nEditorFont=Arial\r\nEditorFontSize=14\r\n");
    const ProfileFile profile = open();
    EXPECT_EQ(profile.ReadString("Editor", "EditorFont", ""), "Arial");
    EXPECT_EQ(profile.ReadInteger("Editor", "EditorFontSize", 10), 14);
}

TEST_F(ProfileFileTest, LongValueIsCutTo1023Bytes)
{
    // The limit counts the value alone: all 1023 bytes are v, with nothing taken off for the key
    // and the = before them.
    const std::string value(2000, 'v');
    folder.write("Quillday97.ini", "[Properties]\nVerseName=" + value + "\n");
    EXPECT_EQ(open().ReadString("Properties", "VerseName", ""), value.substr(0, 1023));
}

TEST_F(ProfileFileTest, MissingOrUnreadableFileGivesFallbacks)
{
    EXPECT_EQ(open().ReadString("Properties", "VerseName", "Verse.txt"), "Verse.txt");
    // A folder under the profile's name exists but cannot be read as a file, which must count the
    // same as no file at all.
    std::filesystem::create_directory(folder.file("Quillday97.ini"));
    EXPECT_EQ(open().ReadInteger("Properties", "Top", 1), 1);
}

TEST_F(ProfileFileTest, WritesChangeOnlyTheirKey)
{
    folder.write("Quillday97.ini", sample);
    ProfileFile profile = open();
    // The line keeps its own spelling of the key, so this gives maincolor=255.
    profile.WriteString("PROPERTIES", "MainColor", "255");
    // A key the section lacks goes behind the last line of its first block, here after Height=12pt
    // and before the blank line, not into the later [PROPERTIES] block.
    profile.WriteInteger("Properties", "Width", -600);
    profile.WriteBool("editor", "Maximized", true);
    // A missing section is added at the end of the file, with a blank line before it.
    profile.WriteString("Calendar", "Top", "1");
    // Only the first Twice is emptied, the one a read finds; the second and third stay.
    profile.WriteString("Properties", "Twice", "");
    EXPECT_EQ(content(),
              "; kept as it stands\n"
              "Orphan=before any section\n"
              "[Properties]\n"
              "VerseName = My Verses.txt \n"
              "maincolor=255\n"
              "Empty=\n"
              ";Top=99\n"
              "#Left=98\n"
              "Twice=\n"
              "Twice=second\n"
              "\tMainFontSize\t=\t12\n"
              "Maximized=2\n"
              "SaveOnExit=yes\n"
              "SaveOnExitToo=true\n"
              "Minus=-1\n"
              "Height=12pt\n"
              "Width=-600\n"
              "\n"
              "[  editor  ] trailing words\n"
              "EditorFont=Courier New\n"
              "Maximized=1\n"
              "[PROPERTIES]\n"
              "Later=in a second block\n"
              "Twice=third\n"
              "\n"
              "[Calendar]\n"
              "Top=1\n");
    // A newly opened profile shows that the values can be read back from the file itself.
    const ProfileFile reread = open();
    EXPECT_EQ(reread.ReadInteger("Properties", "MainColor", 0), 255);
    EXPECT_EQ(reread.ReadInteger("Properties", "Width", 0), -600);
    EXPECT_TRUE(reread.ReadBool("Editor", "Maximized", false));
    EXPECT_EQ(reread.ReadString("Properties", "Twice", "fallback"), "");
    // The listing would also show a temporary file left behind by one of the five writes.
    EXPECT_EQ(folder.listing(), "Quillday97.ini\n");
}

TEST_F(ProfileFileTest, NewFileHasLfLines)
{
    // No file exists yet. The first section starts it without a blank line, and an empty value
    // still writes its key.
    ProfileFile profile = open();
    profile.WriteString("Application", "Version", "2.0");
    profile.WriteString("Properties", "VerseName", "");
    EXPECT_EQ(content(), "[Application]\nVersion=2.0\n\n[Properties]\nVerseName=\n");
}

TEST_F(ProfileFileTest, KeepsEachLineEnding)
{
    // Only one \r belongs to a line end, so the first of the two after B= 2 is part of the value.
    // It goes when the value is replaced, while A keeps its \n and B its \r\n. The last line has
    // no end and must get one, or the added key would run on from Arial.
    folder.write("Quillday97.ini", "[Editor]\r\nA=1\nB= 2\r\r\nEditorFont=Arial");
    ProfileFile profile = open();
    EXPECT_EQ(profile.ReadString("Editor", "B", ""), "2\r");
    profile.WriteString("Editor", "EditorFontSize", "14");
    profile.WriteString("Editor", "A", "one");
    profile.WriteString("Editor", "B", "two");
    EXPECT_EQ(content(), "[Editor]\r\nA=one\nB=two\r\nEditorFont=Arial\r\nEditorFontSize=14\r\n");
}

TEST_F(ProfileFileTest, LastLineGetsItsEndBeforeANewSection)
{
    // A \r at the very end is not yet a whole line end: it stays, and \n is put behind it before
    // the blank line and the new section.
    folder.write("Quillday97.ini", "[Editor]\nEditorFont=Arial\r");
    open().WriteString("Calendar", "Top", "1");
    EXPECT_EQ(content(), "[Editor]\nEditorFont=Arial\r\n\n[Calendar]\nTop=1\n");
}

TEST_F(ProfileFileTest, WritesThroughASymbolicLink)
{
    folder.write("real.ini", "[Editor]\n");
    std::filesystem::create_symlink(folder.file("real.ini"), folder.file("Quillday97.ini"));
    open().WriteString("Editor", "EditorFont", "Arial");
    // Renaming a new file over this name would replace the link and leave real.ini as it was.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("Quillday97.ini")));
    EXPECT_EQ(folder.read("real.ini"), "[Editor]\nEditorFont=Arial\n");
}

// A private profile stays private, and one kept by a second hard link (as some keep their
// configuration files) stays one file under both names.
TEST_F(ProfileFileTest, AWriteChangesOnlyTheBytes)
{
    std::filesystem::create_directory(folder.file("private"));
    folder.write("private/Quillday97.ini", "[Editor]\n");
    ASSERT_EQ(::chmod(folder.file("private/Quillday97.ini").c_str(), 0600), 0);
    folder.write("linked.ini", "[Editor]\n");
    ASSERT_EQ(::link(folder.file("linked.ini").c_str(), folder.file("Quillday97.ini").c_str()), 0);
    // The state is taken before the writes and then changed only where a write may change it, so
    // any other difference that FolderState compares fails the test.
    FolderState expected = folderState(folder.path());
    ProfileFile(folder.file("private/Quillday97.ini"), "Quillday97.ini").WriteString("Editor", "EditorFont", "Arial");
    open().WriteString("Editor", "EditorFont", "Arial");
    const FolderState after = folderState(folder.path());
    // The two linked names are one file, so a single write has to show under both.
    expected["private/Quillday97.ini"].bytes = expected["linked.ini"].bytes = expected["Quillday97.ini"].bytes
        = "[Editor]\nEditorFont=Arial\n";
    // The private profile may become a new file, so its inode is taken over from the result. The
    // linked pair gets no such allowance, since a new inode would part the two names.
    expected["private/Quillday97.ini"].inode = after.at("private/Quillday97.ini").inode;
    EXPECT_EQ(after, expected);
}

TEST_F(ProfileFileTest, FailedWriteLeavesNothingChanged)
{
    folder.write("Quillday97.ini", sample);
    // A line break inside the value would leave "lines" as a line of its own, so the whole write
    // has to be refused.
    ProfileFile profile = open();
    try {
        profile.WriteString("Properties", "VerseName", "two\nlines");
        ADD_FAILURE() << "a line break was written";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Unable to write to Quillday97.ini");
    }
    EXPECT_EQ(content(), sample);
    // The object that refused the write must also still read the old value.
    EXPECT_EQ(profile.ReadString("Properties", "VerseName", ""), "My Verses.txt");
}

TEST(ProfileFileFailure, UnwritablePlacesRaiseTheWriteError)
{
    TempFolder folder;
    folder.write("plain", "not a folder");
    std::filesystem::create_directory(folder.file("Quillday97.ini"));
    // The three obstacles are a parent folder that is missing, a parent that is a plain file, and
    // a folder where the profile itself should be.
    const std::array places = {
        folder.file("missing/Quillday97.ini"),
        folder.file("plain/Quillday97.ini"),
        folder.file("Quillday97.ini"),
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place);
        // Constructed outside the helper's try block: opening such a place must not throw, only
        // the write may.
        ProfileFile profile(place, "Quillday97.ini");
        expectWriteFailure(profile);
    }
    EXPECT_EQ(folder.listing(), "Quillday97.ini\nplain\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("Quillday97.ini")));
    EXPECT_EQ(folder.read("plain"), "not a folder");
}

TEST(ProfileFileAccess, AFileThatCannotBeReadIsNeverReplaced)
{
    TempFolder folder;
    const std::string mine = "[Mine]\nKeep=this\n";
    folder.write("Quillday97.ini", mine);
    const std::string path = folder.file("Quillday97.ini");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // Others may write in the folder, so the folder's mode cannot be what stops the child's write.
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    // Root reads through any permission, so the profile is opened as an unprivileged user.
    const pid_t child = fork();
    // The child gives up root for good, so this happens in a process of its own. It leaves by
    // _exit on each path, as a return would go on with the tests and destroy the parent's
    // TempFolder.
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(3);
        try {
            ProfileFile profile(path, "Quillday97.ini");
            profile.WriteString("Properties", "VerseName", "Verse.txt");
            _exit(1);
        } catch (const Exception& error) {
            _exit(std::string(error.what()) == "Unable to write to Quillday97.ini" ? 0 : 2);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The mode is restored before the assertion, which can leave the test early, and before the
    // file is read back.
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written, 2: another message, 3: could not drop root";
    EXPECT_EQ(folder.read("Quillday97.ini"), mine);
}

// Something that is not a file, where the profile should be, reads as defaults at once and is
// never replaced by a write.
TEST(ProfileFileAccess, AFifoOrADeviceReadsAsDefaultsAndIsNeverReplaced)
{
    TempFolder folder;
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.file("zero.ini"));
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a
    // reader that takes them for files would hang here.
    const StuckGuard guard(10, "a profile that is a FIFO or /dev/zero");
    for (const char* name : {"fifo", "zero.ini"}) {
        SCOPED_TRACE(name);
        ProfileFile profile(folder.file(name), "Quillday97.ini");
        EXPECT_EQ(profile.ReadInteger("Properties", "MainFontSize", 10), 10);
        expectWriteFailure(profile);
    }
    EXPECT_EQ(folder.listing(), "fifo\nzero.ini\n");
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("fifo")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/zero"));
}

TEST(ProfileFileAccess, AWriteOnAFullDiskRaisesTheErrorAndKeepsTheFile)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    // The key of 20000 characters makes a rewrite need more than a few free bytes. The file has to
    // be written before the disk is filled.
    const std::string mine = std::string(sample) + "[Mine]\n" + std::string(20000, 'k') + "=kept\n";
    disk.write("Quillday97.ini", mine);
    disk.fill();
    ProfileFile profile(disk.file("Quillday97.ini"), "Quillday97.ini");
    expectWriteFailure(profile);
    EXPECT_EQ(disk.read("Quillday97.ini"), mine);
    EXPECT_EQ(disk.listing(), ".filler\nQuillday97.ini\n");
    disk.makeRoom();
    // The same object writes again once there is room, so one failed write must not spoil it. The
    // change is then read both from this object and from a new one.
    profile.WriteString("Properties", "VerseName", "Verse.txt");
    EXPECT_EQ(profile.ReadString("Properties", "VerseName", ""), "Verse.txt");
    EXPECT_EQ(ProfileFile(disk.file("Quillday97.ini"), "").ReadString("Properties", "VerseName", ""), "Verse.txt");
}
