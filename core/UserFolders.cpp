/*
 * Builds folder paths as plain strings from environment values asked for on each call, without
 * looking at the disk.
 */
#include "core/UserFolders.h"

#include "core/Environment.h"

#include <algorithm>

namespace {
std::string homeOr(const char* name, const char* inHome)
{
    const std::string value = EnvironmentValue(name);
    return value.empty() ? EnvironmentValue("HOME") + inHome : value;
}
}

std::string ConfigHome()
{
    return homeOr("XDG_CONFIG_HOME", "/.config");
}

std::vector<std::string> SystemConfigFolders()
{
    const std::string folders = EnvironmentValue("XDG_CONFIG_DIRS");
    if (folders.empty())
        return {"/etc/xdg"};
    std::vector<std::string> list;
    // A missing colon stands for the end of the value, so the last entry is taken too: "/a::/b"
    // gives "/a", an empty piece that is skipped, and "/b", after which start is 7, past the size
    // of 6.
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (end > start)
            list.push_back(folders.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

std::string DataHome()
{
    return homeOr("XDG_DATA_HOME", "/.local/share");
}

std::string DataFolder()
{
    return DataHome() + "/Quillday97";
}

std::string NameIn(const std::string& folder, const std::string& name)
{
    return !name.empty() && name.front() == '/' ? name : folder + "/" + name;
}
