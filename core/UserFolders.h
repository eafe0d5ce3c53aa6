#pragma once

#include <string>
#include <vector>

// The folders of the user's own files, by the XDG base-directory rules as Qt reads them for the
// window: $XDG_CONFIG_HOME and $XDG_DATA_HOME when they are set and not empty, else ~/.config and
// ~/.local/share. Nothing here creates a folder.
std::string ConfigHome();
// The system's configuration folders after it, by the same rules: the entries of $XDG_CONFIG_DIRS
// that are not empty, else /etc/xdg.
std::vector<std::string> SystemConfigFolders();
std::string DataHome();
// The program's folder inside DataHome(): the window seeds it and makes it the current folder,
// so a relative verse-file name is taken there.
std::string DataFolder();
// Where a file name leads when it is taken in folder: a name from the root as it is, any other
// inside folder, joined and never normalised. The verse-file name follows this rule in both
// programs: the window takes it in its current folder (the data folder, until the editor's file
// dialogs make another one current), the terminal tool in DataFolder().
std::string NameIn(const std::string& folder, const std::string& name);
