/*
 * Tests how LoadSettings fills TAppSettings from the profile and how SaveSettings writes it back
 * together with the bounds and states of two windows. The fixture points the profile folder at a
 * temporary one; the tests then write a profile, load it, set up the fake windows, save, and
 * compare the file's bytes and the flags left in the settings. The last tests make writes fail and
 * check the error raised, what had reached the file by then, and that nothing else is left behind.
 */
#include "core/Settings.h"

#include "core/Errors.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

namespace {
// Bounds and state are held apart and neither changes the other, so a maximized fake window still
// reports its old bounds and a save that wrote them would be noticed.
class FakeWindow : public WindowGeometry {
public:
    FakeWindow(TBounds bounds, TWindowState state)
        : m_bounds(bounds)
        , m_state(state)
    {
    }
    TBounds bounds() const override { return m_bounds; }
    void setBounds(const TBounds& bounds) override { m_bounds = bounds; }
    TWindowState shownState() const override
    {
        // The hook runs before the state is returned, so whatever it does to the disk is done when
        // the save goes on. An empty std::function must not be called, as that throws.
        if (onStateAsked)
            onStateAsked();
        return m_state;
    }
    void setShownState(TWindowState state) override { m_state = state; }

    std::function<void()> onStateAsked;

private:
    TBounds m_bounds;
    TWindowState m_state;
};

// The order is left, top, width, height, while the file has Top, Left, Height, Width: the main
// window gives Top=20, Left=10, Height=210, Width=630. Those four differ from the defaults, so a
// save of the defaults instead would fail the comparison.
constexpr TBounds mainBounds{10, 20, 630, 210};
constexpr TBounds calendarBounds{5, 6, 445, 275};

// The file one save of the default settings creates.
std::string freshFile(bool mainGeometry, const char* mainMaximized, bool calendarGeometry, const char* calendarMaximized)
{
    std::string file =
        "[Application]\n"
        "ProgramName=Quillday97.exe\n"
        "Version=2.0\n"
        "ReleaseDate=26 April 1997\n"
        "\n"
        "[Properties]\n"
        "VerseName=Verse.txt\n"
        "MainColor=16777215\n"
        "MainFont=Courier New\n"
        "MainFontSize=10\n"
        "MainFontColor=0\n";
    // The four lines appear only for a window whose bounds are saved; Maximized is written in
    // either case. It is passed as text so that a caller can put any words where its own
    // comparison ends earlier.
    if (mainGeometry)
        file += "Top=20\nLeft=10\nHeight=210\nWidth=630\n";
    file += std::string("Maximized=") + mainMaximized + "\n";
    file +=
        "SaveOnExit=0\n"
        "\n"
        "[Editor]\n"
        "EditorColor=16777215\n"
        "EditorFont=Courier New\n"
        "EditorFontSize=10\n"
        "EditorFontColor=0\n"
        "\n"
        "[Calendar]\n";
    if (calendarGeometry)
        file += "Top=6\nLeft=5\nHeight=275\nWidth=445\n";
    file += std::string("Maximized=") + calendarMaximized + "\n";
    return file;
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest()
    {
        // The folder must exist before a save, which does not create it. SetProfileFolder takes
        // effect outside this object, so each test sets it anew and is not bound to a folder that
        // an earlier test chose.
        std::filesystem::create_directory(folder.file("config"));
        SetProfileFolder(folder.file("config"));
    }

    void writeProfile(const std::string& bytes) const { folder.write("config/Quillday97.ini", bytes); }
    std::string profile() const { return folder.read("config/Quillday97.ini"); }

    TempFolder folder;
    TAppSettings AppSettings;
    FakeWindow main{mainBounds, TWindowState::Normal};
    FakeWindow calendar{calendarBounds, TWindowState::Normal};
};

// The action is passed in, so that the same check serves saves under different obstacles. If
// nothing is thrown the failure is recorded and the test goes on.
void expectWriteError(const std::function<void()>& action)
{
    try {
        action();
        ADD_FAILURE() << "no write error";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Unable to write to Quillday97.ini");
    }
}

struct IntegerFieldCase {
    const char* name;
    const char* line;
    // Picks the one number that the row checks, so a single loop can test fields that lie in
    // different parts of the settings.
    int (*field)(const TAppSettings&);
    int expected;
};

// A number of one of the settings' window places, or of one of their text styles.
template <WindowPlace TAppSettings::*place, int TBounds::*number>
int field(const TAppSettings& s)
{
    // The parentheses are needed because a plain dot binds tighter than .* does. For mainTop this
    // reads s.MainPlace.bounds.top.
    return (s.*place).bounds.*number;
}
template <TextStyle TAppSettings::*style, int TextStyle::*number>
int field(const TAppSettings& s)
{
    return (s.*style).*number;
}
// Both templates are called field; the type of the first member pointer decides which one fits, a
// TextStyle here and a WindowPlace for mainTop and those after it.
constexpr auto mainColor = field<&TAppSettings::Main, &TextStyle::Color>;
constexpr auto mainFontSize = field<&TAppSettings::Main, &TextStyle::FontSize>;
constexpr auto editorFontColor = field<&TAppSettings::Editor, &TextStyle::FontColor>;
constexpr auto mainTop = field<&TAppSettings::MainPlace, &TBounds::top>;
constexpr auto calendarWidth = field<&TAppSettings::CalendarPlace, &TBounds::width>;
constexpr auto calendarHeight = field<&TAppSettings::CalendarPlace, &TBounds::height>;

// The expected value of a refused text is the field's default, such as 16777215 for MainColor=0x
// or 10 for MainFontSize=12pt. No line ends in a line break, so the last line of a file must be
// read without one. Height under [Properties] leaves the calendar at its own 275.
const std::array integerFieldCases = {
    IntegerFieldCase{"0x lower", "[Properties]\nMainColor=0xff", mainColor, 255},
    IntegerFieldCase{"0X upper", "[Properties]\nMainColor=0XFF", mainColor, 255},
    IntegerFieldCase{"dollar", "[Properties]\nMainColor=$ff", mainColor, 255},
    IntegerFieldCase{"0x alone", "[Properties]\nMainColor=0x", mainColor, 16777215},
    IntegerFieldCase{"0x bad digit", "[Properties]\nMainColor=0xfg", mainColor, 16777215},
    IntegerFieldCase{"unit", "[Properties]\nMainFontSize=12pt", mainFontSize, 10},
    IntegerFieldCase{"inner blank", "[Properties]\nMainFontSize=1 2", mainFontSize, 10},
    IntegerFieldCase{"empty", "[Properties]\nMainFontSize=", mainFontSize, 10},
    IntegerFieldCase{"plus", "[Properties]\nMainFontSize=+12", mainFontSize, 12},
    IntegerFieldCase{"minus zero", "[Properties]\nMainFontSize=-0", mainFontSize, 0},
    IntegerFieldCase{"largest", "[Properties]\nTop=2147483647", mainTop, 2147483647},
    IntegerFieldCase{"too large", "[Properties]\nTop=2147483648", mainTop, 1},
    IntegerFieldCase{"too small", "[Properties]\nTop=-2147483648", mainTop, 1},
    IntegerFieldCase{"all ones", "[Properties]\nTop=$FFFFFFFF", mainTop, -1},
    IntegerFieldCase{"nine hex digits", "[Properties]\nTop=$100000000", mainTop, 1},
    IntegerFieldCase{"leading hex zeros", "[Properties]\nTop=$000000001", mainTop, 1},
    IntegerFieldCase{"case of names", "[CALENDAR]\nwidth=500", calendarWidth, 500},
    IntegerFieldCase{"calendar keys are its own", "[Properties]\nHeight=50", calendarHeight, 275},
    IntegerFieldCase{"editor colour", "[Editor]\nEditorFontColor=-5", editorFontColor, -5},
};

struct FlagFieldCase {
    const char* name;
    const char* line;
    bool expected;
};

// The words yes and true are no integers, so both flags fall back to their default, false.
const std::array flagFieldCases = {
    FlagFieldCase{"two", "Maximized=2", true},
    FlagFieldCase{"minus one", "Maximized=-1", true},
    FlagFieldCase{"one", "Maximized=1", true},
    FlagFieldCase{"zero", "Maximized=0", false},
    FlagFieldCase{"yes", "Maximized=yes", false},
    FlagFieldCase{"true", "Maximized=true", false},
};

// A normal window saves its bounds and clears its flag, and a maximized one saves only the flag,
// set. A minimized one saves no bounds and keeps the flag that was loaded.
struct SaveCase {
    const char* name;
    TWindowState mainState;
    TWindowState calendarState;
    bool loadedMaximized; // both flags before the save
    std::string expected;
    bool mainMaximized; // the flags after it
    bool calendarMaximized;
};

// In the first two rows the flags start opposite to the result, so a save that left them alone
// would fail. The two minimized rows start from either value and must end with the same one.
const std::array saveCases = {
    SaveCase{"both normal", TWindowState::Normal, TWindowState::Normal, true, freshFile(true, "0", true, "0"), false,
             false},
    SaveCase{"both maximized", TWindowState::Maximized, TWindowState::Maximized, false,
             freshFile(false, "1", false, "1"), true, true},
    SaveCase{"minimized keeps flags set", TWindowState::Minimized, TWindowState::Minimized, true,
             freshFile(false, "1", false, "1"), true, true},
    SaveCase{"minimized keeps flags clear", TWindowState::Minimized, TWindowState::Minimized, false,
             freshFile(false, "0", false, "0"), false, false},
    SaveCase{"maximized and normal", TWindowState::Maximized, TWindowState::Normal, false,
             freshFile(false, "1", true, "0"), true, false},
};
}

