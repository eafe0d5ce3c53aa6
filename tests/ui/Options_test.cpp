/*
 * Drives the options dialog the way a user would, with mouse clicks and keystrokes, and checks
 * what reaches the main display, the editor, the sample panels, the settings in memory and the
 * profile file on disk. The fixture fixes the date, builds a fresh main window with its editor and
 * dialog before a test, and takes them down afterwards. Tests call open() first, act on the
 * dialog's controls, and let pending events run before they read the error messages collected by
 * the fake dialogs. Two tables of accessors let one test body run for the main display and then
 * for the editor.
 */
#include "core/Autostart.h"
#include "core/Clock.h"
#include "core/Colors.h"
#include "core/Settings.h"
#include "core/Verse.h"
#include "support/Support.h"
#include "ui/Edit.h"
#include "ui/FontChooser.h"
#include "ui/Fonts.h"
#include "ui/Main.h"
#include "ui/Options.h"
#include "ui/Panels.h"
#include "ui/Values.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <ostream>

namespace {
// The keys are month and day. The fixture sets the clock to 1 January, so [0101] is the day's
// verse and [1225] serves as one that is plainly not today's.
const QByteArray verses = "[0101]\r\nA new year\r\n[end]\r\n"
                          "[1225]\r\nUnto us a child is born\r\n[end]\r\n";

// Builds the expected error message. The text passed in carries the "cl" that the dialog puts
// before what was typed, so typing "r" is expected to report "clr".
QString notANumber(const char* text)
{
    return QStringLiteral("'%1' is not a valid integer value.").arg(QLatin1String(text));
}

class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A profile left by an earlier test must be gone before the main window is made, because
        // the tests count on starting from the default settings.
        removeProfile();
        SetClock([] { return TDateTime{2024, 1, 1, 9, 30, 0}; });
        frmMain = new TfrmMain;
        // This call makes the editor; without it frmEdit() stays null, which one test below relies
        // on. The tests that run over both columns need the editor to exist, since they read its
        // RichEdit1.
        frmMain->textEditor();
        frmMain->optionsDialog();
    }

    void TearDown() override
    {
        // The windows go first, while the fixed clock and the test's profile folder are still in
        // force.
        destroyWindows();
        SetClock({});
        // A test may have pointed the profile folder somewhere unusable, so it is set back here
        // for the tests that follow.
        SetProfileFolder(testConfigFolder().toStdString());
        removeProfile();
    }

    // The window has to be active, or focus and keystrokes would not reach its controls. A failed
    // ASSERT here returns from open() only; the calling test records the failure but goes on.
    static void open()
    {
        frmMain->frmOptions()->show();
        frmMain->frmOptions()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain->frmOptions()));
    }

    static void closeWithOk() { QTest::mouseClick(frmMain->frmOptions()->Button1, Qt::LeftButton); }

    // The user picks an entry from the drop-down list with the keyboard.
    static void pick(QComboBox* box, const QString& entry)
    {
        // Going through the popup makes the box treat this as a user's choice. Calling
        // setCurrentIndex on the box itself would not emit QComboBox's activated signal. The entry
        // is matched exactly and with its case, so it must be one that the list holds.
        box->showPopup();
        QAbstractItemView* list = box->view();
        list->setCurrentIndex(box->model()->index(box->findText(entry), 0));
        QTest::keyClick(list, Qt::Key_Return);
    }

    // The user replaces the box's text by typing, letter by letter.
    static void type(QComboBox* box, const QString& text)
    {
        // With everything selected, the first letter replaces the old text. Each letter is an edit
        // of its own, so the dialog sees every prefix: "None" passes through "N", "No" and "Non".
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }

    // The error boxes wait until the keystroke has been handled.
    static void settle() { QCoreApplication::processEvents(); }

    // Reads the file afresh, so it shows what was really saved and not what the settings hold in
    // memory. A missing key gives an invalid QVariant, whose toInt() is 0.
    static QVariant profileValue(const QString& key)
    {
        QSettings profile(testProfilePath(), QSettings::IniFormat);
        return profile.value(key);
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it is in place
    // for the whole life of the windows. It collects error messages and the fonts handed to the
    // chooser, and it returns the answers queued in fontAnswers.
    FakeDialogs fake;
};

