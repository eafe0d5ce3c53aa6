#include "core/Settings.h"

#include "core/ProfileFile.h"
#include "core/Version.h"

TAppSettings AppSettings;

namespace {
std::string profileFolder;
WindowGeometry* mainGeometry = nullptr;
WindowGeometry* calendarGeometry = nullptr;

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

// The defaults are for the keys the profile lacks; the window is not maximized unless it says so.
void loadWindowGeometry(const ProfileFile& profile, std::string_view section, const TBounds& defaults, int& top,
                        int& left, int& height, int& width, bool& maximized)
{
    top = profile.ReadInteger(section, "Top", defaults.top);
    left = profile.ReadInteger(section, "Left", defaults.left);
    height = profile.ReadInteger(section, "Height", defaults.height);
    width = profile.ReadInteger(section, "Width", defaults.width);
    maximized = profile.ReadBool(section, "Maximized", false);
}

// A normal window writes its bounds and clears the flag, a maximized one only sets the flag, and a
// minimized one leaves both as they are. A window not made is as it would have been made: at the
// loaded bounds, maximized when the flag says so.
void saveWindowGeometry(ProfileFile& profile, const WindowGeometry* window, std::string_view section,
                        const TBounds& loaded, bool& maximized)
{
    const TWindowState state = window ? window->shownState()
                               : maximized ? TWindowState::Maximized
                                           : TWindowState::Normal;
    switch (state) {
    case TWindowState::Normal: {
        maximized = false;
        const TBounds bounds = window ? window->bounds() : loaded;
        profile.WriteInteger(section, "Top", bounds.top);
        profile.WriteInteger(section, "Left", bounds.left);
        profile.WriteInteger(section, "Height", bounds.height);
        profile.WriteInteger(section, "Width", bounds.width);
        break;
    }
    case TWindowState::Maximized:
        maximized = true;
        break;
    case TWindowState::Minimized:
        break;
    }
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

void SetMainWindow(WindowGeometry* main)
{
    mainGeometry = main;
}

void SetCalendarWindow(WindowGeometry* calendar)
{
    calendarGeometry = calendar;
}

void LoadSettings()
{
    const ProfileFile profile(ProfilePath(), ProfileName);
    TAppSettings& s = AppSettings;
    s.VerseName = profile.ReadString("Properties", "VerseName", DefaultVerseName);
    loadStyle(profile, "Properties", "Main", s.Main);
    loadWindowGeometry(profile, "Properties", {1, 1, 600, 200}, s.MainTop, s.MainLeft, s.MainHeight, s.MainWidth,
                       s.MainMaximized);
    s.SaveOnExit = profile.ReadBool("Properties", "SaveOnExit", false);
    loadStyle(profile, "Editor", "Editor", s.Editor);
    loadWindowGeometry(profile, "Calendar", {1, 1, 445, 275}, s.CalendarTop, s.CalendarLeft, s.CalendarHeight,
                       s.CalendarWidth, s.CalendarMaximized);
}

void SaveSettings()
{
    ProfileFile profile(ProfilePath(), ProfileName);
    TAppSettings& s = AppSettings;
    profile.WriteString("Application", "ProgramName", "Quillday97.exe");
    profile.WriteString("Application", "Version", ProgramVersion);
    profile.WriteString("Application", "ReleaseDate", ProgramReleaseDate);
    profile.WriteString("Properties", "VerseName", s.VerseName);
    saveStyle(profile, "Properties", "Main", s.Main);
    saveWindowGeometry(profile, mainGeometry, "Properties", {s.MainLeft, s.MainTop, s.MainWidth, s.MainHeight},
                       s.MainMaximized);
    profile.WriteBool("Properties", "Maximized", s.MainMaximized);
    profile.WriteBool("Properties", "SaveOnExit", s.SaveOnExit);
    saveStyle(profile, "Editor", "Editor", s.Editor);
    saveWindowGeometry(profile, calendarGeometry, "Calendar",
                       {s.CalendarLeft, s.CalendarTop, s.CalendarWidth, s.CalendarHeight}, s.CalendarMaximized);
    profile.WriteBool("Calendar", "Maximized", s.CalendarMaximized);
}
