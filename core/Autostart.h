#pragma once

#include <string>
#include <string_view>
#include <vector>

// Start at log-on by the XDG autostart rules: a desktop session starts the programs of the
// desktop entries in the autostart folders of the user's configuration folder and of the system's
// ($XDG_CONFIG_DIRS). An entry of the user's stands in for a system-wide one of the same name.

// The file name of the program's entry in each autostart folder.
inline constexpr std::string_view LogOnEntryName = "org.quillday.quillday97.desktop";

// Whether a session starts the program of these entry bytes: they hold a [Desktop Entry] group
// whose Hidden is not true and whose X-GNOME-Autostart-enabled (GNOME's own switch) is not false.
bool StartsAtLogOn(std::string_view entry);

// An Exec key's value that runs this program file with no arguments: quoted where the file name
// holds a character the key reserves, then escaped as every string value is.
std::string ExecValue(std::string_view program);

// The user's entry made from the launcher's bytes: its Exec and TryExec name the program file, so
// an entry whose program is gone is skipped. Hidden, it keeps a system-wide entry from starting
// the program; otherwise it starts the program.
std::string LogOnEntry(std::string_view launcher, std::string_view program, bool hidden);

// Where the entries live: the user's autostart folder and the system's, most important first.
struct LogOnFolders {
    std::string user;
    std::vector<std::string> system;
};

// Whether the program starts at the next log-on: the user's entry decides, where there is one the
// session can read, else the first system-wide one.
bool FindStartAtLogOn(const LogOnFolders& folders);

// On, writes the user's entry (making its folder as needed). Off, removes it, or where a
// system-wide entry would start the program, writes the hidden entry in its place. Throws
// Exception with "Cannot create file %s" or "Cannot delete file %s", and then the entry is as it
// was.
void SetStartAtLogOn(const LogOnFolders& folders, bool on, std::string_view launcher, std::string_view program);
