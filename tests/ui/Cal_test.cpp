/*
 * Drives the calendar window with simulated mouse and key events and checks what the user would
 * see: date, month tab, year field and displayed verse. The free helpers look controls up under
 * the global frmMain, so they work only between the fixture's create() and destroy(). The fixture
 * puts its own date behind the program's clock, writes a verse file in a scratch folder and
 * records a key when Memo1 is cleared; that list of keys shows which handlers ran, how often and
 * in what order. Most tests call create(), then show() or openModally(), act, and compare. Two
 * tables hold the user actions and the navigation keys.
 */
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/Verse.h"
#include "support/Support.h"
#include "ui/Cal.h"
#include "ui/CalGrid.h"
#include "ui/Main.h"
#include "ui/SpinEdit.h"
#include "ui/TabControl.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {
// Used both to fill the verse file and to state the expected display, so the two cannot drift
// apart. The numbers are not padded: verseOf(3, 5) is "Verse of 3/5", while its section tag is
// "[0305]".
QString verseOf(int month, int day)
{
    return QStringLiteral("Verse of %1/%2").arg(month).arg(day);
}

// A verse for every day of a leap year.
QByteArray everyDaysVerses()
{
    // This first line stands before any bracketed tag and so belongs to no day.
    QByteArray text = "Verses for the calendar\r\n";
    // The year 2024 gives February 29 days, so "[0229]" has an entry too. Month and day are padded
    // to two digits each, which keeps all tags at six characters; the test that swaps two tags
    // relies on that.
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= DaysInMonth(2024, month); ++day)
            text += QStringLiteral("[%1%2]\r\n").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')).toLatin1()
                    + verseOf(month, day).toLatin1() + "\r\n[end]\r\n";
    return text;
}

// The time of day is fixed at noon, so tests differ in their date only.
TDateTime date(unsigned short year, unsigned short month, unsigned short day)
{
    return {year, month, day, 12, 0, 0};
}

// Finds a control by its object name and type. ADD_FAILURE is used because gtest's fatal
// assertions need a function that returns void; the failure names the control, and the caller gets
// null.
template <typename Control>
Control* control(const char* name)
{
    auto* found = frmMain->frmCal()->findChild<Control*>(QLatin1String(name));
    if (!found)
        ADD_FAILURE() << "no control " << name;
    return found;
}

// These look the control up anew at each call, so no pointer is carried over from windows that
// destroy() has taken down to those the next create() builds.
TCalendar* calendar() { return control<TCalendar>("Calendar1"); }
TSpinEdit* yearField() { return control<TSpinEdit>("SpinEdit2"); }
TTabControl* tabs() { return control<TTabControl>("TabControl1"); }
QPushButton* todayButton() { return control<QPushButton>("Button6"); }

// Column comes first, then row. Row 0 is the header and the days begin in row 1.
void clickCell(int column, int row)
{
    QTest::mouseClick(calendar(), Qt::LeftButton, {}, calendar()->cellRect(column, row).center());
}

// Takes the cell from the layout of the month now shown, so the same day lands elsewhere after a
// month change. In March 2024, which starts in column 5, day 20 is 5 + 19 = 24 cells on from the
// first, which gives column 3 of row 4.
void clickDay(int day)
{
    const GridCell cell = DayCell(LayOutMonth(calendar()->Year(), calendar()->Month(), 0), day);
    clickCell(cell.column, cell.row);
}

// The index counts from 0, so 5 is June. The click goes to the tab bar inside the control, as a
// user's would, and not through setTabIndex(), which raises no change.
void clickTab(int index)
{
    QTabBar* bar = tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void clickYearUp() { QTest::mouseClick(yearField()->upButton(), Qt::LeftButton); }
void clickYearDown() { QTest::mouseClick(yearField()->downButton(), Qt::LeftButton); }
void clickToday() { QTest::mouseClick(todayButton(), Qt::LeftButton); }

// Lets a whole date be compared in one expectation; the defaulted operator compares year, month
// and day.
struct ShownDate {
    int year, month, day;
    bool operator==(const ShownDate&) const = default;
};

// gtest finds this by argument-dependent lookup and prints a mismatch as 2024-3-15 instead of as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const ShownDate& d)
{
    return out << d.year << '-' << d.month << '-' << d.day;
}

}

