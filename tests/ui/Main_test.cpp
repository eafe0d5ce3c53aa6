/*
 * Drives the main window through start, clock ticks, the calendar, saving and closing, with a
 * clock, a profile and a verse file that the tests control. The fixture prepares all three; a test
 * then makes the window, which lives in the global frmMain, and prompts it with an activation
 * event, a timer signal or a menu action. The results are read from the status panels, the
 * display, the dialogs' error list and the profile on disk. What a test puts in the profile or the
 * verse file has to be there before the step that reads it. The tests of the fatal error text and
 * of the month names need no window.
 */
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/Verse.h"
#include "support/Support.h"
#include "tests/common/Stuck.h"
#include "ui/About.h"
#include "ui/Cal.h"
#include "ui/CalGrid.h"
#include "ui/Edit.h"
#include "ui/Fonts.h"
#include "ui/Main.h"
#include "ui/Options.h"
#include "ui/Program.h"
#include "ui/TimeFormat.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <sys/stat.h>

namespace {
// Each entry runs from its [MMDD] key to [end]. The entries are not in date order, and the first
// line belongs to none of them. The byte \xe9 is é in Windows-1252 but is not valid UTF-8 on its
// own, so the entry for 8 March also checks the decoding.
const QByteArray verses = "Verses\r\n"
                          "[0307]\r\nThis is the day\r\nPsalm 118:24\r\n[end]\r\n"
                          "[1225]\r\nUnto us a child is born\r\n[end]\r\n"
                          "[0308]\r\nCaf\xe9 in Windows-1252\r\n[end]\r\n";

// Gives each test a fresh profile, verse file and clock. The window is left to the test, since
// many tests must write a profile or change a setting around its creation.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        removeProfile();
        // The clock reads the member at each call, so a test moves the time just by assigning now.
        // The lambda holds this, so TearDown has to replace it before the fixture is gone.
        SetClock([this] { return now; });
        folder.write(QStringLiteral("Verse.txt"), verses);
    }

    // The windows go first, while the clock they use still works. Some tests have already
    // destroyed theirs, so destroyWindows() must also cope with none being left.
    void TearDown() override
    {
        destroyWindows();
        SetClock({});
        removeProfile();
    }


    // Makes the window without showing or activating it, so a test can look at the state before
    // the start-up work. destroyWindows() deletes it.
    TfrmMain* create()
    {
        frmMain = new TfrmMain;
        return frmMain;
    }

    // Sends the event straight to the window and returns once it is handled, so no desktop focus
    // is needed and the window may still be hidden.
    static void activate()
    {
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(frmMain, &activation);
    }

    // The panels are 0 month, 1 day, 2 year and 3 time.
    static QString panel(int i) { return frmMain->StatusPanels[i]->text(); }

    // Call it before create(), which reads the profile. The file is flushed and closed when f goes
    // out of scope.
    static void writeProfile(const QByteArray& text)
    {
        QFile f(testProfilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A missing file and an empty one both give an empty result; a test that must tell them apart
    // asks QFile::exists().
    static QByteArray profile()
    {
        QFile f(testProfilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // 7 March, so today's verse is the [0307] entry unless a test moves the time.
    TDateTime now{1998, 3, 7, 15, 15, 9};
    FakeDialogs fake;
    ScratchFolder folder;
};

TEST_F(MainWindow, StartsWithDefaultsWhenThereIsNoProfile)
{
    create();
    const TBounds b = frmMain->bounds();
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(b.width, 600);
    EXPECT_EQ(b.height, 200);
    EXPECT_EQ(frmMain->shownState(), TWindowState::Normal);
    EXPECT_EQ(frmMain->Memo1->color(), 0xFFFFFF);
    EXPECT_EQ(frmMain->Memo1->fontColor(), 0);
    // face() keeps the name from the settings, while font() has the face that really draws it,
    // which differs where Courier New is not installed.
    EXPECT_EQ(frmMain->Memo1->face(), QStringLiteral("Courier New"));
    EXPECT_EQ(frmMain->Memo1->font().family(), drawnFace(QStringLiteral("Courier New")));
    EXPECT_EQ(frmMain->Memo1->font().pointSize(), 10);
    EXPECT_EQ(settings().VerseName, "Verse.txt");
    EXPECT_FALSE(settings().SaveOnExit);
    EXPECT_EQ(frmMain->windowTitle(), QStringLiteral("Quillday97"));
    // No activation has come yet, so the display and the panels still hold their initial captions
    // instead of a verse and a date.
    EXPECT_EQ(frmMain->Memo1->toPlainText(), QStringLiteral("Memo1"));
    EXPECT_EQ(panel(0), QStringLiteral("Month"));
    EXPECT_EQ(panel(3), QStringLiteral("Time"));
}

TEST_F(MainWindow, AppliesTheSavedGeometryColoursAndFont)
{
    // Colours hold red in the lowest byte and blue in the third: 255 is 0x0000FF, pure red, and
    // 0x00FF0000 is pure blue. The numbers may be decimal or hexadecimal.
    writeProfile("[Properties]\nTop=40\nLeft=30\nHeight=300\nWidth=500\nMainColor=255\n"
                 "MainFont=DejaVu Sans\nMainFontSize=14\nMainFontColor=0x00FF0000\n");
    create();
    frmMain->show();
    const TBounds b = frmMain->bounds();
    EXPECT_EQ(b.left, 30);
    EXPECT_EQ(b.top, 40);
    EXPECT_EQ(b.width, 500);
    EXPECT_EQ(b.height, 300);
    EXPECT_EQ(frmMain->Memo1->color(), 255);
    EXPECT_EQ(frmMain->Memo1->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(frmMain->Memo1->fontColor(), 0xFF0000);
    EXPECT_EQ(frmMain->Memo1->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(frmMain->Memo1->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(frmMain->Memo1->font().pointSize(), 14);
}

// The limit counts decoded characters, not bytes.
TEST_F(MainWindow, CutsALongFaceNameToThirtyOneCharacters)
{
    struct Case {
        const char* name;
        QByteArray saved;
        QString shown;
    };
    // Thirty letters, é and "tc" make 33 characters, of which 31 stay. In UTF-8 the é is bytes 31
    // and 32, so a cut at 31 bytes would split it.
    const QString thirty(30, QLatin1Char('A'));
    const Case cases[] = {
        {"Windows-1252", thirty.toLatin1() + "\xe9tc", thirty + QChar(0xe9)},
        {"UTF-8, the 31st character in two bytes", thirty.toLatin1() + "\xc3\xa9tc", thirty + QChar(0xe9)},
    };
    for (const Case& c : cases) {
        writeProfile("[Properties]\nMainFont=" + c.saved + "\n");
        create();
        EXPECT_EQ(frmMain->Memo1->face().toStdString(), c.shown.toStdString()) << c.name;
        // The pointer is cleared because TearDown still calls destroyWindows(), which must not
        // meet a deleted window.
        delete frmMain;
        frmMain = nullptr;
    }
}

TEST_F(MainWindow, MaximizedBeforeTheFirstShowAppearsMaximized)
{
    writeProfile("[Properties]\nMaximized=1\n");
    create();
    // The state is already known while the window is hidden; showing it then has to apply it.
    EXPECT_EQ(frmMain->shownState(), TWindowState::Maximized);
    frmMain->show();
    EXPECT_TRUE(frmMain->isMaximized());
}

TEST_F(MainWindow, FirstActivationShowsDateTimeAndTodaysVerseOnce)
{
    create();
    // Memo1 emits cleared at a lookup, so the count of signals is the count of lookups. The spy is
    // attached before the first activation to catch that one too.
    QSignalSpy lookups(frmMain->Memo1, &TMemo::cleared);
    activate();
    EXPECT_EQ(panel(0), QStringLiteral("March"));
    EXPECT_EQ(panel(1), QStringLiteral("7"));
    EXPECT_EQ(panel(2), QStringLiteral("1998"));
    EXPECT_EQ(frmMain->Memo1->lines(), (QStringList{"This is the day", "Psalm 118:24"}));
    EXPECT_TRUE(frmMain->StartedOnce);

    // 25 December has a verse of its own, so a second lookup would show up in the text as well as
    // in the count.
    now = {1998, 12, 25, 9, 0, 0};
    activate();
    EXPECT_EQ(lookups.count(), 1);
    EXPECT_EQ(panel(0), QStringLiteral("March"));
    EXPECT_EQ(frmMain->Memo1->lines(), (QStringList{"This is the day", "Psalm 118:24"}));
}

// No activation is sent by hand here: showing the window and running the event loop must be enough
// to start it.
TEST_F(MainWindow, StartUpRunsOnceShownEvenWithoutActivation)
{
    create();
    frmMain->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frmMain->StartedOnce);
    EXPECT_EQ(panel(0), QStringLiteral("March"));
    EXPECT_EQ(frmMain->Memo1->lines(), (QStringList{"This is the day", "Psalm 118:24"}));
}

TEST_F(MainWindow, TodayBringsBackTodaysVerseAndTheDate)
{
    create();
    activate();
    frmMain->Memo1->LoadVerse("[1225]");
    ASSERT_EQ(frmMain->Memo1->lines(), QStringList{"Unto us a child is born"});

    // Coming back to the window must not replace a verse the user has chosen; only Today does.
    activate();
    EXPECT_EQ(frmMain->Memo1->lines(), QStringList{"Unto us a child is born"});

    now = {1998, 3, 8, 0, 0, 1};   // past midnight, before the next tick
    // Today renews the date panels as well as the verse, without waiting for the timer.
    frmMain->Today1->trigger();
    EXPECT_EQ(frmMain->Memo1->VerseKey(), "[0308]");
    EXPECT_EQ(frmMain->Memo1->lines(), QStringList{QString::fromUtf8("Caf\u00e9 in Windows-1252")});
    EXPECT_EQ(panel(1), QStringLiteral("8"));
}

TEST_F(MainWindow, ClockTicksEverySecond)
{
    create();
    EXPECT_EQ(frmMain->Timer1->interval(), 1000);
    EXPECT_TRUE(frmMain->Timer1->isActive());
    now = {1998, 3, 7, 12, 0, 0};
    activate();
    now = {1998, 3, 7, 12, 0, 1};
    // timeout() is a private signal of QTimer and cannot be emitted from here, but it can be
    // invoked by name. The tick then runs at once, with no second to wait.
    QMetaObject::invokeMethod(frmMain->Timer1, "timeout");
    // The expected text uses the same locale format as the panel, so the test holds in any locale.
    EXPECT_EQ(panel(3), formatTime(localeTimeFormat(), 12, 0, 1));
}

// One tick of the clock from before to after, with the panel texts and the lookup it should cause.
struct DateChange {
    const char* name;
    TDateTime before, after;
    const char* month;
    const char* day;
    const char* year;
    const char* lookedUp;   // the key of the lookup the tick makes; nullptr: none
};

// A change of day counts in either direction and by any distance. The resume from 7 to 10 March
// makes one lookup, [0310], with none for the days between; setting the clock back from 8 to 7
// March looks up [0307].
const std::array dateChanges{
    DateChange{"midnight", {1998, 3, 7, 23, 59, 59}, {1998, 3, 8, 0, 0, 0}, "March", "8", "1998", "[0308]"},
    DateChange{"leap day", {2024, 2, 28, 23, 59, 59}, {2024, 2, 29, 0, 0, 0}, "February", "29", "2024", "[0229]"},
    DateChange{"after the leap day", {2024, 2, 29, 23, 59, 59}, {2024, 3, 1, 0, 0, 0}, "March", "1", "2024", "[0301]"},
    DateChange{"common year", {2023, 2, 28, 23, 59, 59}, {2023, 3, 1, 0, 0, 0}, "March", "1", "2023", "[0301]"},
    DateChange{"new year", {2025, 12, 31, 23, 59, 59}, {2026, 1, 1, 0, 0, 0}, "January", "1", "2026", "[0101]"},
    DateChange{"resume three days on", {1998, 3, 7, 22, 0, 0}, {1998, 3, 10, 7, 30, 0}, "March", "10", "1998", "[0310]"},
    DateChange{"clock set back", {1998, 3, 8, 0, 0, 5}, {1998, 3, 7, 23, 59, 50}, "March", "7", "1998", "[0307]"},
    DateChange{"same day", {1998, 3, 7, 10, 0, 0}, {1998, 3, 7, 10, 0, 1}, "March", "7", "1998", nullptr},
};

// The date panels and today's verse follow the local date while the program runs, and so does a
// calendar left on today.
TEST_F(MainWindow, TheDateAndTodaysVerseFollowTheDayAtTheNextTick)
{
    for (const DateChange& c : dateChanges) {
        SCOPED_TRACE(c.name);
        now = c.before;
        create();
        // The calendar is made while the date is still the old one, so that it has to follow the
        // tick.
        frmMain->calendarWindow();
        activate();
        QStringList lookups;
        // Connected after the activation, so the start-up lookup is not counted. The key must
        // already be the new one when cleared is emitted, since it is read inside the signal.
        QObject::connect(frmMain->Memo1, &TMemo::cleared, [&lookups] {
            lookups << QString::fromStdString(frmMain->Memo1->VerseKey());
        });
        now = c.after;
        QMetaObject::invokeMethod(frmMain->Timer1, "timeout");
        EXPECT_EQ(panel(0), c.month);
        EXPECT_EQ(panel(1), c.day);
        EXPECT_EQ(panel(2), c.year);
        EXPECT_EQ(lookups, c.lookedUp ? QStringList{c.lookedUp} : QStringList{});
        EXPECT_TRUE(frmMain->Memo1->showsDay(c.after)) << frmMain->Memo1->VerseKey();
        const auto calendarDate = [] {
            return QStringLiteral("%1-%2-%3").arg(frmMain->frmCal()->Calendar1->Year()).arg(frmMain->frmCal()->Calendar1->Month()).arg(frmMain->frmCal()->Calendar1->Day());
        };
        const QString afterDate = QStringLiteral("%1-%2-%3").arg(c.after.year).arg(c.after.month).arg(c.after.day);
        EXPECT_EQ(calendarDate(), afterDate) << "the date the calendar opens on";
        // No row ends on 1 January 1999, so the Today button really has to move the calendar.
        frmMain->frmCal()->Calendar1->setDate(1999, 1, 1);
        frmMain->frmCal()->Button6->click();
        EXPECT_EQ(calendarDate(), afterDate) << "the calendar's Today";
        // Ends the connection too, before the lookups list it refers to goes out of scope.
        destroyWindows();
    }
}

TEST_F(MainWindow, AnotherDayChosenInTheCalendarStaysShownAcrossMidnight)
{
    now = {1998, 3, 7, 23, 59, 59};
    create();
    frmMain->calendarWindow();
    activate();
    // Choosing a date in the calendar also loads its verse into the main display.
    frmMain->frmCal()->Calendar1->setDate(1998, 12, 25);
    ASSERT_EQ(frmMain->Memo1->lines(), QStringList{"Unto us a child is born"});
    now = {1998, 3, 8, 0, 0, 0};
    // The tick moves the panels to the 8th, but the verse and the calendar stay, because they were
    // not on the day that has just ended.
    QMetaObject::invokeMethod(frmMain->Timer1, "timeout");
    EXPECT_EQ(panel(1), QStringLiteral("8"));
    EXPECT_EQ(frmMain->Memo1->lines(), QStringList{"Unto us a child is born"});
    EXPECT_EQ(frmMain->frmCal()->Calendar1->Day(), 25);
    frmMain->Today1->trigger();
    EXPECT_EQ(frmMain->Memo1->lines(), QStringList{QString::fromUtf8("Caf\u00e9 in Windows-1252")});
}

// A verse laid out at once ends where appending it line by line would: a shown display at its
// last line.
TEST_F(MainWindow, AVerseLongerThanTheDisplayEndsAtItsLastLine)
{
    QByteArray longVerse = "[0307]\r\n";
    for (int line = 1; line <= 60; ++line)
        longVerse += "Line " + QByteArray::number(line) + "\r\n";
    folder.write(QStringLiteral("Verse.txt"), longVerse + "[end]\r\n");
    create()->show();
    activate();
    const QScrollBar* bar = frmMain->Memo1->verticalScrollBar();
    // Without this check the next one could pass for nothing: a display that needs no scrolling
    // has both value and maximum at 0.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // The yardstick: a plain text box of the same size, with its scroll bar always shown.
    // appendPlainText() keeps following the end while the view is at the bottom.
    QPlainTextEdit byLines;
    byLines.setReadOnly(true);
    byLines.resize(frmMain->Memo1->size());
    byLines.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    byLines.show();
    for (const QString& line : frmMain->Memo1->lines())
        byLines.appendPlainText(line);
    EXPECT_EQ(byLines.verticalScrollBar()->value(), byLines.verticalScrollBar()->maximum());
}

TEST_F(MainWindow, MissingVerseFileLeavesTheDisplayEmptyAndMissingDayOneEmptyLine)
{
    create();
    now = {1998, 7, 4, 12, 0, 0};
    activate();
    // 4 July has no entry, which gives a list of one empty line; a missing file gives an empty
    // list. lines() is what tells the two apart.
    EXPECT_EQ(frmMain->Memo1->lines(), QStringList{QString()});
    // The name is changed in memory only, and the next lookup uses it.
    settings().VerseName = "no-such-file.txt";
    frmMain->Today1->trigger();
    EXPECT_TRUE(frmMain->Memo1->lines().isEmpty());
    EXPECT_TRUE(frmMain->Memo1->toPlainText().isEmpty());
}

// A FIFO would hold the start in its open for ever, /dev/zero would fill the memory: neither is a
// file, so the profile gives the defaults and the display stays blank, at once.
TEST_F(MainWindow, StartsAtOnceWhenTheProfileAndTheVerseFileAreNotFiles)
{
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFOs" : "links to /dev/zero");
        for (const QString& name : {testProfilePath(), folder.file(QStringLiteral("Verse.txt"))}) {
            // mkfifo() and link() fail on a name that exists, and the second round finds the FIFOs
            // of the first. Removing a link takes away the link, not /dev/zero.
            QFile::remove(name);
            if (fifo)
                ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
            else
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), name));
        }
        // Must stand before create(), since the profile is read there and a blocking open would
        // never return to the test.
        const StuckGuard guard(10, "the start with a profile and verse file that are not files");
        create();
        activate();
        EXPECT_EQ(settings().Main.FontSize, 10);
        EXPECT_EQ(settings().VerseName, "Verse.txt");
        EXPECT_TRUE(frmMain->Memo1->toPlainText().isEmpty());
        EXPECT_TRUE(frmMain->Memo1->lines().isEmpty());
        destroyWindows();
    }
    QFile::remove(folder.file(QStringLiteral("Verse.txt")));
}

// A start that never opens them is spared the cost of the other windows.
TEST_F(MainWindow, TheOtherWindowsAreMadeWhenFirstNeededAndOnce)
{
    createWindows();
    ASSERT_NE(frmMain, nullptr);
    // These getters only look and give nullptr until the window exists; aboutBox() and its like
    // make it at the first call and then return the same one.
    EXPECT_EQ(frmMain->frmCal(), nullptr);
    EXPECT_EQ(frmMain->frmAbout(), nullptr);
    EXPECT_EQ(frmMain->frmOptions(), nullptr);
    EXPECT_EQ(frmMain->frmEdit(), nullptr);
    TfrmAbout& about = frmMain->aboutBox();
    TfrmOptions& options = frmMain->optionsDialog();
    TfrmEdit& editor = frmMain->textEditor();
    TfrmCal& calendar = frmMain->calendarWindow();
    EXPECT_EQ(&calendar, frmMain->frmCal());
    EXPECT_EQ(&frmMain->calendarWindow(), &calendar);
    EXPECT_EQ(&about, frmMain->frmAbout());
    EXPECT_EQ(&options, frmMain->frmOptions());
    EXPECT_EQ(&editor, frmMain->frmEdit());
    EXPECT_EQ(&frmMain->aboutBox(), &about);
    EXPECT_EQ(&frmMain->optionsDialog(), &options);
    EXPECT_EQ(&frmMain->textEditor(), &editor);
    // Making a window does not show it.
    EXPECT_FALSE(about.isVisible() || options.isVisible() || editor.isVisible() || calendar.isVisible());
}

// The windows the main window made go with it, and a save afterwards of the settings it left writes
// what they hold rather than reading a window that is gone.
TEST_F(MainWindow, DeletingTheMainWindowDeletesTheWindowsItMadeAndTheSettingsForgetThem)
{
    createWindows();
    // A QPointer turns null when its object is deleted, so it can still be asked after
    // destroyWindows().
    const QPointer<QWidget> made[] = {frmMain, &frmMain->aboutBox(), &frmMain->calendarWindow(),
                                      &frmMain->optionsDialog(), &frmMain->textEditor()};
    frmMain->calendarWindow().setBounds({41, 31, 500, 320});
    frmMain->saveSettings();
    EXPECT_TRUE(profile().contains("Left=41")) << "the calendar's own bounds are saved while it lives";
    // A copy, which outlives the windows and can be changed without touching the program's
    // settings.
    TAppSettings left = settings();
    destroyWindows();
    for (const QPointer<QWidget>& window : made)
        EXPECT_TRUE(window.isNull());
    // 77 and 66 were never the position of any window here, so finding them in the profile proves
    // that they came from the copy.
    left.CalendarPlace.bounds.left = 77;
    left.MainPlace.bounds.left = 66;
    // With nullptr for both windows there are no live bounds to read, and the stored places are
    // written.
    SaveSettings(left, nullptr, nullptr);
    EXPECT_TRUE(profile().contains("Left=77"));
    EXPECT_TRUE(profile().contains("Left=66"));
}

namespace {
// Names the widgets that paint while it lives.
class PaintWitness : public QObject {
public:
    // A filter on the application sees the events of every object in its thread before the object
    // does.
    PaintWitness() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWitness() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList painted;

protected:
    // Notes a widget by its object name, or by its class name if it has none, and returns false so
    // that the painting goes on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted << (watched->objectName().isEmpty() ? QString::fromLatin1(watched->metaObject()->className())
                                                          : watched->objectName());
        return false;
    }
};
}

