/*
 * Asks Qt's accessibility interfaces what a screen reader would be told about the windows. The
 * fixture builds the program's windows around a clock and a verse file of its own, so the spoken
 * texts are known beforehand. One test walks the whole tree of each window and gathers objects
 * without a role or a name; another plays a chain of user actions and checks the words of one
 * control after each. The rest look at the year field as a spin box and at the bevels, which must
 * stay silent.
 */
#include "core/Clock.h"
#include "core/Settings.h"
#include "support/Support.h"
#include "ui/About.h"
#include "ui/Cal.h"
#include "ui/CalGrid.h"
#include "ui/Edit.h"
#include "ui/FontChooser.h"
#include "ui/Main.h"
#include "ui/Options.h"
#include "ui/Panels.h"
#include "ui/Program.h"
#include "ui/SpinEdit.h"
#include "ui/TabControl.h"
#include "ui/TimeFormat.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {
// The roles of objects that show a text of their own, which a screen reader must be able to say.
bool showsText(QAccessible::Role role)
{
    return role == QAccessible::StaticText || role == QAccessible::ColumnHeader || role == QAccessible::MenuItem
           || role == QAccessible::PageTab;
}

// The roles of inputs whose value is the text they hold.
bool holdsText(QAccessible::Role role)
{
    return role == QAccessible::EditableText || role == QAccessible::ComboBox || role == QAccessible::SpinBox;
}

QString describe(QAccessibleInterface* object)
{
    // Parts such as a single tab may have no QObject behind them, so the pointer can be null; the
    // name is then "part". The role is printed in hex, the way Qt lists its roles.
    const QObject* o = object->object();
    const QString name = o && !o->objectName().isEmpty() ? o->objectName() : QString::fromLatin1(o ? o->metaObject()->className() : "part");
    return QStringLiteral("%1 (role %2)").arg(name).arg(int(object->role()), 0, 16);
}

// Every visible object has a role; what the keyboard reaches and what shows a text has a name; an
// input is not named by its own text alone.
void collectFaults(QAccessibleInterface* object, const QString& path, QStringList& faults)
{
    // Returns before the children are visited, so everything below an invisible object is left out
    // too.
    if (object->state().invisible)
        return;
    const QString where = path + QLatin1Char('/') + describe(object);
    const QString purpose = purposeOf(object);
    const QString value = object->text(QAccessible::Value);
    if (object->role() == QAccessible::NoRole)
        faults << where + QStringLiteral(": no role");
    if ((object->state().focusable || showsText(object->role())) && purpose.isEmpty())
        faults << where + QStringLiteral(": no name");
    // A field that holds "Red" and is called "Red" tells a listener its content but not its use.
    // An empty field passes this check, as there is no text to confuse with a name.
    if (holdsText(object->role()) && !value.isEmpty() && purpose == value)
        faults << where + QStringLiteral(": named only by its text \"") + value + QLatin1Char('"');
    for (int i = 0; i < object->childCount(); ++i)
        if (QAccessibleInterface* child = object->child(i))
            collectFaults(child, where, faults);
}

// What a screen reader says of a control: what it is, its text, and the words that go with it.
struct Spoken {
    QString name;
    QString value;
    QString description;
    // Compares all three texts, so a row that leaves one empty also demands that the control says
    // nothing there.
    bool operator==(const Spoken&) const = default;
};

// GoogleTest prints values with this operator when a comparison fails; without it the report would
// not show the texts readably.
std::ostream& operator<<(std::ostream& out, const Spoken& s)
{
    return out << '{' << s.name.toStdString() << " | " << s.value.toStdString() << " | "
               << s.description.toStdString() << '}';
}

Spoken spokenBy(QAccessibleInterface* control)
{
    return {purposeOf(control), control->text(QAccessible::Value), control->text(QAccessible::Description)};
}

QAccessibleInterface* reader(QObject* control)
{
    // Qt keeps these interfaces in a cache and owns them, so callers must not delete the pointer.
    // It can be null when there is nothing to give.
    return QAccessible::queryAccessibleInterface(control);
}