namespace {
// Reads the calendar control itself, not the tab or the year field, so that tests can check
// separately that the three agree.
ShownDate calendarDate()
{
    return {calendar()->Year(), calendar()->Month(), calendar()->Day()};
}

class CalendarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done before a test as well as after it, because a run that was cut short never reaches
        // TearDown().
        removeProfile();
        // The clock reads now at each call, so a test moves the program's time just by assigning
        // to it. The lambda holds the fixture's address, which is why TearDown() must replace it
        // before the fixture is gone.
        SetClock([this] { return now; });
        folder.write(QStringLiteral("Verse.txt"), everyDaysVerses());
    }

    void TearDown() override
    {
        // The windows go first, while the clock they may read and the list their lookups are added
        // to still exist.
        destroy();
        SetClock({});
        removeProfile();
    }

    // The action table calls this after each case and TearDown() calls it once more, so it also
    // runs when no windows are left. Clearing the list lets the next create() start from an empty
    // record.
    void destroy()
    {
        destroyWindows();
        lookups.clear();
    }

    // Creates the windows as the program does, the calendar starting on start, and records the key
    // of every lookup from here on.
    void create(TDateTime start)
    {
        // Must come before the windows are created, since the calendar takes its starting date
        // from the clock.
        now = start;
        frmMain = new TfrmMain;
        settings().VerseName = folder.file(QStringLiteral("Verse.txt")).toStdString();
        frmMain->calendarWindow();
        // Connected last, so nothing looked up during creation is recorded. The key is read at the
        // moment the memo is cleared, so one entry stands for one clearing. With Memo1 as the
        // context object the connection ends together with the memo.
        QObject::connect(frmMain->Memo1, &TMemo::cleared, frmMain->Memo1,
                         [this] { lookups << QString::fromStdString(frmMain->Memo1->VerseKey()); });
    }

    static void show()
    {
        frmMain->frmCal()->show();
        frmMain->frmCal()->activateWindow();
        // Focus and keyboard checks depend on the window being active, so the tests go on only
        // after waiting for that. ASSERT_TRUE is allowed here because the function returns void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain->frmCal()));
    }

    // Opens the calendar as the main window's Calendar command does and runs during while it is open.
    static void openModally(const std::function<void()>& during)
    {
        // Queued before the calendar is opened, because Calendar1Click() does not return until the
        // modal window closes. The timer fires inside the modal event loop.
        QTimer::singleShot(0, frmMain->frmCal(), [during] {
            const bool active = QTest::qWaitForWindowActive(frmMain->frmCal());
            EXPECT_TRUE(active) << "the calendar never became active";
            if (active)
                during();
            // Runs even when the window never became active and during was skipped; otherwise the
            // modal loop would go on and the test would hang.
            frmMain->frmCal()->close();
        });
        frmMain->Calendar1Click();
    }

    static QStringList display() { return frmMain->Memo1->lines(); }

    TDateTime now;
    // Collects errors the program reports; the action table expects none.
    FakeDialogs fake;
    ScratchFolder folder;
    // Tags such as "[0315]" in the order they were looked up. They carry no year, so a step from
    // 2024 to 2025 repeats the same key.
    QStringList lookups;
};

