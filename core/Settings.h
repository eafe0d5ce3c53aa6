#pragma once

#include "core/Color.h"
#include "core/NormalBounds.h"
#include "core/TextStyle.h"

#include <string>

// Where a window stands: its bounds in the normal state, and whether it is maximized over them.
struct WindowPlace {
    TBounds bounds;
    bool maximized = false;
};

// The program's settings as the profile holds them. The main window owns them and gives them to
// the windows it makes; the terminal tool reads its own.
struct TAppSettings {
    std::string VerseName;
    // MainColor, MainFont, MainFontSize and MainFontColor.
    TextStyle Main;
    // Top, Left, Height, Width and Maximized of [Properties].
    WindowPlace MainPlace;
    bool SaveOnExit = false;
    // EditorColor, EditorFont, EditorFontSize and EditorFontColor.
    TextStyle Editor;
    // Top, Left, Height, Width and Maximized of [Calendar].
    WindowPlace CalendarPlace;
};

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

void LoadSettings(TAppSettings& settings);
// Writes settings with the geometry of the main and calendar windows. A window not made (null)
// writes what it would have been made with: the bounds and state the settings hold. The settings
// then keep the maximized flags written, as the next save without that window needs them.
void SaveSettings(TAppSettings& settings, const WindowGeometry* main, const WindowGeometry* calendar);
