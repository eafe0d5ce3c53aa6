/*
 * Checks the desktop entry that starts the program at log-on, first as text and then as files. The
 * text tests cover reading an entry, quoting the program's name and building an entry from the
 * launcher. The file tests switch the start on and off in the folders of a Places, or on a small
 * disk, and look at what is left there. They take the bytes they expect from LogOnEntry, so a
 * fault in its text shows only in the text tests. What needs desktop tools or a mounted disk is
 * skipped where those are missing.
 */
#include "core/Autostart.h"

#include "TempFolder.h"
#include "core/Errors.h"
#include "tests/common/SmallDisk.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// A file that cannot be opened reads as empty, so a missing entry shows up as a failed comparison
// and not as an exception.
std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string launcher()
{
    return readFile(QUILLDAY_LAUNCHER);
}

// What a shell prints, its standard error included, and nothing when the command is missing.
std::string outputOf(const std::string& command)
{
    std::string output;
    // When the pipe cannot be opened the result is empty too, and haveCommand then takes the
    // command as missing.
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

bool haveCommand(const char* name)
{
    return !outputOf(std::string("command -v ") + name).empty();
}

// Inside single quotes a shell leaves everything alone but the quote itself, so each one closes
// the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The user's autostart folder and two system-wide ones, none of them made yet.
struct Places {
    // Must stay declared before folders, whose initialiser asks it for paths.
    TempFolder root;
    // The order of the system folders counts: the first outranks the second.
    LogOnFolders folders{root.file("home/.config/autostart"),
                         {root.file("etc/xdg/autostart"), root.file("opt/xdg/autostart")}};
    // The user's entry and the system's share one file name, which is what lets the user's stand
    // in for the system's.
    std::string user() const { return folders.user + "/" + std::string(LogOnEntryName); }
    std::string system(std::size_t i) const { return folders.system[i] + "/" + std::string(LogOnEntryName); }
    // Makes the folder only when asked, so that a test can tell whether the code under test made
    // one itself.
    void writeSystem(std::size_t i, const std::string& bytes) const
    {
        std::filesystem::create_directories(folders.system[i]);
        std::ofstream(system(i), std::ios::binary) << bytes;
    }
};

constexpr const char* program = "/usr/bin/quillday97";
}

