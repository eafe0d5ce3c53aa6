#include "core/Settings.h"

#include "core/ProfileFile.h"

TAppSettings AppSettings;

namespace {
std::string profileFolder;
WindowGeometry* mainGeometry = nullptr;
WindowGeometry* calendarGeometry = nullptr;

// A normal window writes its bounds and clears the flag, a maximized one only sets the flag, and a
// minimized one leaves both as they are. A window not made is as it would have been made: at the
// loaded bounds, maximized when the flag says so.
void saveWindowGeometry(ProfileFile& profile, const WindowGeometry* window, std::string_view section,
                        const TBounds& loaded, bool& maximized)
{
    const TWindowState state = window ? window->windowState()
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
    s.MainColor = profile.ReadInteger("Properties", "MainColor", 16777215);
    s.MainFont = profile.ReadString("Properties", "MainFont", "Courier New");
    s.MainFontSize = profile.ReadInteger("Properties", "MainFontSize", 10);
    s.MainFontColor = profile.ReadInteger("Properties", "MainFontColor", 0);
    s.MainTop = profile.ReadInteger("Properties", "Top", 1);
    s.MainLeft = profile.ReadInteger("Properties", "Left", 1);
    s.MainHeight = profile.ReadInteger("Properties", "Height", 200);
    s.MainWidth = profile.ReadInteger("Properties", "Width", 600);
    s.MainMaximized = profile.ReadBool("Properties", "Maximized", false);
    s.SaveOnExit = profile.ReadBool("Properties", "SaveOnExit", false);
    s.EditorColor = profile.ReadInteger("Editor", "EditorColor", 16777215);
    s.EditorFont = profile.ReadString("Editor", "EditorFont", "Courier New");
    s.EditorFontSize = profile.ReadInteger("Editor", "EditorFontSize", 10);
    s.EditorFontColor = profile.ReadInteger("Editor", "EditorFontColor", 0);
    s.CalendarTop = profile.ReadInteger("Calendar", "Top", 1);
    s.CalendarLeft = profile.ReadInteger("Calendar", "Left", 1);
    s.CalendarHeight = profile.ReadInteger("Calendar", "Height", 275);
    s.CalendarWidth = profile.ReadInteger("Calendar", "Width", 445);
    s.CalendarMaximized = profile.ReadBool("Calendar", "Maximized", false);
}

void SaveSettings()
{
    ProfileFile profile(ProfilePath(), ProfileName);
    TAppSettings& s = AppSettings;
    profile.WriteString("Application", "ProgramName", "Quillday97.exe");
    profile.WriteString("Application", "Version", "2.0");
    profile.WriteString("Application", "ReleaseDate", "26 April 1997");
    profile.WriteString("Properties", "VerseName", s.VerseName);
    profile.WriteInteger("Properties", "MainColor", s.MainColor);
    profile.WriteString("Properties", "MainFont", s.MainFont);
    profile.WriteInteger("Properties", "MainFontSize", s.MainFontSize);
    profile.WriteInteger("Properties", "MainFontColor", s.MainFontColor);
    saveWindowGeometry(profile, mainGeometry, "Properties", {s.MainLeft, s.MainTop, s.MainWidth, s.MainHeight},
                       s.MainMaximized);
    profile.WriteBool("Properties", "Maximized", s.MainMaximized);
    profile.WriteBool("Properties", "SaveOnExit", s.SaveOnExit);
    profile.WriteInteger("Editor", "EditorColor", s.EditorColor);
    profile.WriteString("Editor", "EditorFont", s.EditorFont);
    profile.WriteInteger("Editor", "EditorFontSize", s.EditorFontSize);
    profile.WriteInteger("Editor", "EditorFontColor", s.EditorFontColor);
    saveWindowGeometry(profile, calendarGeometry, "Calendar",
                       {s.CalendarLeft, s.CalendarTop, s.CalendarWidth, s.CalendarHeight}, s.CalendarMaximized);
    profile.WriteBool("Calendar", "Maximized", s.CalendarMaximized);
}