TEST_F(CalendarWindow, IsCreatedHiddenOnTheStartDateWithTheDesignedTabAndYear)
{
    create(date(2024, 3, 15));
    EXPECT_FALSE(frmMain->frmCal()->isVisible());
    EXPECT_EQ(frmMain->frmCal()->windowTitle(), QStringLiteral("Calendar"));
    EXPECT_TRUE(frmMain->frmCal()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(calendarDate(), (ShownDate{2024, 3, 15}));
    // Tab and year are not yet in line with the March 2024 date: both keep their initial values
    // until the window is opened.
    EXPECT_EQ(tabs()->TabIndex(), 0);
    EXPECT_EQ(yearField()->Value(), 1800);
    EXPECT_TRUE(lookups.isEmpty());
}

// Does without create(), because the saved place must be in the settings before the window is
// constructed. Each TfrmCal here is a separate window built directly on the memo and settings.
TEST_F(CalendarWindow, CreationAppliesTheSavedGeometry)
{
    now = date(2024, 3, 15);
    frmMain = new TfrmMain;
    settings().CalendarPlace = {.bounds = {.left = 40, .top = 30, .width = 500, .height = 320}, .maximized = false};
    {
        // The inner block ends this window before the setting is changed for the next one.
        const TfrmCal window(*frmMain->Memo1, settings());
        const TBounds b = window.bounds();
        EXPECT_EQ(b.left, 40);
        EXPECT_EQ(b.top, 30);
        EXPECT_EQ(b.width, 500);
        EXPECT_EQ(b.height, 320);
        EXPECT_EQ(window.shownState(), TWindowState::Normal);
    }
    settings().CalendarPlace.maximized = true;
    const TfrmCal window(*frmMain->Memo1, settings());
    EXPECT_EQ(window.shownState(), TWindowState::Maximized);
}

TEST_F(CalendarWindow, OpeningBringsTabAndYearIntoLineAndReloadsNothing)
{
    create(date(2024, 8, 15));
    const QStringList before = display();
    openModally([] {
        // Tabs count from 0, so August is 7.
        EXPECT_EQ(tabs()->TabIndex(), 7);
        EXPECT_EQ(yearField()->Value(), 2024);
    });
    EXPECT_FALSE(frmMain->frmCal()->isVisible());
    // Setting the tab and the year from the date must not count as a user's change, or opening the
    // window would reload the verse.
    EXPECT_TRUE(lookups.isEmpty());
    EXPECT_EQ(display(), before);
}

TEST_F(CalendarWindow, ReopeningKeepsTheChosenDate)
{
    create(date(2024, 3, 1));
    openModally([] {
        clickTab(7);
        clickDay(15);
    });
    // The tab click keeps day 1 and looks up 1 August; the day click then looks up the 15th.
    EXPECT_EQ(lookups, (QStringList{"[0801]", "[0815]"}));
    lookups.clear();
    // The clock moves to another year between the two openings, so a calendar that went back to
    // today's date would be noticed.
    now = date(2025, 1, 2);
    openModally([] {
        EXPECT_EQ(calendarDate(), (ShownDate{2024, 8, 15}));
        EXPECT_EQ(tabs()->TabIndex(), 7);
        EXPECT_EQ(yearField()->Value(), 2024);
    });
    EXPECT_TRUE(lookups.isEmpty());
    EXPECT_EQ(display(), QStringList{verseOf(8, 15)});
}

TEST_F(CalendarWindow, EscDoesNotCloseIt)
{
    create(date(2024, 3, 15));
    show();
    // Sent to the grid and to the year field in turn, since a key that a control leaves unused
    // passes on to its parents.
    QTest::keyClick(calendar(), Qt::Key_Escape);
    QTest::keyClick(yearField(), Qt::Key_Escape);
    EXPECT_TRUE(frmMain->frmCal()->isVisible());
}

TEST_F(CalendarWindow, OpeningOnAYearBeyondTheFieldMovesTheCalendarToTheNearestBound)
{
    create(date(3050, 6, 1));
    show();
    EXPECT_EQ(yearField()->Value(), 3000);
    EXPECT_EQ(calendarDate(), (ShownDate{3000, 6, 1}));
    // Unlike an ordinary opening this one does look up a verse: the field stops at 3000, and
    // bringing the calendar from 3050 to 3000 is a real change of date.
    EXPECT_EQ(lookups, QStringList{"[0601]"});
}

// One user action while the window is open: the keys looked up, in order, tell which handlers ran.
struct ActionCase {
    const char* name;
    TDateTime start;
    TDateTime today;   // the clock when the action runs
    // A plain function pointer is enough: lambdas without captures convert to it, and so do the
    // named helpers such as clickYearUp.
    void (*act)();
    // Empty when the action must change nothing.
    QStringList lookups;
    ShownDate after;
};

// Two keys mean two steps. Going from 31 January to April first lowers the day while January still
// shows, "[0130]", and then changes the month, "[0430]". For February a day above 28 drops to 28
// if it does not fit, even in a leap year: 30 March 2024 ends on the 28th, yet 29 January 2024
// fits and stays on the 29th. Leaving 29 February by year gives "[0228]" twice, once in each year.
// Today in 3001 is looked up, then again after the year falls back to 3000.
const std::array actionCases = {
    ActionCase{"another day in the grid", date(2024, 3, 15), date(2024, 3, 15), [] { clickDay(20); }, {"[0320]"},
               {2024, 3, 20}},
    ActionCase{"the day already selected", date(2024, 3, 15), date(2024, 3, 15), [] { clickDay(15); }, {},
               {2024, 3, 15}},
    ActionCase{"a blank cell", date(2024, 3, 15), date(2024, 3, 15), [] { clickCell(0, 1); }, {}, {2024, 3, 15}},
    ActionCase{"a blank cell after the last day", date(2024, 3, 15), date(2024, 3, 15), [] { clickCell(6, 6); }, {},
               {2024, 3, 15}},
    ActionCase{"the header row", date(2024, 3, 15), date(2024, 3, 15), [] { clickCell(3, 0); }, {}, {2024, 3, 15}},
    ActionCase{"another tab, the day exists", date(2024, 3, 15), date(2024, 3, 15), [] { clickTab(5); }, {"[0615]"},
               {2024, 6, 15}},
    ActionCase{"the tab already selected", date(2024, 3, 15), date(2024, 3, 15), [] { clickTab(2); }, {},
               {2024, 3, 15}},
    ActionCase{"31 January to April", date(2024, 1, 31), date(2024, 1, 31), [] { clickTab(3); },
               {"[0130]", "[0430]"}, {2024, 4, 30}},
    ActionCase{"31 March to February of a leap year", date(2024, 3, 31), date(2024, 3, 31), [] { clickTab(1); },
               {"[0328]", "[0228]"}, {2024, 2, 28}},
    ActionCase{"30 March to February of a leap year", date(2024, 3, 30), date(2024, 3, 30), [] { clickTab(1); },
               {"[0328]", "[0228]"}, {2024, 2, 28}},
    ActionCase{"29 January to February of a leap year", date(2024, 1, 29), date(2024, 1, 29), [] { clickTab(1); },
               {"[0229]"}, {2024, 2, 29}},
    ActionCase{"29 January to February of a common year", date(2025, 1, 29), date(2025, 1, 29), [] { clickTab(1); },
               {"[0128]", "[0228]"}, {2025, 2, 28}},
    ActionCase{"year up", date(2024, 3, 15), date(2024, 3, 15), clickYearUp, {"[0315]"}, {2025, 3, 15}},
    ActionCase{"year down", date(2024, 3, 15), date(2024, 3, 15), clickYearDown, {"[0315]"}, {2023, 3, 15}},
    ActionCase{"29 February 2024 to 2025", date(2024, 2, 29), date(2024, 2, 29), clickYearUp,
               {"[0228]", "[0228]"}, {2025, 2, 28}},
    ActionCase{"29 February 2024 to 2023", date(2024, 2, 29), date(2024, 2, 29), clickYearDown,
               {"[0228]", "[0228]"}, {2023, 2, 28}},
    ActionCase{"year up at 3000", date(3000, 6, 1), date(3000, 6, 1), clickYearUp, {}, {3000, 6, 1}},
    ActionCase{"year down at 1800", date(1800, 6, 1), date(1800, 6, 1), clickYearDown, {}, {1800, 6, 1}},
    ActionCase{"Today from 31 May into June", date(2024, 5, 31), date(2024, 6, 10), clickToday, {"[0610]"},
               {2024, 6, 10}},
    ActionCase{"Today from 29 February 2024 into 2025", date(2024, 2, 29), date(2025, 1, 10), clickToday,
               {"[0110]"}, {2025, 1, 10}},
    ActionCase{"Today on today", date(2024, 3, 15), date(2024, 3, 15), clickToday, {}, {2024, 3, 15}},
    ActionCase{"Today beyond the year field", date(2024, 3, 15), date(3001, 3, 1), clickToday,
               {"[0301]", "[0301]"}, {3000, 3, 1}},
};

TEST_F(CalendarWindow, EachUserActionRunsItsHandlersAndShowsTheirVerse)
{
    for (const auto& c : actionCases) {
        SCOPED_TRACE(c.name);
        create(c.start);
        show();
        const QStringList before = display();
        // Makes sure that opening the window added no key, so whatever is recorded below comes
        // from the action.
        ASSERT_TRUE(lookups.isEmpty());
        // Set only after the window has opened on the start date, so just the action sees the new
        // day. This matters for the Today cases, such as 31 May with a clock on 10 June.
        now = c.today;
        c.act();
        EXPECT_EQ(lookups, c.lookups);
        EXPECT_EQ(calendarDate(), c.after);
        EXPECT_EQ(tabs()->TabIndex(), c.after.month - 1);
        EXPECT_EQ(yearField()->Value(), c.after.year);
        // Without a lookup the display must be what it was before the action. With two lookups
        // only the verse of the final date may remain.
        EXPECT_EQ(display(), c.lookups.isEmpty() ? before : QStringList{verseOf(c.after.month, c.after.day)});
        EXPECT_TRUE(fake.errors.isEmpty());
        // Each case needs fresh windows and an empty list; create() itself clears neither.
        destroy();
    }
}

// The days of one unchanged file share one scan of it; a file rewritten with the same size and
// the same time shows as it is now.
TEST_F(CalendarWindow, EachDayShowsTheVerseFileAsItIsNow)
{
    create(date(2024, 3, 15));
    show();
    clickDay(1);
    EXPECT_EQ(display(), QStringList{verseOf(3, 1)});
    QTest::qWait(30);   // past the clock tick of the file's last change
    clickDay(2);
    EXPECT_EQ(display(), QStringList{verseOf(3, 2)});

    const std::string name = folder.file(QStringLiteral("Verse.txt")).toStdString();
    // Taken before the rewrite, so that the original times can be put back afterwards.
    struct stat old {};
    ASSERT_EQ(::stat(name.c_str(), &old), 0);
    QByteArray swapped = everyDaysVerses();
    // The placeholder keeps the second replacement from catching tags the first has just written.
    // All three tags are six characters long, so the file keeps its size while the verses of 1 and
    // 2 March change places.
    swapped.replace("[0301]", "[XXXX]").replace("[0302]", "[0301]").replace("[XXXX]", "[0302]");
    folder.write(QStringLiteral("Verse.txt"), swapped);
    // utimensat expects the access time first and the modification time second. It cannot set the
    // time of the last status change, so that one still moves on.
    const timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    clickDay(1);
    // Day 1 now carries the text written for day 2. A scan kept from before the rewrite would show
    // 3/1 here.
    EXPECT_EQ(display(), QStringList{verseOf(3, 2)});
    clickDay(2);
    EXPECT_EQ(display(), QStringList{verseOf(3, 1)});
}

TEST_F(CalendarWindow, ASetTabIndexRaisesNothing)
{
    create(date(2024, 3, 15));
    show();
    QSignalSpy changes(tabs(), &TTabControl::changed);
    // A call from the program moves the tab silently; only the user's clicks and keys count as a
    // change.
    tabs()->setTabIndex(9);
    EXPECT_EQ(tabs()->TabIndex(), 9);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(lookups.isEmpty());
}

TEST_F(CalendarWindow, KeyboardChangesOfTabAreTheUsersOwn)
{
    create(date(2024, 3, 15));
    show();
    tabs()->tabBar()->setFocus();
    QTest::keyClick(tabs()->tabBar(), Qt::Key_Right);
    EXPECT_EQ(calendarDate(), (ShownDate{2024, 4, 15}));
    calendar()->setFocus();
    // Sent to the grid, not to the tab bar, so the shortcut must work while another control has
    // the focus.
    QTest::keyClick(calendar(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(calendarDate(), (ShownDate{2024, 5, 15}));
    // Qt reports Tab with Shift held as Key_Backtab, hence both this key and the Shift modifier.
    QTest::keyClick(calendar(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(calendarDate(), (ShownDate{2024, 4, 15}));
    EXPECT_EQ(lookups, (QStringList{"[0415]", "[0515]", "[0415]"}));
}

TEST_F(CalendarWindow, DraggingFollowsThePointerOverDayCellsAndSetsTheDayOnRelease)
{
    create(date(2025, 3, 15));   // the 1st is a Saturday
    show();
    TCalendar* grid = calendar();
    const auto centre = [grid](int column, int row) { return grid->cellRect(column, row).center(); };
    // With the 1st in column 6 of row 1, the 3rd is 6 + 2 = 8 cells on from the first: column 1 of
    // row 2.
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(1, 2));   // the 3rd
    EXPECT_EQ(grid->selectedCell().row, 2);
    QTest::mouseMove(grid, centre(3, 1));   // blank: the 3rd stays selected
    EXPECT_EQ(grid->selectedCell().column, 1);
    QTest::mouseMove(grid, centre(3, 4));   // the 19th
    EXPECT_EQ(grid->selectedCell().column, 3);
    // While the button is down only the selected cell moves; the date and the verse wait for the
    // release.
    EXPECT_TRUE(lookups.isEmpty());
    EXPECT_EQ(grid->Day(), 15);
    // Released off the day cells on purpose: the last day cell the pointer passed, the 19th, is
    // the one that counts.
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(4, 0));   // over the header
    EXPECT_EQ(grid->Day(), 19);
    EXPECT_EQ(lookups, QStringList{"[0319]"});
}

struct KeyCase {
    const char* name;
    // Set directly before the key is pressed, so no case depends on where the one before it ended.
    int startDay;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int day;   // afterwards
};

// March 2024 starts on a Friday: the 15th stands in column 5 of row 3, the 31st in column 0 of row 6.
constexpr std::array keyCases = {
    KeyCase{"right", 15, Qt::Key_Right, {}, 16},
    KeyCase{"left", 15, Qt::Key_Left, {}, 14},
    KeyCase{"up", 15, Qt::Key_Up, {}, 8},
    KeyCase{"down", 15, Qt::Key_Down, {}, 22},
    KeyCase{"home", 15, Qt::Key_Home, {}, 10},
    KeyCase{"end", 15, Qt::Key_End, {}, 16},
    KeyCase{"page up", 15, Qt::Key_PageUp, {}, 1},
    KeyCase{"page down onto a blank cell", 15, Qt::Key_PageDown, {}, 15},
    KeyCase{"page down", 24, Qt::Key_PageDown, {}, 31},
    KeyCase{"ctrl+home onto a blank cell", 15, Qt::Key_Home, Qt::ControlModifier, 15},
    KeyCase{"up in the first row stays", 1, Qt::Key_Up, {}, 1},
    KeyCase{"left of the 1st is blank", 1, Qt::Key_Left, {}, 1},
    KeyCase{"right of the 31st is blank", 31, Qt::Key_Right, {}, 31},
    KeyCase{"down from the last row stays", 31, Qt::Key_Down, {}, 31},
    KeyCase{"right at the end of a row stays", 16, Qt::Key_Right, {}, 16},
    KeyCase{"right within the first row", 1, Qt::Key_Right, {}, 2},
};

// Moves stay in their row or column and never reach a blank cell. From the 15th, Home gives the
// 10th in column 0 and Page Up the 1st in row 1, but Page Down would land in the blank column 5 of
// row 6, so the day stays. From the 24th, in column 0, it reaches the 31st.
TEST_F(CalendarWindow, NavigationKeysMoveWithinTheDayCells)
{
    create(date(2024, 3, 15));
    show();
    calendar()->setFocus();
    for (const auto& c : keyCases) {
        SCOPED_TRACE(c.name);
        calendar()->setDay(c.startDay);
        // Cleared after setDay(), so that only what the key itself causes is counted.
        lookups.clear();
        QTest::keyClick(calendar(), c.key, c.modifiers);
        EXPECT_EQ(calendar()->Day(), c.day);
        // A move causes exactly one lookup, and a refused key causes none.
        EXPECT_EQ(lookups.size(), c.day == c.startDay ? 0 : 1);
    }
}

TEST_F(CalendarWindow, YearFieldRefusesEditingAndStepsWithTheArrowKeys)
{
    create(date(2024, 3, 15));
    show();
    QWidget* text = yearField();
    text->setFocus();
    QSignalSpy changes(yearField(), &TSpinEdit::changed);
    // Gives Ctrl+V something to paste. The year 1999 lies within 1800 to 3000, so a paste that got
    // through would not be hidden by the range.
    QApplication::clipboard()->setText(QStringLiteral("1999"));
    QTest::keyClicks(text, QStringLiteral("19a "));
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(text, key);
    QTest::keyClick(text, Qt::Key_End);
    // Selects the whole text from its end, so that the cut, paste and delete that follow would
    // have something to act on.
    QTest::keyClick(text, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(text, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_Delete);
    EXPECT_EQ(yearField()->text(), QStringLiteral("2024"));
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClick(text, Qt::Key_Up);
    QTest::keyClick(text, Qt::Key_Up);
    QTest::keyClick(text, Qt::Key_Down);
    // Two steps up and one down pass through 2025 and 2026 and end on 2025. Each step is a change
    // of its own, hence three signals and three equal keys.
    EXPECT_EQ(yearField()->Value(), 2025);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(calendarDate(), (ShownDate{2025, 3, 15}));
    EXPECT_EQ(lookups, (QStringList{"[0315]", "[0315]", "[0315]"}));
}

// The field holds the focus for its text box: a click in the text or a Tab gives it the focus, and
// the text shows it as a text box does, selected whole after a Tab.
TEST_F(CalendarWindow, YearFieldTakesTheFocusForItsText)
{
    create(date(2024, 3, 15));
    show();
    calendar()->setFocus();
    // The click lands on the inner text box, yet the field itself must end up as the focus widget.
    QTest::mouseClick(yearField()->findChild<QLineEdit*>(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), yearField());
    calendar()->setFocus();
    // Going backwards from the grid leads to the year field, so the field stands directly before
    // the grid in the tab order.
    QTest::keyClick(calendar(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), yearField());
    EXPECT_EQ(yearField()->findChild<QLineEdit*>()->selectedText(), QStringLiteral("2024"));
    QTest::keyClick(yearField(), Qt::Key_Right);
    EXPECT_EQ(yearField()->findChild<QLineEdit*>()->selectedText(), QString()) << "keys the field does not use reach its text";
}

TEST_F(CalendarWindow, YearFieldValueIsBroughtIntoRange)
{
    create(date(2024, 3, 15));
    QSignalSpy changes(yearField(), &TSpinEdit::changed);
    yearField()->setValue(1700);
    EXPECT_EQ(yearField()->Value(), 1800);
    // The signal follows a change of the field's text, not the call. Setting 1700 is raised to
    // 1800, which already stood there; 5000 becomes 3000 and signals once; setting 3000 again adds
    // nothing.
    EXPECT_EQ(changes.count(), 0);   // the text already said 1800
    yearField()->setValue(5000);
    EXPECT_EQ(yearField()->Value(), 3000);
    yearField()->setValue(3000);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(CalendarWindow, YearButtonStepsOnReleaseAndRepeatsWhileHeld)
{
    create(date(2024, 3, 15));
    show();
    QToolButton* up = yearField()->upButton();
    QSignalSpy changes(yearField(), &TSpinEdit::changed);
    // Started before the press, so that no time of the repeat's own is left out of the count.
    QElapsedTimer held;
    held.start();
    QTest::mousePress(up, Qt::LeftButton);
    // The press alone must not step the year.
    EXPECT_EQ(yearField()->Value(), 2024);
    // Waiting also runs the event loop, without which the repeat timer could not fire. The 5000 ms
    // is only a limit for giving up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() >= 1; }, 5000));
    const qint64 first = held.elapsed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() >= 2; }, 5000));
    const qint64 second = held.elapsed();
    QTest::mouseRelease(up, Qt::LeftButton);
    // Qt's coarse timers may fire up to 5% early, and the count is in whole milliseconds; a busy
    // machine may fire them late, so only the lower bounds are tight.
    EXPECT_GE(first, 379);
    EXPECT_LT(first, 2000);
    EXPECT_GE(second - first, 90);
    EXPECT_LT(second - first, 1500);
    // How many repeats happen depends on the machine's speed, so the value is checked against the
    // number of signals and not against a fixed year.
    EXPECT_EQ(yearField()->Value(), 2024 + changes.count());
    EXPECT_GE(changes.count(), 3);   // the repeats and the release
}

TEST_F(CalendarWindow, TodayButtonIsNoTabStopAndAnswersAltT)
{
    create(date(2024, 3, 15));
    show();
    EXPECT_EQ(todayButton()->text(), QStringLiteral("&Today"));
    EXPECT_EQ(todayButton()->toolTip(), QStringLiteral("Show today's verse"));
    EXPECT_EQ(todayButton()->focusPolicy(), Qt::NoFocus);
    // Moves off the 15th first, since Today on today's date looks up nothing.
    clickDay(20);
    lookups.clear();
    // Sent to the grid, because the button cannot hold the focus; the shortcut comes from the
    // ampersand in its caption.
    QTest::keyClick(calendar(), Qt::Key_T, Qt::AltModifier);
    // An access key presses the button as a click would: it comes up a moment later.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !lookups.isEmpty(); }, 5000));
    EXPECT_EQ(calendarDate(), (ShownDate{2024, 3, 15}));
    EXPECT_EQ(lookups, QStringList{"[0315]"});
}

TEST_F(CalendarWindow, ControlsFollowTheWindowSize)
{
    create(date(2024, 3, 15));
    show();
    const QSize grid = calendar()->size();
    const QSize tabStrip = tabs()->size();
    EXPECT_EQ(tabStrip, frmMain->frmCal()->size());
    // Both increases are multiples of 7, so the seven columns and the seven rows can share them
    // evenly.
    frmMain->frmCal()->resize(frmMain->frmCal()->size() + QSize(140, 70));
    EXPECT_EQ(tabs()->size(), frmMain->frmCal()->size());
    EXPECT_EQ(calendar()->size(), grid + QSize(140, 70));
    // Columns have whole-pixel widths, so a remainder is left over at the right. A grid 220 wide
    // gives 214 / 7 = 30 per column and a last pixel at 7 * 30 + 5 = 215.
    EXPECT_EQ(calendar()->cellRect(6, 6).right(), 7 * ((calendar()->width() - 6) / 7) + 5);
}

TEST_F(CalendarWindow, GridIsReadableThroughAccessibility)
{
    create(date(2024, 3, 15));
    show();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(calendar());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    // Seven rows of seven cells: the header and six weeks. A child's index is row * 7 + column, so
    // the 15th, in column 5 of row 3, is child 26.
    ASSERT_EQ(table->childCount(), 49);
    QAccessibleInterface* header = table->child(0);
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header->text(QAccessible::Name), calendar()->cellText(0, 0));
    EXPECT_FALSE(header->text(QAccessible::Name).isEmpty());
    QAccessibleInterface* fifteenth = table->child(3 * 7 + 5);
    EXPECT_EQ(fifteenth->role(), QAccessible::Cell);
    EXPECT_EQ(fifteenth->text(QAccessible::Name), QStringLiteral("15"));
    EXPECT_TRUE(fifteenth->state().selected);
    EXPECT_EQ(table->indexOfChild(fifteenth), 3 * 7 + 5);
    EXPECT_EQ(fifteenth->parent(), table);
    // Index 7 is column 0 of row 1, which is blank because March 2024 starts in column 5.
    QAccessibleInterface* blank = table->child(7);
    EXPECT_TRUE(blank->text(QAccessible::Name).isEmpty());
    EXPECT_FALSE(blank->state().selectable);
    // Both rect() and childAt() use screen coordinates, so the centre can be passed on unchanged.
    const QRect cell = fifteenth->rect();
    EXPECT_EQ(table->childAt(cell.center().x(), cell.center().y()), fifteenth);
    clickDay(16);
    // The interface obtained before the click is asked again, so it has to report the present
    // state, not the state at the time it was fetched.
    EXPECT_FALSE(fifteenth->state().selected);
    EXPECT_TRUE(table->child(3 * 7 + 6)->state().selected);
}
}