TEST_F(SettingsTest, ProfileLivesInTheFolder)
{
    EXPECT_EQ(ProfilePath(), folder.file("config") + "/Quillday97.ini");
}

TEST_F(SettingsTest, NoFileGivesDefaults)
{
    // No profile has been written at this point, so every value comes from the built-in defaults,
    // which give the two windows different sizes.
    LoadSettings(AppSettings);
    const TAppSettings& s = AppSettings;
    EXPECT_EQ(s.VerseName, "Verse.txt");
    EXPECT_EQ(s.Main.Color, 16777215);
    EXPECT_EQ(s.Main.Font, "Courier New");
    EXPECT_EQ(s.Main.FontSize, 10);
    EXPECT_EQ(s.Main.FontColor, 0);
    EXPECT_EQ(s.MainPlace.bounds, (TBounds{.left = 1, .top = 1, .width = 600, .height = 200}));
    EXPECT_FALSE(s.MainPlace.maximized);
    EXPECT_FALSE(s.SaveOnExit);
    EXPECT_EQ(s.Editor.Color, 16777215);
    EXPECT_EQ(s.Editor.Font, "Courier New");
    EXPECT_EQ(s.Editor.FontSize, 10);
    EXPECT_EQ(s.Editor.FontColor, 0);
    EXPECT_EQ(s.CalendarPlace.bounds, (TBounds{.left = 1, .top = 1, .width = 445, .height = 275}));
    EXPECT_FALSE(s.CalendarPlace.maximized);
}

