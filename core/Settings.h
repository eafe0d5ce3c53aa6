#pragma once

#include "core/Color.h"
#include "core/NormalBounds.h"
#include "core/TextStyle.h"

#include <string>

struct TAppSettings {
    std::string VerseName;
    // MainColor, MainFont, MainFontSize and MainFontColor.
    TextStyle Main;
    int MainTop = 0, MainLeft = 0, MainHeight = 0, MainWidth = 0;
    bool MainMaximized = false;
    bool SaveOnExit = false;
    // EditorColor, EditorFont, EditorFontSize and EditorFontColor.
    TextStyle Editor;
    int CalendarTop = 0, CalendarLeft = 0, CalendarHeight = 0, CalendarWidth = 0;
    bool CalendarMaximized = false;
};

extern TAppSettings AppSettings;

// What the settings store needs of a window; the main and calendar windows implement it.
class WindowGeometry {
public:
    virtual ~WindowGeometry() = default;
    // The bounds of the window in the normal state: where it stands, or where it returns when it
    // is restored.
    virtual TBounds bounds() const = 0;
    virtual void setBounds(const TBounds& bounds) = 0;
    virtual TWindowState shownState() const = 0;
    virtual void setShownState(TWindowState state) = 0;
};

inline constexpr const char* ProfileName = "Quillday97.ini";
// The user's own verse file in the data folder, the VerseName of a profile that names none.
inline constexpr const char* DefaultVerseName = "Verse.txt";

// The one folder that holds the profile file; the program sets it once at start.
void SetProfileFolder(std::string folder);
std::string ProfilePath();

// The windows whose geometry SaveSettings writes. A window not made (null) writes what it would
// have been made with: the bounds and state the settings hold.
void SetMainWindow(WindowGeometry* main);
void SetCalendarWindow(WindowGeometry* calendar);

void LoadSettings();
void SaveSettings();