namespace {
// The display behind the modal calendar is out of a screen reader's reach: the chosen day says its
// verse after its date, as the file has it at each reading; the other days say their date alone.
TEST_F(CalendarWindow, TheChosenDaySaysItsVerseToAScreenReader)
{
    create(date(2024, 3, 15));
    show();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(calendar());
    // Finds the day's cell anew at each call and asks for its description then, so a changed file
    // or selection shows in the next reading.
    const auto description = [table](int day) {
        const GridCell cell = DayCell(LayOutMonth(calendar()->Year(), calendar()->Month(), 0), day);
        return table->child(cell.row * 7 + cell.column)->text(QAccessible::Description);
    };
    // Built with the system locale, so the expected text follows the language settings of the
    // machine running the test.
    const auto longDate = [](int month, int day) {
        return QLocale::system().toString(QDate(2024, month, day), QLocale::LongFormat);
    };
    EXPECT_EQ(description(15), longDate(3, 15) + QStringLiteral(". Verse of 3/15"));
    EXPECT_EQ(description(16), longDate(3, 16));
    clickDay(16);
    EXPECT_EQ(description(16), longDate(3, 16) + QStringLiteral(". Verse of 3/16"));
    EXPECT_EQ(description(15), longDate(3, 15));
    folder.write(QStringLiteral("Verse.txt"), "[0316]\r\nFirst line\r\n\r\n  second line\r\n[end]\r\n");
    // No click comes between the rewrite and this reading. The verse is read out as one line: the
    // blank line is dropped, the indent removed and the rest joined by single spaces.
    EXPECT_EQ(description(16), longDate(3, 16) + QStringLiteral(". First line second line"));
    clickDay(17);
    // The rewritten file has a section for the 16th only, so the 17th says just its date although
    // it is now the chosen day.
    EXPECT_EQ(description(17), longDate(3, 17));
}

// Today is no tab stop: the window says it is there, and pressing it gives the grid the focus, so
// a screen reader announces the new date wherever the focus was.
TEST_F(CalendarWindow, TodayIsToldOfAndGivesTheGridTheFocus)
{
    create(date(2024, 3, 15));
    show();
    EXPECT_EQ(frmMain->frmCal()->accessibleDescription(), QStringLiteral("Alt+T shows today's date and verse."));
    EXPECT_EQ(tabs()->tabBar()->accessibleName(), QStringLiteral("Month"));
    tabs()->tabBar()->setFocus();
    // Leaves the calendar in February with the focus on the tab bar, so that Today has both a date
    // to change and a focus to move.
    QTest::keyClick(tabs()->tabBar(), Qt::Key_Left);
    EXPECT_EQ(calendarDate(), (ShownDate{2024, 2, 15}));
    ASSERT_TRUE(tabs()->tabBar()->hasFocus());
    QTest::keyClick(tabs()->tabBar(), Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return calendar()->hasFocus(); }, 5000));
    EXPECT_EQ(calendarDate(), (ShownDate{2024, 3, 15}));
    // The tab has to follow the date back to March, index 2.
    EXPECT_EQ(tabs()->TabIndex(), 2);
}
}