TEST(StartsAtLogOn, FollowsHiddenAndGnomesSwitchInTheDesktopEntryGroupOnly)
{
    struct Case {
        const char* name;
        const char* entry;
        bool starts;
    };
    // An entry starts the program unless something speaks against it: Hidden=true, GNOME's switch
    // at false, or a first group other than [Desktop Entry]. Keys of later groups and
    // commented-out keys do not count.
    const std::array cases{
        Case{"a plain entry", "[Desktop Entry]\nType=Application\nName=Q\nExec=q\n", true},
        Case{"CR LF line ends", "[Desktop Entry]\r\nType=Application\r\nHidden=true\r\n", false},
        Case{"hidden", "[Desktop Entry]\nExec=q\nHidden=true\n", false},
        Case{"hidden, blanks around the equals sign", "[Desktop Entry]\nHidden = true \n", false},
        Case{"Hidden false", "[Desktop Entry]\nExec=q\nHidden=false\n", true},
        Case{"GNOME's switch off", "[Desktop Entry]\nExec=q\nX-GNOME-Autostart-enabled=false\n", false},
        Case{"GNOME's switch on", "[Desktop Entry]\nExec=q\nX-GNOME-Autostart-enabled=true\n", true},
        Case{"comments and blank lines first", "# made by hand\n\n[Desktop Entry]\nExec=q\n", true},
        Case{"a commented-out Hidden", "[Desktop Entry]\nExec=q\n#Hidden=true\n", true},
        Case{"Hidden in a later group", "[Desktop Entry]\nExec=q\n[Desktop Action New]\nHidden=true\n", true},
        Case{"another group first", "[Desktop Action New]\nExec=q\n[Desktop Entry]\nExec=q\n", false},
        Case{"keys before any group", "Exec=q\n[Desktop Entry]\nExec=q\n", false},
        Case{"an empty file", "", false},
        Case{"not a desktop entry", "just some text\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartsAtLogOn(c.entry), c.starts) << c.name;
}

TEST(ExecValue, QuotesAndEscapesWhatTheKeyReserves)
{
    struct Case {
        const char* program;
        const char* value;
    };
    // Two layers of escaping add up. Quoting puts a backslash before a dollar, backtick, double
    // quote or backslash, and the entry's own string escape then doubles every backslash: $ gets
    // two before it, and a single backslash ends as four. A blank, a tab or an apostrophe only
    // brings the quotes, the tab being written as \t. A percent sign is doubled without quotes,
    // and letters such as ó stay as they are.
    const std::array cases{
        Case{"/usr/bin/quillday97", "/usr/bin/quillday97"},
        Case{"/home/józef/build/ui/quillday97", "/home/józef/build/ui/quillday97"},
        Case{"/home/a b/quillday97", "\"/home/a b/quillday97\""},
        Case{"/opt/$HOME/q", "\"/opt/\\\\$HOME/q\""},
        Case{"/opt/say \"hi\"/q", "\"/opt/say \\\\\"hi\\\\\"/q\""},
        Case{"/opt/back\\slash/q", "\"/opt/back\\\\\\\\slash/q\""},
        Case{"/opt/`tick`/q", "\"/opt/\\\\`tick\\\\`/q\""},
        Case{"/opt/it's/q", "\"/opt/it's/q\""},
        Case{"/opt/50%/q", "/opt/50%%/q"},
        Case{"/opt/tab\there/q", "\"/opt/tab\\there/q\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExecValue(c.program), c.value) << c.program;
}

TEST(LogOnEntry, IsTheLauncherStartingTheProgramByItsFullName)
{
    const std::string on = LogOnEntry(launcher(), program, false);
    const std::string hidden = LogOnEntry(launcher(), program, true);
    std::string expected;
    std::istringstream lines(launcher());
    // Builds the expected text apart from LogOnEntry: the line that begins with Exec= becomes a
    // TryExec and Exec pair, and the others are copied.
    for (std::string line; std::getline(lines, line);)
        expected += line.rfind("Exec=", 0) == 0 ? "TryExec=/usr/bin/quillday97\nExec=/usr/bin/quillday97\n" : line + "\n";
    // The last key can be expected at the very end only while the launcher has no group after
    // [Desktop Entry] and sets none of these keys itself. With a later group the key goes before
    // that group, as the last check of this test shows.
    EXPECT_EQ(on, expected + "X-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(hidden, expected + "Hidden=true\n");
    EXPECT_TRUE(StartsAtLogOn(on));
    EXPECT_FALSE(StartsAtLogOn(hidden));
    // An entry the user edited by hand keeps its other groups; the keys the program sets are its own.
    EXPECT_EQ(LogOnEntry("[Desktop Entry]\nName=Q\nHidden=true\nTryExec=old\n[Desktop Action A]\nExec=a\n", "/q", false),
              "[Desktop Entry]\nName=Q\nTryExec=/q\nExec=/q\nX-GNOME-Autostart-enabled=true\n"
              "[Desktop Action A]\nExec=a\n");
}

// The desktop's own tools read the entries: desktop-file-validate passes them without a hint, and
// GLib, which starts GNOME's log-on programs, runs the program whatever its file name holds.
TEST(LogOnEntry, IsValidAndStartsTheProgramWhereverItLies)
{
    if (!haveCommand("desktop-file-validate") || !haveCommand("gio"))
        GTEST_SKIP() << "needs desktop-file-validate and gio (Debian packages desktop-file-utils, libglib2.0-bin)";
    TempFolder folder;
    // Each name carries characters that the shell, the Exec key or both treat as special; the
    // plain one shows that the set-up itself works.
    const std::array names{"plain", "with blank", "$HOME and `date`", "say \"hi\" it's", "back\\slash", "józef"};
    for (const std::string name : names) {
        const std::string dir = folder.file(name);
        std::filesystem::create_directories(dir);
        const std::string marker = folder.file("ran");
        const std::string script = dir + "/quillday97";
        // The script writes down the path it was started by, so the marker shows whether the name
        // came through every layer of quoting whole.
        std::ofstream(script) << "#!/bin/sh\necho \"$0\" > " << shellQuoted(marker) << "\n";
        ::chmod(script.c_str(), 0755);
        const std::string entry = folder.file("entry.desktop");
        for (const bool hidden : {false, true}) {
            std::ofstream(entry, std::ios::binary) << LogOnEntry(launcher(), script, hidden);
            EXPECT_EQ(outputOf("desktop-file-validate " + shellQuoted(entry)), "") << name << (hidden ? ", hidden" : "");
        }
        // The loop above left the hidden form in the file, so the visible one is written again
        // before the launch.
        std::ofstream(entry, std::ios::binary) << LogOnEntry(launcher(), script, false);
        // All names share one marker; a leftover from the previous name would end the wait below
        // too early.
        std::filesystem::remove(marker);
        EXPECT_EQ(outputOf("env -u DISPLAY -u WAYLAND_DISPLAY gio launch " + shellQuoted(entry)), "") << name;
        std::string ran;
        // The launch may return before the script has written its marker, so this looks every 20
        // ms, 100 times at most, or about two seconds.
        for (int i = 0; i < 100 && ran.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ran = folder.read("ran");
        }
        EXPECT_EQ(ran, script + "\n") << name;
    }
}

TEST(StartAtLogOn, OnWritesTheUsersEntryAndOffRemovesIt)
{
    Places places;
    // None of the folders exists yet: that counts as off, not as an error.
    EXPECT_FALSE(FindStartAtLogOn(places.folders));
    SetStartAtLogOn(places.folders, true, launcher(), program);
    EXPECT_EQ(readFile(places.user()), LogOnEntry(launcher(), program, false));
    EXPECT_TRUE(FindStartAtLogOn(places.folders));
    struct stat info {};
    ASSERT_EQ(::stat(places.folders.user.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "folders made for the entry are private";
    SetStartAtLogOn(places.folders, false, launcher(), program);
    // With no system-wide entry to override, off deletes the file and leaves no hidden entry
    // behind.
    EXPECT_FALSE(std::filesystem::exists(places.user()));
    EXPECT_FALSE(FindStartAtLogOn(places.folders));
    EXPECT_NO_THROW(SetStartAtLogOn(places.folders, false, launcher(), program)) << "off when already off";
    EXPECT_FALSE(std::filesystem::exists(places.folders.system[0])) << "nothing is made in the system's folders";
}

TEST(StartAtLogOn, ASystemWideEntryIsHiddenByTheUsersOwn)
{
    const std::string systemEntry = "[Desktop Entry]\nType=Application\nName=Q\nExec=quillday97\n";
    Places places;
    // Goes into the less important folder, which leaves the first one free to overrule it further
    // down.
    places.writeSystem(1, systemEntry);
    EXPECT_TRUE(FindStartAtLogOn(places.folders));
    SetStartAtLogOn(places.folders, false, launcher(), program);
    // Deleting the user's entry would let the system's start the program again, so off has to
    // write one with Hidden=true.
    EXPECT_EQ(readFile(places.user()), LogOnEntry(launcher(), program, true));
    EXPECT_FALSE(FindStartAtLogOn(places.folders));
    EXPECT_EQ(readFile(places.system(1)), systemEntry);
    SetStartAtLogOn(places.folders, true, launcher(), program);
    EXPECT_EQ(readFile(places.user()), LogOnEntry(launcher(), program, false));
    EXPECT_TRUE(FindStartAtLogOn(places.folders));

    // The more important system folder decides: its entry is hidden, so off needs no entry of the user's.
    places.writeSystem(0, systemEntry + "Hidden=true\n");
    EXPECT_TRUE(FindStartAtLogOn(places.folders)) << "the user's entry still decides";
    SetStartAtLogOn(places.folders, false, launcher(), program);
    EXPECT_FALSE(std::filesystem::exists(places.user()));
    EXPECT_FALSE(FindStartAtLogOn(places.folders));
}

// A link the user made in the entry's place (to the packaged log-on file, say), symbolic or hard,
// is replaced by a new entry, and what it shares stays as it was.
TEST(StartAtLogOn, ReplacesALinkRatherThanWritingThroughIt)
{
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "a hard link" : "a symbolic link");
        Places places;
        places.writeSystem(0, "[Desktop Entry]\nExec=q\nHidden=true\n");
        std::filesystem::create_directories(places.folders.user);
        if (hard)
            std::filesystem::create_hard_link(places.system(0), places.user());
        else
            std::filesystem::create_symlink(places.system(0), places.user());
        // Read through the link, the shared entry is hidden, so the start counts as off before the
        // switch.
        EXPECT_FALSE(FindStartAtLogOn(places.folders));
        SetStartAtLogOn(places.folders, true, launcher(), program);
        EXPECT_FALSE(std::filesystem::is_symlink(places.user()));
        // Writing into the hard-linked file in place would leave this count at 2; a count of 1 on
        // both sides shows that the user's name now has a file of its own.
        EXPECT_EQ(std::filesystem::hard_link_count(places.user()), 1u);
        EXPECT_EQ(std::filesystem::hard_link_count(places.system(0)), 1u);
        EXPECT_TRUE(FindStartAtLogOn(places.folders));
        EXPECT_EQ(readFile(places.system(0)), "[Desktop Entry]\nExec=q\nHidden=true\n");
    }
}

TEST(StartAtLogOn, FailuresSayWhichFileAndChangeNothing)
{
    Places places;
    // A file where the folder should be stops even root.
    std::filesystem::create_directories(places.root.file("home"));
    places.root.write("home/.config", "not a folder");
    try {
        SetStartAtLogOn(places.folders, true, launcher(), program);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        // The step that fails is making the folder, yet the message names the entry that was to go
        // into it.
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + places.user());
    }
    EXPECT_EQ(places.root.read("home/.config"), "not a folder");
}

TEST(StartAtLogOn, AFullDiskOrAReadOnlyFolderKeepsTheEntryAsItWas)
{
    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    // Without system folders, off means deleting the entry, which is what the read-only part below
    // relies on for its message.
    const LogOnFolders folders{disk.file("autostart"), {}};
    const std::string name = folders.user + "/" + std::string(LogOnEntryName);
    SetStartAtLogOn(folders, true, "[Desktop Entry]\nExec=old\n", "/old/quillday97");
    const std::string before = readFile(name);
    disk.fill();
    try {
        SetStartAtLogOn(folders, true, launcher(), program);
        ADD_FAILURE() << "no error on a full disk";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + name);
    }
    // An entry cut to nothing before the new text was written would read as empty here.
    EXPECT_EQ(readFile(name), before);
    // Gives the space back, so that the read-only mount is the only thing left to stop the next
    // change.
    disk.makeRoom();

    // A read-only mount stops root too, whom folder permissions would let through. It takes two
    // calls, since Linux ignores the read-only flag while making a bind mount and heeds it only on
    // the remount.
    ASSERT_EQ(::mount(folders.user.c_str(), folders.user.c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(::mount(nullptr, folders.user.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr), 0);
    // Kept outside the try so that the folder is unmounted before the checks; it stays empty when
    // nothing is thrown, and the comparison then fails.
    std::string message;
    try {
        SetStartAtLogOn(folders, false, launcher(), program);
    } catch (const Exception& error) {
        message = error.what();
    }
    ::umount2(folders.user.c_str(), MNT_DETACH);
    EXPECT_EQ(message, "Cannot delete file " + name);
    EXPECT_EQ(readFile(name), before);
}