TEST(ColorBoxText, DropsThePrefixAndKeepsTwelveCharacters)
{
    struct Case {
        TColor color;
        const char* shown;
    };
    // Named colours lose "cl" and are cut at twelve characters, so clInactiveCaption becomes
    // "InactiveCapt". A value without a name shows the last seven of its eight hex digits:
    // 0x00123456 gives "0123456", and 0x80000019 gives "0000019", with the leading 8 gone.
    constexpr Case cases[] = {
        {0x00FFFFFF, "White"},   {0x000000FF, "Red"},         {0x00123456, "0123456"},
        {0x00ABCDEF, "0ABCDEF"}, {0x1FFFFFFF, "None"},        {TColor(0x8000000F), "BtnFace"},
        {TColor(0x80000013), "InactiveCapt"}, {TColor(0x80000019), "0000019"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorBoxText(c.color), QLatin1String(c.shown)) << c.shown;
}

// What the user sees of the layout: a dialog of one size whose controls stand inside it, clear of
// each other; the main display's column left of the editor's, each from its sample down to its colour
// box; the save controls beyond the upright bevel; OK below the level one. Captions no other test reads.
TEST_F(OptionsDialog, ControlsStandInTheirColumnsClearOfEachOther)
{
    const auto isBevel = [](const QWidget* control) { return dynamic_cast<const TBevel*>(control) != nullptr; };
    open();
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(frmMain->frmOptions()->minimumSize(), frmMain->frmOptions()->maximumSize());
    EXPECT_FALSE(frmMain->frmOptions()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QList<QWidget*> controls;
    // Only direct children are taken, because nested widgets such as a combo box's line edit lie
    // inside their parents and would count as overlaps.
    for (QWidget* control : frmMain->frmOptions()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisible())
            controls << control;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QString name = controls[i]->objectName();
        EXPECT_TRUE(frmMain->frmOptions()->rect().contains(controls[i]->geometry())) << name.toStdString();
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            if (!isBevel(controls[i]) || !isBevel(controls[j])) {   // the two lines meet as drawn
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << name.toStdString() << " and " << controls[j]->objectName().toStdString();
            }
    }
    // Each column is listed from top to bottom: sample, font button, caption panel, colour box.
    // The loop below depends on this order.
    const std::array<std::array<QWidget*, 4>, 2> columns{{
        {frmMain->frmOptions()->Panel1, frmMain->frmOptions()->Button2, frmMain->frmOptions()->Panel3, frmMain->frmOptions()->ComboBox1},
        {frmMain->frmOptions()->Panel2, frmMain->frmOptions()->Button4, frmMain->frmOptions()->Panel4, frmMain->frmOptions()->ComboBox2},
    }};
    // Left edge and width are compared with the sample at index 0, the vertical position with the
    // entry just above, so the loop starts at 1. QRect's bottom() is the last row inside: a
    // control at top 10 with height 20 ends at 29, and a neighbour starting at 30 still passes.
    for (const auto& column : columns)
        for (std::size_t i = 1; i < column.size(); ++i) {
            SCOPED_TRACE(column[i]->objectName().toStdString());
            EXPECT_EQ(column[i]->geometry().left(), column[0]->geometry().left());
            EXPECT_EQ(column[i]->width(), column[0]->width());
            EXPECT_LT(column[i - 1]->geometry().bottom(), column[i]->geometry().top());
        }
    EXPECT_LT(columns[0][0]->geometry().right(), columns[1][0]->geometry().left());
    EXPECT_LT(columns[1][0]->geometry().right(), frmMain->frmOptions()->Bevel3->geometry().left());
    for (QWidget* save : {static_cast<QWidget*>(frmMain->frmOptions()->CheckBox1), static_cast<QWidget*>(frmMain->frmOptions()->CheckBox2),
                          static_cast<QWidget*>(frmMain->frmOptions()->Button3)})
        EXPECT_LT(frmMain->frmOptions()->Bevel3->geometry().right(), save->geometry().left()) << save->objectName().toStdString();
    // OK is left out because it is the one control that belongs below the level bevel; the line
    // after the loop checks it.
    for (QWidget* control : controls)
        if (!isBevel(control) && control != frmMain->frmOptions()->Button1) {
            EXPECT_LT(control->geometry().bottom(), frmMain->frmOptions()->Bevel2->geometry().top())
                << control->objectName().toStdString();
        }
    EXPECT_LT(frmMain->frmOptions()->Bevel2->geometry().bottom(), frmMain->frmOptions()->Button1->geometry().top());
    EXPECT_EQ(frmMain->frmOptions()->Panel3->property("text").toString(), QStringLiteral("Color"));
    EXPECT_EQ(frmMain->frmOptions()->Panel4->property("text").toString(), QStringLiteral("Color"));
    EXPECT_EQ(frmMain->frmOptions()->CheckBox1->text(), QStringLiteral("Save Settings On Exit"));
    EXPECT_EQ(frmMain->frmOptions()->Button3->text(), QStringLiteral("Save Settings Now"));
    EXPECT_EQ(frmMain->frmOptions()->Button1->text(), QStringLiteral("OK"));
}

TEST_F(OptionsDialog, ColorBoxesListTheSixteenStandardColoursUnsorted)
{
    // The lists are compared in order, so a box that sorted its entries, and so began with Aqua,
    // would fail.
    const QStringList expected{"Black", "Maroon", "Green",  "Olive", "Navy", "Purple",  "Teal", "Gray",
                               "Silver", "Red",   "Lime",   "Yellow", "Blue", "Fuchsia", "Aqua", "White"};
    for (QComboBox* box : {frmMain->frmOptions()->ComboBox1, frmMain->frmOptions()->ComboBox2}) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, expected);
        EXPECT_TRUE(box->isEditable());
        EXPECT_EQ(box->view()->sizeHintForRow(0), designPx(16));
    }
}