// Light when idle: a tick repaints the time and nothing else.
TEST_F(MainWindow, ATickRepaintsOnlyTheTime)
{
    now = {1998, 3, 7, 12, 0, 0};
    create();
    frmMain->show();
    activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
    // Lets the paints of the first showing finish before a witness starts to listen.
    QTest::qWait(50);
    for (int second = 1; second <= 3; ++second) {
        // A new witness for each second starts with an empty list.
        PaintWitness witness;
        now = {1998, 3, 7, 12, 0, static_cast<unsigned short>(second)};
        QMetaObject::invokeMethod(frmMain->Timer1, "timeout");
        // A change of text only asks for a repaint; the paint event comes when the event loop
        // runs.
        QTest::qWait(50);
        // The whole list is compared, so a second paint of the panel fails the test just as a
        // paint of another widget does.
        EXPECT_EQ(witness.painted, QStringList{frmMain->StatusPanels[3]->objectName()}) << second;
    }
}

TEST_F(MainWindow, SystemColoursFollowThePalette)
{
    create();
    frmMain->Memo1->setColor(TColor(0x8000000F));   // button face
    // The palette belongs to the whole application, so it is put back before the check; otherwise
    // later tests would run with the changed button colour.
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Button, QColor(12, 34, 56));
    frmMain->show();
    QApplication::setPalette(changed);
    QCoreApplication::processEvents();
    frmMain->Memo1->viewport()->repaint();
    const QColor shown = frmMain->Memo1->palette().color(QPalette::Base);
    QApplication::setPalette(original);
    EXPECT_EQ(shown, QColor(12, 34, 56));
}

