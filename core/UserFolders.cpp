#include "core/UserFolders.h"

#include <cstdlib>

namespace {
std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeOr(const char* name, const char* inHome)
{
    const std::string value = variable(name);
    return value.empty() ? variable("HOME") + inHome : value;
}
}

std::string ConfigHome()
{
    return homeOr("XDG_CONFIG_HOME", "/.config");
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