TEST_F(SettingsTest, ReadsEveryFieldFromItsKey)
{
    // The numbers 1 to 14 follow the order of the keys in the file, and the array below lists the
    // fields in that same order. A field read from a wrong key then holds a wrong number: with Top
    // and Left swapped, element 3 would be 5 instead of 4.
    writeProfile("[Properties]\nVerseName=My.txt\nMainColor=1\nMainFont=Arial\nMainFontSize=2\nMainFontColor=3\n"
                 "Top=4\nLeft=5\nHeight=6\nWidth=7\nMaximized=1\nSaveOnExit=1\n"
                 "[Editor]\nEditorColor=8\nEditorFont=Times\nEditorFontSize=9\nEditorFontColor=10\n"
                 "[Calendar]\nTop=11\nLeft=12\nHeight=13\nWidth=14\nMaximized=1\n");
    LoadSettings(AppSettings);
    const TAppSettings& s = AppSettings;
    EXPECT_EQ(s.VerseName, "My.txt");
    EXPECT_EQ(s.Main.Font, "Arial");
    EXPECT_EQ(s.Editor.Font, "Times");
    const TBounds& mainAt = s.MainPlace.bounds;
    const TBounds& calendarAt = s.CalendarPlace.bounds;
    const std::array numbers = {s.Main.Color,      s.Main.FontSize, s.Main.FontColor, mainAt.top,        mainAt.left,
                                mainAt.height,     mainAt.width,    s.Editor.Color,   s.Editor.FontSize, s.Editor.FontColor,
                                calendarAt.top,    calendarAt.left, calendarAt.height, calendarAt.width};
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], static_cast<int>(i + 1));
    EXPECT_TRUE(s.MainPlace.maximized);
    EXPECT_TRUE(s.SaveOnExit);
    EXPECT_TRUE(s.CalendarPlace.maximized);
}