TEST(FatalError, NamesTheKindTheProgramAndTheMessage)
{
    // The module is the test program itself, and the closing full stop is added to a message that
    // has none.
    EXPECT_EQ(fatalErrorText(EOutOfResources("Not enough timers available")),
              QStringLiteral("Exception EOutOfResources in module Main_test.\nNot enough timers available."));
}

TEST(MonthName, NamesTheTwelveMonthsAndNothingElse)
{
    // The index is the month number, with "Error" at 0 and 13 for the values just outside the
    // range.
    const QStringList names{"Error", "January", "February", "March",     "April",   "May",      "June", "July",
                            "August", "September", "October", "November", "December", "Error"};
    for (unsigned month = 0; month <= 13; ++month)
        EXPECT_EQ(MonthName(month), names[int(month)]) << month;
    EXPECT_EQ(MonthName(100000), QStringLiteral("Error"));
}

TEST_F(MainWindow, CloseSavesTheSettingsInOrderWhenAsked)
{
    create();
    settings().SaveOnExit = true;
    frmMain->show();
    frmMain->Exit1->trigger();
    EXPECT_FALSE(frmMain->isVisible());
    QStringList keys;
    // Reduces each line to its section header or to the key before "=", so the order is compared
    // without the values.
    for (const QByteArray& line : profile().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            keys << QString::fromLatin1(trimmed.startsWith('[') ? trimmed : trimmed.left(trimmed.indexOf('=')));
    }
    // Top to Maximized come twice, for the main window and for the calendar. The calendar's
    // section is written even though this test never makes that window.
    EXPECT_EQ(keys, (QStringList{"[Application]", "ProgramName", "Version", "ReleaseDate", "[Properties]",
                                 "VerseName", "MainColor", "MainFont", "MainFontSize", "MainFontColor", "Top", "Left",
                                 "Height", "Width", "Maximized", "SaveOnExit", "[Editor]", "EditorColor",
                                 "EditorFont", "EditorFontSize", "EditorFontColor", "[Calendar]", "Top", "Left",
                                 "Height", "Width", "Maximized"}));
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(MainWindow, CloseWritesNothingUnlessAsked)
{
    create();
    frmMain->show();
    frmMain->close();
    EXPECT_FALSE(frmMain->isVisible());
    EXPECT_FALSE(QFile::exists(testProfilePath()));
}

TEST_F(MainWindow, FailedSaveOnCloseShowsTheErrorAndKeepsTheWindowOpen)
{
    create();
    settings().SaveOnExit = true;
    // A folder cannot be opened as a file for writing, whatever rights the user running the tests
    // has.
    ASSERT_TRUE(QDir().mkdir(testProfilePath()));   // a folder where the file should be
    frmMain->show();
    frmMain->Exit1->trigger();
    // Removed before the checks, so that it does not stand in the way of a later test's profile.
    QDir().rmdir(testProfilePath());
    EXPECT_TRUE(frmMain->isVisible());
    // One failed save gives exactly one message.
    EXPECT_EQ(fake.errors, QStringList{"Unable to write to Quillday97.ini."});
}
}