// The one verse is for 20 December, the date the fixture's clock starts on.
const QByteArray verses = "[1220]\r\nA verse for the twentieth\r\n[end]\r\n";

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The profile, the verse file and the clock come before createWindows(), so that the
        // windows start from them and not from what an earlier test or the real time left.
        removeProfile();
        folder.write(QStringLiteral("Verse.txt"), verses);
        // Reads now at each call, so a test moves the clock by assigning to now.
        SetClock([this] { return now; });
        createWindows();
        frmMain->aboutBox();
        frmMain->calendarWindow();
        frmMain->optionsDialog();
        frmMain->textEditor();
    }

    void TearDown() override
    {
        // The chooser goes first, because it was built on the options dialog: a Qt parent deletes
        // its children, and the pointer here would then delete it a second time.
        chooser.reset();
        destroyWindows();
        // The clock holds a pointer to this fixture, so it has to be taken out before the fixture
        // is gone, but after the windows that may still ask for the time.
        SetClock({});
        removeProfile();
    }

    // On screen and active, as the user meets it; the main window stays open behind the others.
    static void open(QWidget* window) { ASSERT_TRUE(showActive(window)) << window->objectName().toStdString(); }

    // Fires the timer at once, so no test waits for real seconds. It is called by name because
    // QTimer's timeout is a private signal that other code cannot emit.
    static void tick() { QMetaObject::invokeMethod(frmMain->Timer1, "timeout"); }

    static QAccessibleInterface* selectedDay()
    {
        const GridCell cell = frmMain->frmCal()->Calendar1->selectedCell();
        // The days are children in reading order, seven to a row: row 3, column 4 is child 25.
        return QAccessible::queryAccessibleInterface(frmMain->frmCal()->Calendar1)->child(cell.row * 7 + cell.column);
    }

    TDateTime now{2026, 12, 20, 23, 15, 4};
    FakeDialogs fake;
    ScratchFolder folder;
    std::unique_ptr<FontChooser> chooser;
};