TEST_F(OptionsDialog, OpensCentredOnTheScreenEachTime)
{
    for (int showing = 0; showing < 2; ++showing) {
        open();
        const QPoint centre = frmMain->frmOptions()->frameGeometry().center();
        // The distance is the sum of the horizontal and vertical offsets. Two allows one pixel
        // each way, since the centre of an even-sized rectangle is rounded to a whole pixel.
        EXPECT_LE((centre - frmMain->frmOptions()->screen()->geometry().center()).manhattanLength(), 2) << showing;
        // Moves the dialog away before closing, so the second showing passes only if opening
        // centres it again.
        frmMain->frmOptions()->move(3, 4);
        closeWithOk();
    }
}

TEST_F(OptionsDialog, OpensWithTheDefaultSettings)
{
    open();
    EXPECT_EQ(frmMain->frmOptions()->ComboBox1->currentText(), QStringLiteral("White"));
    EXPECT_EQ(frmMain->frmOptions()->ComboBox2->currentText(), QStringLiteral("White"));
    EXPECT_FALSE(frmMain->frmOptions()->CheckBox1->isChecked());
    EXPECT_EQ(frmMain->frmOptions()->Panel1->color(), 0x00FFFFFF);
    EXPECT_EQ(frmMain->frmOptions()->Panel2->color(), 0x00FFFFFF);
    EXPECT_EQ(frmMain->frmOptions()->Panel1->font(), frmMain->Memo1->font());
    EXPECT_EQ(frmMain->frmOptions()->Panel1->fontColor(), frmMain->Memo1->fontColor());
    EXPECT_TRUE(fake.errors.isEmpty());
}

// Font and text colour come from the editor's display, which still has its designed Courier New in
// black, and not from the settings' Nimbus Sans in red. The background does come from the
// settings: 0x00008000 appears as Green in the sample and in the box.
TEST_F(OptionsDialog, EditorSampleShowsTheDesignedFontBeforeTheEditorWasShown)
{
    settings().Editor.Font = "Nimbus Sans";
    settings().Editor.FontColor = 0x000000FF;
    settings().Editor.Color = 0x00008000;
    open();
    EXPECT_EQ(frmMain->frmOptions()->Panel2->font().family(), drawnFace(QStringLiteral("Courier New")));
    EXPECT_EQ(frmMain->frmOptions()->Panel2->fontColor(), 0);
    EXPECT_EQ(frmMain->frmOptions()->Panel2->color(), 0x00008000);
    EXPECT_EQ(frmMain->frmOptions()->ComboBox2->currentText(), QStringLiteral("Green"));
}