TEST_F(SettingsTest, IntegerValuesFollowTheIntegerRules)
{
    for (const auto& c : integerFieldCases) {
        writeProfile(c.line);
        // All rows load into the same object, so a load must also reset what the file no longer
        // gives. The row "0x alone" expects 16777215 right after another row left 255 in that
        // field.
        LoadSettings(AppSettings);
        EXPECT_EQ(c.field(AppSettings), c.expected) << c.name;
    }
}

TEST_F(SettingsTest, FlagsAreTrueForAnyNonZeroInteger)
{
    for (const auto& c : flagFieldCases) {
        // The same line goes into both sections, so one load checks the flags of both windows.
        writeProfile(std::string("[Properties]\n") + c.line + "\n[Calendar]\n" + c.line + "\n");
        LoadSettings(AppSettings);
        EXPECT_EQ(AppSettings.MainPlace.maximized, c.expected) << c.name;
        EXPECT_EQ(AppSettings.CalendarPlace.maximized, c.expected) << c.name;
    }
}

TEST_F(SettingsTest, TextValues)
{
    // An empty name is kept as empty and not turned into Verse.txt, and a long text is cut to 1023
    // bytes as in any other read of the profile.
    writeProfile("[Properties]\nVerseName=\nMainFont=" + std::string(2000, 'f') + "\n");
    LoadSettings(AppSettings);
    EXPECT_EQ(AppSettings.VerseName, "");
    EXPECT_EQ(AppSettings.Main.Font, std::string(1023, 'f'));
}

TEST_F(SettingsTest, FreshSaveWritesSectionsAndKeysInOrder)
{
    for (const auto& c : saveCases) {
        // Without the old file the save creates a new one, in which the order of sections and keys
        // is that of the writes. In the first round there is nothing to remove, which is no error.
        std::filesystem::remove(ProfilePath());
        LoadSettings(AppSettings);
        // Set after the load, which would otherwise put the defaults back.
        AppSettings.MainPlace.maximized = AppSettings.CalendarPlace.maximized = c.loadedMaximized;
        main.setShownState(c.mainState);
        calendar.setShownState(c.calendarState);
        SaveSettings(AppSettings, &main, &calendar);
        EXPECT_EQ(profile(), c.expected) << c.name;
        EXPECT_EQ(AppSettings.MainPlace.maximized, c.mainMaximized) << c.name;
        EXPECT_EQ(AppSettings.CalendarPlace.maximized, c.calendarMaximized) << c.name;
        // The save writes the window's bounds to the file but does not store them in the settings:
        // the top stays 1 although the window reports 20.
        EXPECT_EQ(AppSettings.MainPlace.bounds.top, 1) << c.name;
        EXPECT_EQ(AppSettings.CalendarPlace.bounds.width, 445) << c.name;
    }
}

