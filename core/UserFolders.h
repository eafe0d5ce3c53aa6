#pragma once

#include <string>

// The folders of the user's own files, by the XDG base-directory rules as Qt reads them for the
// window: $XDG_CONFIG_HOME and $XDG_DATA_HOME when they are set and not empty, else ~/.config and
// ~/.local/share. Nothing here creates a folder.
std::string ConfigHome();
std::string DataHome();
// The program's folder inside DataHome(): the window seeds it and makes it the current folder,
// so a relative verse-file name is taken there.
std::string DataFolder();