// The editor is made when the user opens it; until then the dialog shows and keeps what the
// editor's text would show, and the settings take what is chosen.
TEST_F(OptionsDialog, OpensAndSetsTheEditorsStyleWithoutMakingTheEditor)
{
    // SetUp has already made an editor, so its windows are replaced by a main window on which
    // textEditor() is never called.
    destroyWindows();
    frmMain = new TfrmMain;
    frmMain->optionsDialog();
    settings().Editor.Font = "Nimbus Sans";
    open();
    EXPECT_EQ(frmMain->frmOptions()->Panel2->font().family(), drawnFace(QStringLiteral("Courier New")));
    pick(frmMain->frmOptions()->ComboBox2, QStringLiteral("Red"));
    // The answer must be queued before the click, because the click asks the chooser for it.
    fake.fontAnswers.push_back(FontChoice{QFont(QStringLiteral("DejaVu Serif"), 14), 0});
    QTest::mouseClick(frmMain->frmOptions()->Button4, Qt::LeftButton);
    ASSERT_FALSE(fake.fontsGiven.isEmpty());
    // The chooser starts from the font the sample shows, not from the Nimbus Sans in the settings.
    EXPECT_EQ(fake.fontsGiven.last().font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(frmMain->frmEdit(), nullptr);
    EXPECT_EQ(settings().Editor.Color, 255);
    EXPECT_EQ(settings().Editor.Font, "DejaVu Serif");
    closeWithOk();
    // On this second opening the sample shows the font and colour just chosen, although there is
    // still no editor that could have kept them.
    open();
    EXPECT_EQ(frmMain->frmOptions()->Panel2->color(), 255);
    EXPECT_EQ(frmMain->frmOptions()->Panel2->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(frmMain->frmOptions()->Button4->accessibleDescription().startsWith(QStringLiteral("DejaVu Serif, 14 pt")));
    EXPECT_EQ(frmMain->frmEdit(), nullptr);
}

// The two columns: the main display's and the editor's.
struct Column {
    const char* name;
    // The widgets are looked up through functions because the table is built before any window
    // exists, and every test makes new windows; stored pointers would dangle.
    std::function<QComboBox*()> box;
    std::function<TextArea*()> display;
    std::function<TPanel*()> sample;
    // A pointer to member picks the Main or Editor style out of whatever settings() returns at the
    // time of use.
    TextStyle TAppSettings::*style;
    const char* colorKey;
};
const std::array<Column, 2> columns{{
    {"main display", [] { return frmMain->frmOptions()->ComboBox1; }, [] { return frmMain->Memo1; },
     [] { return frmMain->frmOptions()->Panel1; }, &TAppSettings::Main, "Properties/MainColor"},
    {"editor", [] { return frmMain->frmOptions()->ComboBox2; }, [] { return frmMain->frmEdit()->RichEdit1; },
     [] { return frmMain->frmOptions()->Panel2; }, &TAppSettings::Editor, "Editor/EditorColor"},
}};

TEST_F(OptionsDialog, PickingRedColoursDisplayAndSampleAndSaveWritesIt)
{
    for (const Column& c : columns) {
        open();
        pick(c.box(), QStringLiteral("Red"));
        EXPECT_EQ(c.box()->currentText(), QStringLiteral("Red")) << c.name;
        // Red is the lowest byte of a TColor, so clRed is 0x000000FF, or 255.
        EXPECT_EQ(c.display()->color(), 255) << c.name;
        EXPECT_EQ(c.sample()->color(), 255) << c.name;
        EXPECT_EQ((settings().*c.style).Color, 255) << c.name;
        // Saving comes before closing, so the value read from the file next was written by this
        // button and not by the dialog's closing.
        QTest::mouseClick(frmMain->frmOptions()->Button3, Qt::LeftButton);
        EXPECT_EQ(profileValue(QLatin1String(c.colorKey)).toInt(), 255) << c.name;
        closeWithOk();
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(OptionsDialog, PickingAfterAnEditPutsTheEntryInTheBox)
{
    open();
    type(frmMain->frmOptions()->ComboBox1, QStringLiteral("xy"));
    settle();
    // The half-typed text has raised errors of its own; clearing them makes the last check speak
    // for the picks alone.
    fake.errors.clear();
    // Typing does not move a combo box's current index, so White is picked while it may still
    // count as the current entry. The pick must replace "xy" even so. The second pick does the
    // same with the text already in place.
    pick(frmMain->frmOptions()->ComboBox1, QStringLiteral("White"));
    pick(frmMain->frmOptions()->ComboBox1, QStringLiteral("White"));
    settle();
    EXPECT_EQ(frmMain->frmOptions()->ComboBox1->currentText(), QStringLiteral("White"));
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(OptionsDialog, TypingRedShowsAnErrorForEachPrefixAndThenTakesRed)
{
    open();
    QComboBox* box = frmMain->frmOptions()->ComboBox1;
    type(box, QStringLiteral("r"));
    EXPECT_EQ(frmMain->Memo1->color(), 0x00FFFFFF);
    // Typed straight into the line edit, since type() would select and replace the "r" that is
    // already there.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("ed"));
    EXPECT_TRUE(fake.errors.isEmpty()) << "the error box waits for the keystroke to end";
    settle();
    // Only the two prefixes are errors. "clred" is accepted whatever its case, and the box keeps
    // the text as typed instead of turning it into the list's "Red".
    EXPECT_EQ(fake.errors, QStringList({notANumber("clr"), notANumber("clre")}));
    EXPECT_EQ(frmMain->Memo1->color(), 255);
    EXPECT_EQ(frmMain->frmOptions()->Panel1->color(), 255);
    EXPECT_EQ(settings().Main.Color, 255);
    EXPECT_EQ(box->currentText(), QStringLiteral("red"));
    // Focus and cursor stay where the typing left them, so the error messages do not interrupt the
    // user. The box is reported as the focus widget because its line edit hands focus on to it.
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 3);
}

TEST_F(OptionsDialog, AnEditedHexTextIsAnErrorAndChangesNothing)
{
    settings().Main.Color = 0x00123456;
    open();
    QComboBox* box = frmMain->frmOptions()->ComboBox1;
    EXPECT_EQ(box->currentText(), QStringLiteral("0123456"));
    // Moves the cursor to the end without selecting, so the 7 is appended. The edited text gets
    // "cl" in front like a name, and "cl01234567" is no colour, so setting and sample keep
    // 0x00123456.
    box->lineEdit()->end(false);
    QTest::keyClick(box->lineEdit(), Qt::Key_7);
    settle();
    EXPECT_EQ(fake.errors, QStringList{notANumber("cl01234567")});
    EXPECT_EQ(box->currentText(), QStringLiteral("01234567"));
    EXPECT_EQ(settings().Main.Color, 0x00123456);
    EXPECT_EQ(frmMain->frmOptions()->Panel1->color(), 0x00123456);
}

TEST_F(OptionsDialog, ClearingTheBoxChangesNothing)
{
    for (const Column& c : columns) {
        open();
        // Red is picked first so that an unchanged colour can be told from the default White.
        // Emptying the box then counts as no choice at all: no error, and the last colour stays.
        pick(c.box(), QStringLiteral("Red"));
        c.box()->lineEdit()->selectAll();
        QTest::keyClick(c.box()->lineEdit(), Qt::Key_Delete);
        settle();
        EXPECT_EQ(c.box()->currentText(), QString()) << c.name;
        EXPECT_EQ(c.display()->color(), 255) << c.name;
        EXPECT_EQ(c.sample()->color(), 255) << c.name;
        EXPECT_EQ((settings().*c.style).Color, 255) << c.name;
        closeWithOk();
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(OptionsDialog, NoneIsStoredAsItsValueAndShownNextTime)
{
    open();
    type(frmMain->frmOptions()->ComboBox2, QStringLiteral("None"));
    settle();
    EXPECT_EQ(fake.errors, QStringList({notANumber("clN"), notANumber("clNo"), notANumber("clNon")}));
    // This is 0x1FFFFFFF, the value of clNone, stored as it is.
    EXPECT_EQ(settings().Editor.Color, 536870911);
    closeWithOk();
    open();
    EXPECT_EQ(frmMain->frmOptions()->ComboBox2->currentText(), QStringLiteral("None"));
}

TEST_F(OptionsDialog, BtnFaceFollowsThePaletteWhileTheSettingKeepsItsRgb)
{
    open();
    type(frmMain->frmOptions()->ComboBox1, QStringLiteral("BtnFace"));
    settle();
    // BtnFace has seven letters: the six prefixes from "B" to "BtnFac" fail and the seventh letter
    // completes the name.
    EXPECT_EQ(fake.errors.size(), 6);
    const TColor btnFace = TextToColor("clBtnFace");
    // 15 is the low byte of clBtnFace, 0x8000000F. The display and the sample keep that symbolic
    // value, while the setting gets the RGB it stands for at the time of typing.
    const TColor stored = systemColorRgb(15);
    EXPECT_EQ(frmMain->Memo1->color(), btnFace);
    EXPECT_EQ(frmMain->frmOptions()->Panel1->color(), btnFace);
    EXPECT_EQ(settings().Main.Color, stored);

    // The sample paints the palette's button face of the moment.
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(changed);
    const QImage painted = frmMain->frmOptions()->Panel1->grab().toImage();
    // The palette belongs to the whole application, so it is put back as soon as the picture is
    // taken, before any check.
    QApplication::setPalette(original);
    EXPECT_EQ(painted.pixelColor(3, 3), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(settings().Main.Color, stored);

    closeWithOk();
    open();
    const QString shown = frmMain->frmOptions()->ComboBox1->currentText();
    EXPECT_EQ(shown, colorBoxText(stored));
    // What the box shows depends on the palette's RGB. 0x00C0C0C0 would read "Silver", while
    // 0x00F0F0F0 has no name and would read "0F0F0F0", so either form is accepted.
    const bool standardName = frmMain->frmOptions()->ComboBox1->findText(shown) >= 0;
    const bool sevenHexDigits = QRegularExpression(QStringLiteral("^[0-9A-F]{7}$")).match(shown).hasMatch();
    EXPECT_TRUE(standardName || sevenHexDigits) << shown.toStdString();
}

// The two font buttons with the settings each one fills.
struct FontColumn {
    const char* name;
    std::function<QPushButton*()> button;
    std::function<TextArea*()> display;
    std::function<TPanel*()> sample;
    TextStyle TAppSettings::*style;
};
const std::array<FontColumn, 2> fontColumns{{
    {"main display", [] { return frmMain->frmOptions()->Button2; }, [] { return frmMain->Memo1; },
     [] { return frmMain->frmOptions()->Panel1; }, &TAppSettings::Main},
    {"editor", [] { return frmMain->frmOptions()->Button4; }, [] { return frmMain->frmEdit()->RichEdit1; },
     [] { return frmMain->frmOptions()->Panel2; }, &TAppSettings::Editor},
}};

TEST_F(OptionsDialog, ACancelledFontChooserStoresTheDisplaysCurrentFont)
{
    const TColor windowText = TextToColor("clWindowText");
    for (const FontColumn& c : fontColumns) {
        // No font answer is queued in this test, so the chooser counts as cancelled. The display
        // is given a known font while the settings hold a different one, and the click must
        // overwrite those settings with what the display has.
        c.display()->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 13));
        c.display()->setFontColor(windowText);
        (settings().*c.style).Font = "Something Else";
        (settings().*c.style).FontSize = 99;
        open();
        QTest::mouseClick(c.button(), Qt::LeftButton);
        ASSERT_FALSE(fake.fontsGiven.isEmpty());
        EXPECT_EQ(fake.fontsGiven.last().font, c.display()->font()) << c.name;
        EXPECT_EQ(fake.fontsGiven.last().color, windowText) << c.name;
        EXPECT_EQ((settings().*c.style).Font, "DejaVu Sans Mono") << c.name;
        EXPECT_EQ((settings().*c.style).FontSize, 13) << c.name;
        // The display's text colour is the symbolic clWindowText, whose low byte is 8; the setting
        // receives its RGB value.
        EXPECT_EQ((settings().*c.style).FontColor, systemColorRgb(8)) << c.name;
        EXPECT_EQ(c.display()->font().family(), QStringLiteral("DejaVu Sans Mono")) << c.name;
        EXPECT_EQ(c.display()->font().pointSize(), 13) << c.name;
        closeWithOk();
    }
}

TEST_F(OptionsDialog, AChosenStyleShowsInTheSampleOnly)
{
    for (const FontColumn& c : fontColumns) {
        QFont bold(QStringLiteral("DejaVu Serif"), 14);
        // Bold and underline reach the sample, which takes the chosen font whole. The display gets
        // only the face, size and colour, the same three values that go into the settings.
        bold.setBold(true);
        bold.setUnderline(true);
        fake.fontAnswers.push_back(FontChoice{bold, 0x000000FF});
        open();
        QTest::mouseClick(c.button(), Qt::LeftButton);
        EXPECT_TRUE(c.sample()->font().bold()) << c.name;
        EXPECT_TRUE(c.sample()->font().underline()) << c.name;
        EXPECT_EQ(c.sample()->fontColor(), 255) << c.name;
        EXPECT_FALSE(c.display()->font().bold()) << c.name;
        EXPECT_FALSE(c.display()->font().underline()) << c.name;
        EXPECT_EQ(c.display()->font().family(), QStringLiteral("DejaVu Serif")) << c.name;
        EXPECT_EQ(c.display()->font().pointSize(), 14) << c.name;
        EXPECT_EQ(c.display()->fontColor(), 255) << c.name;
        EXPECT_EQ((settings().*c.style).Font, "DejaVu Serif") << c.name;
        EXPECT_EQ((settings().*c.style).FontSize, 14) << c.name;
        EXPECT_EQ((settings().*c.style).FontColor, 255) << c.name;
        closeWithOk();
    }
}

TEST_F(OptionsDialog, AFaceNameIsCutToThirtyOneCharacters)
{
    const QString longFace = QStringLiteral("An Unusually Long Font Face Name Indeed");
    fake.fontAnswers.push_back(FontChoice{QFont(longFace, 11), 0});
    open();
    QTest::mouseClick(frmMain->frmOptions()->Button2, Qt::LeftButton);
    // The cut falls inside a word: the setting and the display both end up with "An Unusually Long
    // Font Face Nam".
    EXPECT_EQ(settings().Main.Font, longFace.left(31).toStdString());
    EXPECT_EQ(frmMain->Memo1->font().family(), longFace.left(31));
}

TEST_F(OptionsDialog, SaveNowWritesSaveOnExitAsItStoodAndClosingAppliesTheCheckBox)
{
    settings().SaveOnExit = true;
    open();
    EXPECT_TRUE(frmMain->frmOptions()->CheckBox1->isChecked());
    QTest::mouseClick(frmMain->frmOptions()->CheckBox1, Qt::LeftButton);
    QTest::mouseClick(frmMain->frmOptions()->Button3, Qt::LeftButton);
    // The click on the check box has not reached the settings yet, so saving writes the old value,
    // 1.
    EXPECT_EQ(profileValue(QStringLiteral("Properties/SaveOnExit")).toInt(), 1);
    EXPECT_TRUE(settings().SaveOnExit);
    closeWithOk();
    EXPECT_FALSE(settings().SaveOnExit);
    // Closing changes the setting in memory only; the file keeps 1 until something saves again.
    EXPECT_EQ(profileValue(QStringLiteral("Properties/SaveOnExit")).toInt(), 1);
}

TEST_F(OptionsDialog, EnterPressesOnlyTheFocusedButton)
{
    open();
    const std::pair<const char*, QWidget*> places[] = {
        {"colour box", frmMain->frmOptions()->ComboBox1->lineEdit()},
        {"check box", frmMain->frmOptions()->CheckBox1},
    };
    // A visible dialog shows that OK was not pressed, and a missing profile file shows that the
    // save button was not.
    for (const auto& [name, place] : places) {
        place->setFocus();
        QTest::keyClick(place, Qt::Key_Return);
        EXPECT_TRUE(frmMain->frmOptions()->isVisible()) << name;
        EXPECT_FALSE(QFile::exists(testProfilePath())) << name;
    }
    frmMain->frmOptions()->Button3->setFocus();
    QTest::keyClick(frmMain->frmOptions()->Button3, Qt::Key_Return);
    EXPECT_TRUE(QFile::exists(testProfilePath()));
    EXPECT_TRUE(frmMain->frmOptions()->isVisible());
}

// Nothing is drawn as the default button, wherever the focus is, since Enter presses none.
TEST_F(OptionsDialog, NoButtonIsTheDefaultWhileTheFocusIsElsewhere)
{
    open();
    const std::pair<const char*, QWidget*> places[] = {
        {"colour box", frmMain->frmOptions()->ComboBox1},
        {"check box", frmMain->frmOptions()->CheckBox1},
        {"log-on box", frmMain->frmOptions()->CheckBox2},
    };
    for (const auto& [name, place] : places) {
        place->setFocus();
        // Lets the focus change be handled before the buttons are examined.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), place) << name;
        for (const QPushButton* button : frmMain->frmOptions()->findChildren<QPushButton*>()) {
            EXPECT_FALSE(button->isDefault()) << name << ": " << button->text().toStdString();
            // Qt can promote an auto-default button to the dialog's default as the focus moves, so
            // both flags have to be off.
            EXPECT_FALSE(button->autoDefault()) << name << ": " << button->text().toStdString();
        }
    }
}

TEST_F(OptionsDialog, EveryWayOfClosingBringsTodaysVerseBack)
{
    ScratchFolder folder;
    folder.write(QStringLiteral("Verse.txt"), verses);
    settings().VerseName = "Verse.txt";
    const std::pair<const char*, std::function<void()>> closings[] = {
        {"OK", closeWithOk},
        {"close button", [] { frmMain->frmOptions()->close(); }},
        {"Esc", [] { QTest::keyClick(frmMain->frmOptions(), Qt::Key_Escape); }},
    };
    for (const auto& [name, closeDialog] : closings) {
        // Loads a verse other than today's before each closing, so that the return to [0101] is
        // visible each time.
        frmMain->Memo1->LoadVerse("[1225]");
        ASSERT_EQ(frmMain->Memo1->lines(), QStringList{"Unto us a child is born"});
        open();
        closeDialog();
        EXPECT_FALSE(frmMain->frmOptions()->isVisible()) << name;
        EXPECT_EQ(frmMain->Memo1->VerseKey(), "[0101]") << name;
        EXPECT_EQ(frmMain->Memo1->lines(), QStringList{"A new year"}) << name;
    }
}

TEST_F(OptionsDialog, AFailingSaveShowsTheWriteErrorAndStaysOpen)
{
    ScratchFolder folder;
    // A plain file stands where the path needs a folder, so the profile folder cannot be created.
    // Unlike missing permissions, this fails for a privileged user too.
    folder.write(QStringLiteral("plain"), "not a folder");
    SetProfileFolder(folder.file(QStringLiteral("plain/config")).toStdString());
    open();
    QTest::mouseClick(frmMain->frmOptions()->Button3, Qt::LeftButton);
    EXPECT_EQ(fake.errors, QStringList{"Unable to write to Quillday97.ini."});
    EXPECT_TRUE(frmMain->frmOptions()->isVisible());
}

// The log-on box shows what the autostart folders hold at each opening and changes them at once,
// and nothing else: the profile stays unwritten.
TEST_F(OptionsDialog, StartAtLogOnFollowsTheAutostartFolders)
{
    ScratchFolder system;
    // Points the system-wide autostart lookup at an empty scratch folder, so entries installed on
    // the machine running the test cannot affect it. The guard below clears the variable even when
    // an ASSERT returns early.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system.path()));
    const auto restore = qScopeGuard([] { qunsetenv("XDG_CONFIG_DIRS"); });
    const QString name = QStringLiteral("/autostart/org.quillday.quillday97.desktop");
    const QString user = testConfigFolder() + name;
    QFile launcher(QStringLiteral(":/org.quillday.quillday97.desktop"));
    ASSERT_TRUE(launcher.open(QIODevice::ReadOnly));
    const QByteArray bytes = launcher.readAll();
    // Gives the exact bytes expected in an autostart entry: the bundled launcher adapted to this
    // program's path, marked as hidden or not.
    const auto entry = [&bytes](bool hidden) {
        const std::string program = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
        return QByteArray::fromStdString(LogOnEntry(bytes.toStdString(), program, hidden));
    };
    // Returns nullopt when the user has no entry, which keeps a missing file distinct from an
    // empty one.
    const auto userEntry = [&user]() -> std::optional<QByteArray> {
        QFile file(user);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    };
    // The box reads the autostart state when the dialog is shown, so the dialog must be hidden
    // first for open() to refresh it.
    const auto reopen = [] {
        frmMain->frmOptions()->hide();
        open();
        return frmMain->frmOptions()->CheckBox2->isChecked();
    };

    open();
    EXPECT_FALSE(frmMain->frmOptions()->CheckBox2->isChecked());
    QTest::mouseClick(frmMain->frmOptions()->CheckBox2, Qt::LeftButton);
    EXPECT_EQ(userEntry(), entry(false));
    EXPECT_TRUE(reopen());
    frmMain->frmOptions()->CheckBox2->setFocus();
    QTest::keyClick(frmMain->frmOptions()->CheckBox2, Qt::Key_Space);
    // With no system-wide entry, switching off simply removes the user's file.
    EXPECT_EQ(userEntry(), std::nullopt);
    EXPECT_FALSE(reopen());

    // A system-wide entry starts the program until the user's hidden one stands in for it.
    ASSERT_TRUE(QDir(system.path()).mkdir(QStringLiteral("autostart")));
    system.write(QStringLiteral("autostart/org.quillday.quillday97.desktop"), entry(false));
    EXPECT_TRUE(reopen());
    // As a screen reader toggles it, without a click.
    QAccessible::queryAccessibleInterface(frmMain->frmOptions()->CheckBox2)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    // Removing the user's file would not be enough here, because the system-wide entry would still
    // start the program. Switching off therefore writes a user entry marked hidden.
    EXPECT_EQ(userEntry(), entry(true));
    EXPECT_FALSE(reopen());
    // Empties the user's autostart folder, since rmdir below succeeds only on an empty one.
    QFile::remove(user);

    // A file where the folder should be: the error box, and the box shows the state as it stands.
    ASSERT_TRUE(QDir(testConfigFolder()).rmdir(QStringLiteral("autostart")));
    QFile plain(testConfigFolder() + QStringLiteral("/autostart"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder");
    plain.close();
    const auto removePlain = qScopeGuard([&plain] { plain.remove(); });
    // The box is checked because the system-wide entry is still there. Clearing it needs a hidden
    // user entry, which cannot be written beneath a plain file, so the click ends in an error and
    // the box goes back to checked.
    EXPECT_TRUE(reopen());
    QTest::mouseClick(frmMain->frmOptions()->CheckBox2, Qt::LeftButton);
    EXPECT_EQ(fake.errors, QStringList{QStringLiteral("Cannot create file %1.").arg(user)});
    EXPECT_TRUE(frmMain->frmOptions()->CheckBox2->isChecked());
    EXPECT_TRUE(frmMain->frmOptions()->isVisible());
    EXPECT_FALSE(QFile::exists(testProfilePath()));
}
}