// A window that was never made is saved as it would have been made: at the bounds the settings
// hold (here the defaults), or maximized, which writes only the flag.
TEST_F(SettingsTest, WindowsNotMadeWriteTheBoundsAndStateTheSettingsHold)
{
    struct Case {
        const char* profile;
        const char* calendarSaved;
    };
    // The first profile is empty, so the calendar is saved at its default bounds. The second sets
    // only its flag, and no bounds may then appear between the section's name and Maximized=1.
    for (const Case& c : {Case{"", "[Calendar]\nTop=1\nLeft=1\nHeight=275\nWidth=445\nMaximized=0\n"},
                          Case{"[Calendar]\nMaximized=1\n", "[Calendar]\nMaximized=1\n"}}) {
        SCOPED_TRACE(c.profile);
        writeProfile(c.profile);
        LoadSettings(AppSettings);
        SaveSettings(AppSettings, nullptr, nullptr);
        const std::string saved = profile();
        EXPECT_NE(saved.find(c.calendarSaved), std::string::npos) << saved;
        // Starting at MainFontColor ties the text to the main window, since the calendar has keys
        // of the same names. It is expected in both cases, as neither profile says anything about
        // the main window.
        EXPECT_NE(saved.find("MainFontColor=0\nTop=1\nLeft=1\nHeight=200\nWidth=600\nMaximized=0\n"), std::string::npos)
            << saved;
    }
}

TEST_F(SettingsTest, SaveKeepsWhatItDoesNotKnow)
{
    // The main window is saved as maximized, so Top to Width must keep the values of the file, and
    // the calendar as minimized, so it gets only its flag. The colour is read from 0xff and comes
    // back as 255 on its old line, without the blanks around the =. Keys that were missing join
    // the end of their section in the order of the save, and missing sections follow [Plugins].
    // The lines added end in \r\n like the rest.
    writeProfile("; my settings\r\n"
                 "[properties]\r\n"
                 "maincolor = 0xff\r\n"
                 "Top=50\r\n"
                 "Left=60\r\n"
                 "Height=300\r\n"
                 "Width=700\r\n"
                 "Favourite=Psalms\r\n"
                 "\r\n"
                 "[Plugins]\r\n"
                 "Count=0\r\n");
    LoadSettings(AppSettings);
    main.setShownState(TWindowState::Maximized);
    calendar.setShownState(TWindowState::Minimized);
    SaveSettings(AppSettings, &main, &calendar);
    EXPECT_EQ(profile(),
              "; my settings\r\n"
              "[properties]\r\n"
              "maincolor=255\r\n"
              "Top=50\r\n"
              "Left=60\r\n"
              "Height=300\r\n"
              "Width=700\r\n"
              "Favourite=Psalms\r\n"
              "VerseName=Verse.txt\r\n"
              "MainFont=Courier New\r\n"
              "MainFontSize=10\r\n"
              "MainFontColor=0\r\n"
              "Maximized=1\r\n"
              "SaveOnExit=0\r\n"
              "\r\n"
              "[Plugins]\r\n"
              "Count=0\r\n"
              "\r\n"
              "[Application]\r\n"
              "ProgramName=Quillday97.exe\r\n"
              "Version=2.0\r\n"
              "ReleaseDate=26 April 1997\r\n"
              "\r\n"
              "[Editor]\r\n"
              "EditorColor=16777215\r\n"
              "EditorFont=Courier New\r\n"
              "EditorFontSize=10\r\n"
              "EditorFontColor=0\r\n"
              "\r\n"
              "[Calendar]\r\n"
              "Maximized=0\r\n");
    // A second load shows that the maximized window still has its former top, 50, to return to.
    LoadSettings(AppSettings);
    EXPECT_EQ(AppSettings.MainPlace.bounds.top, 50);
    EXPECT_TRUE(AppSettings.MainPlace.maximized);
}

