/*
 * Checks that the configuration and data folders follow from HOME and the XDG variables, and that
 * a file name is joined to a folder unless it starts at the root. The cases stand in tables; for
 * each one, scoped objects change the real process environment and put it back before the next
 * case begins.
 */
#include "core/UserFolders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {
// Sets or unsets one variable for the test and puts the old value back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before the change, since setenv and unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        // Null removes the variable while "" sets it to nothing, two states the tables tell apart.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

struct FolderCase {
    const char* name;
    const char* home;
    const char* xdgConfig;
    const char* xdgData;
    const char* config;
    const char* data;
};

// Quillday97 is added to the data folder only: "/dat" gives "/dat/Quillday97", while "/cfg" stays
// as it is.
constexpr std::array folderCases{
    FolderCase{"the variables win", "/home/a", "/cfg", "/dat", "/cfg", "/dat/Quillday97"},
    FolderCase{"unset means the home folder", "/home/a", nullptr, nullptr, "/home/a/.config",
               "/home/a/.local/share/Quillday97"},
    FolderCase{"empty means unset", "/home/a", "", "", "/home/a/.config", "/home/a/.local/share/Quillday97"},
    FolderCase{"a relative one is kept as Qt keeps it", "/home/a", "rel", "rel2", "rel", "rel2/Quillday97"},
    FolderCase{"without a home the root folder", nullptr, nullptr, nullptr, "/.config", "/.local/share/Quillday97"},
};

TEST(UserFolders, FollowTheBaseDirectoryRules)
{
    for (const FolderCase& c : folderCases) {
        const ScopedVariable home("HOME", c.home);
        const ScopedVariable config("XDG_CONFIG_HOME", c.xdgConfig);
        const ScopedVariable data("XDG_DATA_HOME", c.xdgData);
        EXPECT_EQ(ConfigHome(), c.config) << c.name;
        EXPECT_EQ(DataFolder(), c.data) << c.name;
    }
}

TEST(UserFolders, TheSystemFoldersFollowTheBaseDirectoryRules)
{
    struct SystemCase {
        const char* variable;
        std::vector<std::string> folders;
    };
    // Empty pieces are dropped, so ":/a::/b:" gives /a and /b. The default comes for an unset or
    // empty variable; ":" is neither and gives no folders.
    const SystemCase cases[] = {
        {nullptr, {"/etc/xdg"}},
        {"", {"/etc/xdg"}},
        {"/a", {"/a"}},
        {"/a:/b", {"/a", "/b"}},
        {":/a::/b:", {"/a", "/b"}},
        {":", {}},
    };
    for (const SystemCase& c : cases) {
        const ScopedVariable dirs("XDG_CONFIG_DIRS", c.variable);
        EXPECT_EQ(SystemConfigFolders(), c.folders) << (c.variable ? c.variable : "unset");
    }
}

TEST(UserFolders, ANameFromTheRootLeadsThereAndAnyOtherIntoTheFolder)
{
    struct NameCase {
        const char* name;
        const char* leadsTo;
    };
    // The first character decides, so " /v.txt", which begins with a blank, goes into the folder.
    // Nothing is normalised: ".." and "//" stay in the result.
    constexpr NameCase cases[] = {
        {"Verse.txt", "/d/Quillday97/Verse.txt"}, {"sub/v.txt", "/d/Quillday97/sub/v.txt"},
        {"../v.txt", "/d/Quillday97/../v.txt"},   {"/etc/v.txt", "/etc/v.txt"},
        {"//v.txt", "//v.txt"},                   {" /v.txt", "/d/Quillday97/ /v.txt"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(NameIn("/d/Quillday97", c.name), c.leadsTo) << c.name;
}
}