TEST_F(ScreenReader, EveryVisibleControlHasARoleAndAName)
{
    // Functions and not pointers, so that a window is fetched when its turn comes; the font
    // chooser does not exist before that.
    const std::pair<const char*, std::function<QWidget*()>> shown[] = {
        {"main window", [] { return frmMain; }},
        {"about box", [] { return frmMain->frmAbout(); }},
        {"calendar", [] { return frmMain->frmCal(); }},
        {"options", [] { return frmMain->frmOptions(); }},
        {"editor", [] { return frmMain->frmEdit(); }},
        {"font chooser",
         [this] {
             chooser = std::make_unique<FontChooser>(frmMain->frmOptions(), FontChoice{frmMain->Memo1->font(), 0});
             return chooser.get();
         }},
    };
    open(frmMain);
    for (const auto& [name, window] : shown) {
        SCOPED_TRACE(name);
        QWidget* w = window();
        open(w);
        QStringList faults;
        collectFaults(QAccessible::queryAccessibleInterface(w), QString::fromLatin1(name), faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        // The other windows are hidden after their turn so that the next can become active. The
        // main window stays open behind them.
        if (w != frmMain)
            w->hide();
    }
    // An error message that came up on the way would have gone to the fake and not to the screen,
    // so it is looked for here.
    EXPECT_TRUE(fake.errors.isEmpty()) << fake.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ScreenReader, ControlsSayTheirTextAsItChanges)
{
    // Taken from the system's locale, since the wording of a long date differs from one machine to
    // the next.
    const QString longDate = [](int year, int month, int day) {
        return QLocale::system().toString(QDate(year, month, day), QLocale::LongFormat);
    }(2027, 4, 15);
    // The steps form one story and cannot be reordered: each starts from the state the earlier
    // ones left. A step with an empty act looks at another control after the same action. The
    // control is looked up after act, because some do not exist or are not selected before it.
    struct Change {
        const char* what;
        std::function<void()> act;
        std::function<QAccessibleInterface*()> control;
        Spoken spoken;
    };
    // The whole table is built before the first act, so the font family in the expected texts is
    // the one the main window has at the start.
    const Change changes[] = {
        {"month panel at the first activation", [] { open(frmMain); },
         [] { return reader(frmMain->StatusPanels[0]); }, {"December", {}, "Month"}},
        {"day panel", [] {}, [] { return reader(frmMain->StatusPanels[1]); }, {"20", {}, "Day"}},
        {"year panel", [] {}, [] { return reader(frmMain->StatusPanels[2]); }, {"2026", {}, "Year"}},
        {"time panel at the first activation", [] {}, [] { return reader(frmMain->StatusPanels[3]); },
         {formatTime(localeTimeFormat(), 23, 15, 4), {}, "Time"}},
        {"time panel after a tick",
         [this] {
             now.second = 5;
             tick();
         },
         [] { return reader(frmMain->StatusPanels[3]); }, {formatTime(localeTimeFormat(), 23, 15, 5), {}, "Time"}},
        {"the verse", [] {}, [] { return reader(frmMain->Memo1); }, {"Verse", "A verse for the twentieth", {}}},
        {"about box's version", [] { open(frmMain->frmAbout()); }, [] { return reader(frmMain->frmAbout()->Panel1); },
         {"Quillday 97 v2.0", {}, "Program and version"}},
        {"about box's date", [] {}, [] { return reader(frmMain->frmAbout()->Panel2); }, {"26 April 1997", {}, "Release date"}},
        {"calendar's month tab after Left",
         [] {
             frmMain->frmAbout()->hide();
             open(frmMain->frmCal());
             frmMain->frmCal()->TabControl1->setFocus();
             // Eight presses, from December down to April.
             for (int month = 12; month > 4; --month)
                 QTest::keyClick(frmMain->frmCal()->TabControl1->tabBar(), Qt::Key_Left);
         },
         [] { return reader(frmMain->frmCal()->TabControl1->tabBar()); }, {"Month", {}, {}}},
        {"its selected tab, where the focus is", [] {},
         [] { return reader(frmMain->frmCal()->TabControl1->tabBar())->focusChild(); }, {"Apr", {}, {}}},
        {"calendar's year after Up",
         [] {
             frmMain->frmCal()->SpinEdit2->setFocus();
             QTest::keyClick(frmMain->frmCal()->SpinEdit2, Qt::Key_Up);
         },
         [] { return reader(frmMain->frmCal()->SpinEdit2); }, {"Year", "2027", "Up and Down step it"}},
        {"calendar's day after Up and Right",
         [] {
             frmMain->frmCal()->Calendar1->setFocus();
             // Up goes back a week and each Right goes on a day: 20, 13, 14, 15.
             for (Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Right})
                 QTest::keyClick(frmMain->frmCal()->Calendar1, key);
         },
         [] { return selectedDay(); }, {"15", {}, longDate}},
        {"main display colour box after Red from its list",
         [] {
             frmMain->frmCal()->hide();
             open(frmMain->frmOptions());
             QComboBox* box = frmMain->frmOptions()->ComboBox1;
             box->lineEdit()->setFocus();
             box->showPopup();
             // Moving to the row only highlights it; Return in the list is what makes the choice,
             // as it does for a user.
             box->view()->setCurrentIndex(box->model()->index(box->findText(QStringLiteral("Red")), 0));
             QTest::keyClick(box->view(), Qt::Key_Return);
         },
         [] { return reader(frmMain->frmOptions()->ComboBox1); }, {"Main display color", "Red", {}}},
        {"its edit, where the focus is", [] {}, [] { return reader(frmMain->frmOptions()->ComboBox1->lineEdit()); },
         {"Main display color", "Red", {}}},
        {"main display sample", [] {}, [] { return reader(frmMain->frmOptions()->Panel1); },
         {"Sample", {}, QStringLiteral("Main display: %1, 10 pt, Black on Red").arg(frmMain->Memo1->font().family())}},
        {"main font button, which the keyboard reaches", [] {}, [] { return reader(frmMain->frmOptions()->Button2); },
         {"Main Font", {}, QStringLiteral("%1, 10 pt, Black").arg(frmMain->Memo1->font().family())}},
        {"editor sample after a bold font",
         [this] {
             QFont bold(QStringLiteral("DejaVu Serif"), 14);
             bold.setBold(true);
             // The answer is queued before the button is pressed, since the fake hands it out in
             // place of a real dialog. The expected text calls 0x00FF0000 Blue: these values hold
             // blue in the highest of the three colour bytes, the reverse of a QRgb.
             fake.fontAnswers.push_back(FontChoice{bold, 0x00FF0000});
             frmMain->frmOptions()->Button4->setFocus();
             QTest::keyClick(frmMain->frmOptions()->Button4, Qt::Key_Space);
         },
         [] { return reader(frmMain->frmOptions()->Panel2); }, {"Sample", {}, "Editor: DejaVu Serif, 14 pt, bold, Blue on White"}},
        {"editor font button after it, without the style the editor does not take", [] {},
         [] { return reader(frmMain->frmOptions()->Button4); }, {"Editor Font", {}, "DejaVu Serif, 14 pt, Blue"}},
        {"time panel after the clock passed midnight",
         [this] {
             // One second into the next day in a single step: the following rows expect both the
             // time and the day panel to change on the same tick.
             now = {2026, 12, 21, 0, 0, 0};
             tick();
         },
         [] { return reader(frmMain->StatusPanels[3]); }, {formatTime(localeTimeFormat(), 0, 0, 0), {}, "Time"}},
        {"day panel after midnight", [] {}, [] { return reader(frmMain->StatusPanels[1]); }, {"21", {}, "Day"}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.act();
        QAccessibleInterface* control = c.control();
        // Ends the test here, because spokenBy would use the null pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(spokenBy(control), c.spoken);
    }
}

// The year field is a spin box to a reader: its value is the year, within the field's range, and a
// value the reader sets steps the calendar as the buttons do.
TEST_F(ScreenReader, YearFieldIsASpinBoxWhoseValueIsTheYear)
{
    open(frmMain);
    open(frmMain->frmCal());
    QAccessibleInterface* field = reader(frmMain->frmCal()->SpinEdit2);
    ASSERT_EQ(field->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* value = field->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 2026);
    EXPECT_EQ(value->minimumValue().toInt(), 1800);
    EXPECT_EQ(value->maximumValue().toInt(), 3000);
    // Year, range and step come as numbers through the value interface, separate from the text a
    // reader speaks.
    EXPECT_EQ(value->minimumStepSize().toInt(), 1);
    QStringList children;
    for (int i = 0; i < field->childCount(); ++i)
        children << field->child(i)->text(QAccessible::Name);
    EXPECT_EQ(children, (QStringList{"Up", "Down"}));
    // Looking up a child's index must undo child(), or a reader could not find its place among the
    // two buttons.
    EXPECT_EQ(field->indexOfChild(field->child(1)), 1);

    frmMain->frmCal()->SpinEdit2->setFocus();
    EXPECT_TRUE(field->state().focused) << "the field itself holds the focus, not a part of it";
    value->setCurrentValue(2030);
    // The calendar itself has to follow, not just the number in the field.
    EXPECT_EQ(frmMain->frmCal()->Calendar1->Year(), 2030);
    EXPECT_EQ(field->text(QAccessible::Value), QStringLiteral("2030"));
    value->setCurrentValue(5000);
    // A value beyond the range is brought to its nearest end and not refused: 5000 becomes 3000,
    // where a refusal would have left 2030.
    EXPECT_EQ(value->currentValue().toInt(), 3000);
}

// A bevel is a decoration: nothing a reader could stop on and say.
TEST_F(ScreenReader, BevelsSayNothing)
{
    open(frmMain);
    open(frmMain->frmOptions());
    for (QWidget* bevel : {static_cast<QWidget*>(frmMain->frmOptions()->Bevel2), static_cast<QWidget*>(frmMain->frmOptions()->Bevel3)}) {
        SCOPED_TRACE(bevel->objectName().toStdString());
        QAccessibleInterface* object = reader(bevel);
        // The walk over all windows lets a nameless object pass if it takes no focus and shows no
        // text. Here being nameless is demanded, so a bevel that gained a name would be noticed.
        EXPECT_EQ(object->text(QAccessible::Name), QString());
        EXPECT_EQ(object->text(QAccessible::Description), QString());
        EXPECT_EQ(object->childCount(), 0);
        EXPECT_FALSE(object->state().focusable);
    }
}
}