TEST_F(SettingsTest, UnwritableProfileRaisesTheWriteError)
{
    LoadSettings(AppSettings);
    // The settings were loaded before the profile's name is taken by a folder, which no write can
    // replace. The two later obstacles are a profile folder that is a plain file and one that does
    // not exist.
    std::filesystem::create_directory(ProfilePath());
    expectWriteError([this] { SaveSettings(AppSettings, nullptr, nullptr); });
    folder.write("plain", "");
    SetProfileFolder(folder.file("plain"));
    expectWriteError([this] { SaveSettings(AppSettings, nullptr, nullptr); });
    SetProfileFolder(folder.file("missing"));
    expectWriteError([this] { SaveSettings(AppSettings, nullptr, nullptr); });
    EXPECT_EQ(folder.listing(), "config\nplain\n");
    // The one entry allowed is the folder that stands in the profile's place.
    const auto inConfig = std::filesystem::directory_iterator(folder.file("config"));
    EXPECT_EQ(std::distance(begin(inConfig), end(inConfig)), 1) << "a temporary file was left behind";
}

namespace {
struct StopCase {
    const char* name;
    bool breakInMain; // else in the calendar window
    TWindowState state;
    const char* lastLine; // the last line that reached the file
    bool expectedFlag;
};

// A normal window's first key is Top and a maximized one's is Maximized, so within each window
// both rows end the file at the same font colour line. The flag has its new value even though its
// key was never written, so the settings change before the writes do.
const std::array stopCases = {
    StopCase{"main normal stops at Top", true, TWindowState::Normal, "MainFontColor=0\n", false},
    StopCase{"main maximized stops at Maximized", true, TWindowState::Maximized, "MainFontColor=0\n", true},
    StopCase{"calendar normal stops at Top", false, TWindowState::Normal, "EditorFontColor=0\n", false},
    StopCase{"calendar maximized stops at Maximized", false, TWindowState::Maximized, "EditorFontColor=0\n", true},
};
}

// The folder goes away while the save asks a window for its state, so the next write fails; the
// keys already written are in the moved folder.
TEST_F(SettingsTest, FailedSaveStopsAtThatKey)
{
    for (const auto& c : stopCases) {
        SCOPED_TRACE(c.name);
        // Undoes the round before, which left the moved folder and a plain file called config. In
        // the first round config is still an empty folder, which remove deletes as well.
        std::filesystem::remove_all(folder.file("moved"));
        std::filesystem::remove(folder.file("config"));
        std::filesystem::create_directory(folder.file("config"));
        LoadSettings(AppSettings);
        // The flags start opposite to what is expected, so only the save can have changed the one
        // that is checked.
        AppSettings.MainPlace.maximized = AppSettings.CalendarPlace.maximized = !c.expectedFlag;
        FakeWindow& breaking = c.breakInMain ? main : calendar;
        FakeWindow& other = c.breakInMain ? calendar : main;
        breaking.setShownState(c.state);
        // Minimized, the other window writes no bounds and keeps its loaded flag, so its part of
        // the file is known.
        other.setShownState(TWindowState::Minimized);
        breaking.onStateAsked = [this] {
            std::filesystem::rename(folder.file("config"), folder.file("moved"));
            // A plain file takes the folder's name, so the next write has no folder to work in. It
            // must still be empty at the end.
            folder.write("config", "");
        };
        expectWriteError([this] { SaveSettings(AppSettings, &main, &calendar); });
        // The same window may be the other one in a later round, where the hook would move the
        // folder too early.
        breaking.onStateAsked = nullptr;
        const bool& flag = c.breakInMain ? AppSettings.MainPlace.maximized : AppSettings.CalendarPlace.maximized;
        EXPECT_EQ(flag, c.expectedFlag);
        // If the calendar stops the save, the main window's flag is already in the file with its
        // starting value, the opposite of expectedFlag. If the main window stops it, the text is
        // cut before either flag.
        const std::string whole = freshFile(false, c.expectedFlag ? "0" : "1", false, "not reached");
        const std::size_t last = whole.find(c.lastLine);
        // The expected text ends with lastLine itself, so its length is added to the position
        // where it begins.
        EXPECT_EQ(folder.read("moved/Quillday97.ini"), whole.substr(0, last + std::string(c.lastLine).size()));
        EXPECT_EQ(folder.read("config"), "");
    }
}
