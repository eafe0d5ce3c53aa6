#include "core/Settings.h"

#include "core/ProfileFile.h"
#include "core/Version.h"

namespace {
std::string profileFolder;

// The keys of a text style, in the order the profile lists them: a number or a text each.
struct StyleKey {
    const char* suffix;
    int TextStyle::*number;
    std::string TextStyle::*text;
};
constexpr StyleKey styleKeys[] = {
    {"Color", &TextStyle::Color, nullptr},
    {"Font", nullptr, &TextStyle::Font},
    {"FontSize", &TextStyle::FontSize, nullptr},
    {"FontColor", &TextStyle::FontColor, nullptr},
};

void loadStyle(const ProfileFile& profile, std::string_view section, const std::string& prefix, TextStyle& style)
{
    const TextStyle defaults;
    for (const StyleKey& key : styleKeys) {
        const std::string name = prefix + key.suffix;
        if (key.number)
            style.*key.number = profile.ReadInteger(section, name, defaults.*key.number);
        else
            style.*key.text = profile.ReadString(section, name, defaults.*key.text);
    }
}

void saveStyle(ProfileFile& profile, std::string_view section, const std::string& prefix, const TextStyle& style)
{
    for (const StyleKey& key : styleKeys) {
        const std::string name = prefix + key.suffix;
        if (key.number)
            profile.WriteInteger(section, name, style.*key.number);
        else
            profile.WriteString(section, name, style.*key.text);
    }
}

// The keys of a window's bounds, in the order the profile lists them; "Maximized" follows them.
struct BoundsKey {
    const char* name;
    int TBounds::*field;
};
constexpr BoundsKey boundsKeys[] = {
    {"Top", &TBounds::top},
    {"Left", &TBounds::left},
    {"Height", &TBounds::height},
    {"Width", &TBounds::width},
};

// The defaults are for the keys the profile lacks; the window is not maximized unless it says so.
WindowPlace loadPlace(const ProfileFile& profile, std::string_view section, const TBounds& defaults)
{
    WindowPlace place;
    for (const BoundsKey& key : boundsKeys)
        place.bounds.*key.field = profile.ReadInteger(section, key.name, defaults.*key.field);
    place.maximized = profile.ReadBool(section, "Maximized", false);
    return place;
}

// A normal window writes its bounds and clears the flag, a maximized one only sets the flag, and a
// minimized one leaves both as they are; the flag is written in every case. A window not made is
// as it would have been made: at the loaded bounds, maximized when the flag says so.
void savePlace(ProfileFile& profile, const WindowGeometry* window, std::string_view section, WindowPlace& loaded)
{
    const TWindowState state = window ? window->shownState()
                               : loaded.maximized ? TWindowState::Maximized
                                                  : TWindowState::Normal;
    switch (state) {
    case TWindowState::Normal: {
        loaded.maximized = false;
        const TBounds bounds = window ? window->bounds() : loaded.bounds;
        for (const BoundsKey& key : boundsKeys)
            profile.WriteInteger(section, key.name, bounds.*key.field);
        break;
    }
    case TWindowState::Maximized:
        loaded.maximized = true;
        break;
    case TWindowState::Minimized:
        break;
    }
    profile.WriteBool(section, "Maximized", loaded.maximized);
}
}

void SetProfileFolder(std::string folder)
{
    profileFolder = std::move(folder);
}

std::string ProfilePath()
{
    return profileFolder + "/" + ProfileName;
}

void LoadSettings(TAppSettings& s)
{
    const ProfileFile profile(ProfilePath(), ProfileName);
    s.VerseName = profile.ReadString("Properties", "VerseName", DefaultVerseName);
    loadStyle(profile, "Properties", "Main", s.Main);
    s.MainPlace = loadPlace(profile, "Properties", {1, 1, 600, 200});
    s.SaveOnExit = profile.ReadBool("Properties", "SaveOnExit", false);
    loadStyle(profile, "Editor", "Editor", s.Editor);
    s.CalendarPlace = loadPlace(profile, "Calendar", {1, 1, 445, 275});
}

void SaveSettings(TAppSettings& s, const WindowGeometry* main, const WindowGeometry* calendar)
{
    ProfileFile profile(ProfilePath(), ProfileName);
    profile.WriteString("Application", "ProgramName", "Quillday97.exe");
    profile.WriteString("Application", "Version", ProgramVersion);
    profile.WriteString("Application", "ReleaseDate", ProgramReleaseDate);
    profile.WriteString("Properties", "VerseName", s.VerseName);
    saveStyle(profile, "Properties", "Main", s.Main);
    savePlace(profile, main, "Properties", s.MainPlace);
    profile.WriteBool("Properties", "SaveOnExit", s.SaveOnExit);
    saveStyle(profile, "Editor", "Editor", s.Editor);
    savePlace(profile, calendar, "Calendar", s.CalendarPlace);
}
