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
#include <QFontDatabase>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <ostream>

namespace {
const QByteArray verses = "[0101]\r\nA new year\r\n[end]\r\n"
                          "[1225]\r\nUnto us a child is born\r\n[end]\r\n";

QString notANumber(const char* text)
{
    return QStringLiteral("'%1' is not a valid integer value.").arg(QLatin1String(text));
}

class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        removeProfile();
        SetClock([] { return TDateTime{2024, 1, 1, 9, 30, 0}; });
        frmMain = new TfrmMain;
        frmEdit = new TfrmEdit;
        frmOptions = new TfrmOptions;
        SetMainWindow(frmMain);
        SetCalendarWindow(nullptr);
    }

    void TearDown() override
    {
        SetMainWindow(nullptr);
        SetCalendarWindow(nullptr);
        delete frmOptions;
        delete frmEdit;
        delete frmMain;
        frmOptions = nullptr;
        frmEdit = nullptr;
        frmMain = nullptr;
        SetClock({});
        SetProfileFolder(testConfigFolder().toStdString());
        removeProfile();
    }

    static void open()
    {
        frmOptions->show();
        frmOptions->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmOptions));
    }

    static void closeWithOk() { QTest::mouseClick(frmOptions->Button1, Qt::LeftButton); }

    // The user picks an entry from the drop-down list with the keyboard.
    static void pick(QComboBox* box, const QString& entry)
    {
        box->showPopup();
        QAbstractItemView* list = box->view();
        list->setCurrentIndex(box->model()->index(box->findText(entry), 0));
        QTest::keyClick(list, Qt::Key_Return);
    }

    // The user replaces the box's text by typing, letter by letter.
    static void type(QComboBox* box, const QString& text)
    {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }

    // The error boxes wait until the keystroke has been handled.
    static void settle() { QCoreApplication::processEvents(); }

    static QVariant profileValue(const QString& key)
    {
        QSettings profile(testProfilePath(), QSettings::IniFormat);
        return profile.value(key);
    }

    FakeDialogs fake;
};

TEST(ColorBoxText, DropsThePrefixAndKeepsTwelveCharacters)
{
    struct Case {
        TColor color;
        const char* shown;
    };
    constexpr Case cases[] = {
        {0x00FFFFFF, "White"},   {0x000000FF, "Red"},         {0x00123456, "0123456"},
        {0x00ABCDEF, "0ABCDEF"}, {0x1FFFFFFF, "None"},        {TColor(0x8000000F), "BtnFace"},
        {TColor(0x80000013), "InactiveCapt"}, {TColor(0x80000019), "0000019"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorBoxText(c.color), QLatin1String(c.shown)) << c.shown;
}

TEST_F(OptionsDialog, IsLaidOutAsDesigned)
{
    struct Control {
        const char* name;
        QRect bounds;
        const char* caption;
    };
    const Control controls[] = {
        {"Panel1", designRect(8, 8, 105, 33), "Sample"},
        {"Panel2", designRect(120, 8, 105, 33), "Sample"},
        {"Button2", designRect(8, 48, 105, 25), "Main Font"},
        {"Button4", designRect(120, 48, 105, 25), "Editor Font"},
        {"Panel3", designRect(8, 88, 105, 21), "Color"},
        {"Panel4", designRect(120, 88, 105, 21), "Color"},
        {"ComboBox1", designRect(8, 112, 105, 24), nullptr},
        {"ComboBox2", designRect(120, 112, 105, 24), nullptr},
        {"Bevel3", designRect(240, 8, 9, 137), nullptr},
        {"CheckBox1", designRect(266, 48, 151, 17), "Save Settings On Exit"},
        {"Button3", designRect(260, 112, 153, 25), "Save Settings Now"},
        {"Bevel2", designRect(8, 144, 409, 9), nullptr},
        {"Button1", designRect(175, 168, 75, 25), "OK"},
    };
    EXPECT_EQ(frmOptions->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(frmOptions->minimumSize(), QSize(designPx(425), designPx(207)));
    EXPECT_EQ(frmOptions->maximumSize(), frmOptions->minimumSize());
    EXPECT_FALSE(frmOptions->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    for (const Control& c : controls) {
        auto* widget = frmOptions->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.bounds) << c.name;
        if (!c.caption)
            continue;
        const QVariant caption = widget->property("text");
        EXPECT_EQ(caption.toString(), QLatin1String(c.caption)) << c.name;
    }
}

TEST_F(OptionsDialog, ColorBoxesListTheSixteenStandardColoursUnsorted)
{
    const QStringList expected{"Black", "Maroon", "Green",  "Olive", "Navy", "Purple",  "Teal", "Gray",
                               "Silver", "Red",   "Lime",   "Yellow", "Blue", "Fuchsia", "Aqua", "White"};
    for (QComboBox* box : {frmOptions->ComboBox1, frmOptions->ComboBox2}) {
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
        const QPoint centre = frmOptions->frameGeometry().center();
        EXPECT_LE((centre - frmOptions->screen()->geometry().center()).manhattanLength(), 2) << showing;
        frmOptions->move(3, 4);
        closeWithOk();
    }
}

TEST_F(OptionsDialog, OpensWithTheDefaultSettings)
{
    open();
    EXPECT_EQ(frmOptions->ComboBox1->currentText(), QStringLiteral("White"));
    EXPECT_EQ(frmOptions->ComboBox2->currentText(), QStringLiteral("White"));
    EXPECT_FALSE(frmOptions->CheckBox1->isChecked());
    EXPECT_EQ(frmOptions->Panel1->color(), 0x00FFFFFF);
    EXPECT_EQ(frmOptions->Panel2->color(), 0x00FFFFFF);
    EXPECT_EQ(frmOptions->Panel1->font(), frmMain->Memo1->font());
    EXPECT_EQ(frmOptions->Panel1->fontColor(), frmMain->Memo1->fontColor());
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(OptionsDialog, EditorSampleShowsTheDesignedFontBeforeTheEditorWasShown)
{
    AppSettings.Editor.Font = "Nimbus Sans";
    AppSettings.Editor.FontColor = 0x000000FF;
    AppSettings.Editor.Color = 0x00008000;
    open();
    EXPECT_EQ(frmOptions->Panel2->font().family(), drawnFace(QStringLiteral("Courier New")));
    EXPECT_EQ(frmOptions->Panel2->fontColor(), 0);
    EXPECT_EQ(frmOptions->Panel2->color(), 0x00008000);
    EXPECT_EQ(frmOptions->ComboBox2->currentText(), QStringLiteral("Green"));
}

// The editor is made when the user opens it; until then the dialog shows and keeps what the
// editor's text would show, and the settings take what is chosen.
TEST_F(OptionsDialog, OpensAndSetsTheEditorsStyleWithoutMakingTheEditor)
{
    delete frmEdit;
    frmEdit = nullptr;
    AppSettings.Editor.Font = "Nimbus Sans";
    open();
    EXPECT_EQ(frmOptions->Panel2->font().family(), drawnFace(QStringLiteral("Courier New")));
    pick(frmOptions->ComboBox2, QStringLiteral("Red"));
    fake.fontAnswers.push_back(FontChoice{QFont(QStringLiteral("DejaVu Serif"), 14), 0});
    QTest::mouseClick(frmOptions->Button4, Qt::LeftButton);
    ASSERT_FALSE(fake.fontsGiven.isEmpty());
    EXPECT_EQ(fake.fontsGiven.last().font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(frmEdit, nullptr);
    EXPECT_EQ(AppSettings.Editor.Color, 255);
    EXPECT_EQ(AppSettings.Editor.Font, "DejaVu Serif");
    closeWithOk();
    open();
    EXPECT_EQ(frmOptions->Panel2->color(), 255);
    EXPECT_EQ(frmOptions->Panel2->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(frmOptions->Button4->accessibleDescription().startsWith(QStringLiteral("DejaVu Serif, 14 pt")));
    EXPECT_EQ(frmEdit, nullptr);
}

// The two columns: the main display's and the editor's.
struct Column {
    const char* name;
    std::function<QComboBox*()> box;
    std::function<TextArea*()> display;
    std::function<TPanel*()> sample;
    TextStyle TAppSettings::*style;
    const char* colorKey;
};
const std::array<Column, 2> columns{{
    {"main display", [] { return frmOptions->ComboBox1; }, [] { return frmMain->Memo1; },
     [] { return frmOptions->Panel1; }, &TAppSettings::Main, "Properties/MainColor"},
    {"editor", [] { return frmOptions->ComboBox2; }, [] { return frmEdit->RichEdit1; },
     [] { return frmOptions->Panel2; }, &TAppSettings::Editor, "Editor/EditorColor"},
}};

TEST_F(OptionsDialog, PickingRedColoursDisplayAndSampleAndSaveWritesIt)
{
    for (const Column& c : columns) {
        open();
        pick(c.box(), QStringLiteral("Red"));
        EXPECT_EQ(c.box()->currentText(), QStringLiteral("Red")) << c.name;
        EXPECT_EQ(c.display()->color(), 255) << c.name;
        EXPECT_EQ(c.sample()->color(), 255) << c.name;
        EXPECT_EQ((AppSettings.*c.style).Color, 255) << c.name;
        QTest::mouseClick(frmOptions->Button3, Qt::LeftButton);
        EXPECT_EQ(profileValue(QLatin1String(c.colorKey)).toInt(), 255) << c.name;
        closeWithOk();
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(OptionsDialog, PickingAfterAnEditPutsTheEntryInTheBox)
{
    open();
    type(frmOptions->ComboBox1, QStringLiteral("xy"));
    settle();
    fake.errors.clear();
    pick(frmOptions->ComboBox1, QStringLiteral("White"));
    pick(frmOptions->ComboBox1, QStringLiteral("White"));
    settle();
    EXPECT_EQ(frmOptions->ComboBox1->currentText(), QStringLiteral("White"));
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(OptionsDialog, TypingRedShowsAnErrorForEachPrefixAndThenTakesRed)
{
    open();
    QComboBox* box = frmOptions->ComboBox1;
    type(box, QStringLiteral("r"));
    EXPECT_EQ(frmMain->Memo1->color(), 0x00FFFFFF);
    QTest::keyClicks(box->lineEdit(), QStringLiteral("ed"));
    EXPECT_TRUE(fake.errors.isEmpty()) << "the error box waits for the keystroke to end";
    settle();
    EXPECT_EQ(fake.errors, QStringList({notANumber("clr"), notANumber("clre")}));
    EXPECT_EQ(frmMain->Memo1->color(), 255);
    EXPECT_EQ(frmOptions->Panel1->color(), 255);
    EXPECT_EQ(AppSettings.Main.Color, 255);
    EXPECT_EQ(box->currentText(), QStringLiteral("red"));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 3);
}

// Records what the user had typed by the time each error box appears.
class TypingWitness : public FakeDialogs {
public:
    void showError(const QString& caption, const QString& text) override
    {
        FakeDialogs::showError(caption, text);
        textsAtError << frmOptions->ComboBox1->currentText();
    }
    QStringList textsAtError;
};

TEST_F(OptionsDialog, KeysTypedAheadReachTheBoxBeforeTheErrorBoxOpens)
{
    TypingWitness witness;
    open();
    QLineEdit* edit = frmOptions->ComboBox1->lineEdit();
    type(frmOptions->ComboBox1, QStringLiteral("r"));
    const QString e = QStringLiteral("e");
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, e));
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, e));
    settle();
    EXPECT_EQ(witness.errors, QStringList({notANumber("clr"), notANumber("clre")}));
    EXPECT_EQ(witness.textsAtError, QStringList({"re", "re"}));
    EXPECT_EQ(edit->cursorPosition(), 2);
}

// Types on while each error box is up, as a quick typist does: those keys reach the error box.
class TypingOnDuringTheBox : public FakeDialogs {
public:
    void showError(const QString& caption, const QString& text) override
    {
        FakeDialogs::showError(caption, text);
        if (typeAhead.isEmpty())
            return;
        const QString letter = typeAhead.left(1);
        typeAhead.remove(0, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    QString typeAhead;
};

TEST_F(OptionsDialog, KeysTypedWhileTheErrorBoxIsUpAreNotLost)
{
    TypingOnDuringTheBox typist;
    typist.typeAhead = QStringLiteral("ed");
    open();
    type(frmOptions->ComboBox1, QStringLiteral("r"));
    for (int round = 0; round < 3; ++round)
        settle();
    EXPECT_EQ(typist.errors, QStringList({notANumber("clr"), notANumber("clre")}));
    EXPECT_EQ(frmOptions->ComboBox1->currentText(), QStringLiteral("red"));
    EXPECT_EQ(AppSettings.Main.Color, 255);
}

TEST_F(OptionsDialog, AnEditedHexTextIsAnErrorAndChangesNothing)
{
    AppSettings.Main.Color = 0x00123456;
    open();
    QComboBox* box = frmOptions->ComboBox1;
    EXPECT_EQ(box->currentText(), QStringLiteral("0123456"));
    box->lineEdit()->end(false);
    QTest::keyClick(box->lineEdit(), Qt::Key_7);
    settle();
    EXPECT_EQ(fake.errors, QStringList{notANumber("cl01234567")});
    EXPECT_EQ(box->currentText(), QStringLiteral("01234567"));
    EXPECT_EQ(AppSettings.Main.Color, 0x00123456);
    EXPECT_EQ(frmOptions->Panel1->color(), 0x00123456);
}

TEST_F(OptionsDialog, ClearingTheBoxChangesNothing)
{
    for (const Column& c : columns) {
        open();
        pick(c.box(), QStringLiteral("Red"));
        c.box()->lineEdit()->selectAll();
        QTest::keyClick(c.box()->lineEdit(), Qt::Key_Delete);
        settle();
        EXPECT_EQ(c.box()->currentText(), QString()) << c.name;
        EXPECT_EQ(c.display()->color(), 255) << c.name;
        EXPECT_EQ(c.sample()->color(), 255) << c.name;
        EXPECT_EQ((AppSettings.*c.style).Color, 255) << c.name;
        closeWithOk();
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(OptionsDialog, NoneIsStoredAsItsValueAndShownNextTime)
{
    open();
    type(frmOptions->ComboBox2, QStringLiteral("None"));
    settle();
    EXPECT_EQ(fake.errors, QStringList({notANumber("clN"), notANumber("clNo"), notANumber("clNon")}));
    EXPECT_EQ(AppSettings.Editor.Color, 536870911);
    closeWithOk();
    open();
    EXPECT_EQ(frmOptions->ComboBox2->currentText(), QStringLiteral("None"));
}

TEST_F(OptionsDialog, BtnFaceFollowsThePaletteWhileTheSettingKeepsItsRgb)
{
    open();
    type(frmOptions->ComboBox1, QStringLiteral("BtnFace"));
    settle();
    EXPECT_EQ(fake.errors.size(), 6);
    const TColor btnFace = TextToColor("clBtnFace");
    const TColor stored = systemColorRgb(15);
    EXPECT_EQ(frmMain->Memo1->color(), btnFace);
    EXPECT_EQ(frmOptions->Panel1->color(), btnFace);
    EXPECT_EQ(AppSettings.Main.Color, stored);

    // The sample paints the palette's button face of the moment.
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(changed);
    const QImage painted = frmOptions->Panel1->grab().toImage();
    QApplication::setPalette(original);
    EXPECT_EQ(painted.pixelColor(3, 3), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(AppSettings.Main.Color, stored);

    closeWithOk();
    open();
    const QString shown = frmOptions->ComboBox1->currentText();
    EXPECT_EQ(shown, colorBoxText(stored));
    const bool standardName = frmOptions->ComboBox1->findText(shown) >= 0;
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
    {"main display", [] { return frmOptions->Button2; }, [] { return frmMain->Memo1; },
     [] { return frmOptions->Panel1; }, &TAppSettings::Main},
    {"editor", [] { return frmOptions->Button4; }, [] { return frmEdit->RichEdit1; },
     [] { return frmOptions->Panel2; }, &TAppSettings::Editor},
}};

TEST_F(OptionsDialog, ACancelledFontChooserStoresTheDisplaysCurrentFont)
{
    const TColor windowText = TextToColor("clWindowText");
    for (const FontColumn& c : fontColumns) {
        c.display()->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 13));
        c.display()->setFontColor(windowText);
        (AppSettings.*c.style).Font = "Something Else";
        (AppSettings.*c.style).FontSize = 99;
        open();
        QTest::mouseClick(c.button(), Qt::LeftButton);
        ASSERT_FALSE(fake.fontsGiven.isEmpty());
        EXPECT_EQ(fake.fontsGiven.last().font, c.display()->font()) << c.name;
        EXPECT_EQ(fake.fontsGiven.last().color, windowText) << c.name;
        EXPECT_EQ((AppSettings.*c.style).Font, "DejaVu Sans Mono") << c.name;
        EXPECT_EQ((AppSettings.*c.style).FontSize, 13) << c.name;
        EXPECT_EQ((AppSettings.*c.style).FontColor, systemColorRgb(8)) << c.name;
        EXPECT_EQ(c.display()->font().family(), QStringLiteral("DejaVu Sans Mono")) << c.name;
        EXPECT_EQ(c.display()->font().pointSize(), 13) << c.name;
        closeWithOk();
    }
}

TEST_F(OptionsDialog, AChosenStyleShowsInTheSampleOnly)
{
    for (const FontColumn& c : fontColumns) {
        QFont bold(QStringLiteral("DejaVu Serif"), 14);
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
        EXPECT_EQ((AppSettings.*c.style).Font, "DejaVu Serif") << c.name;
        EXPECT_EQ((AppSettings.*c.style).FontSize, 14) << c.name;
        EXPECT_EQ((AppSettings.*c.style).FontColor, 255) << c.name;
        closeWithOk();
    }
}

TEST_F(OptionsDialog, AFaceNameIsCutToThirtyOneCharacters)
{
    const QString longFace = QStringLiteral("An Unusually Long Font Face Name Indeed");
    fake.fontAnswers.push_back(FontChoice{QFont(longFace, 11), 0});
    open();
    QTest::mouseClick(frmOptions->Button2, Qt::LeftButton);
    EXPECT_EQ(AppSettings.Main.Font, longFace.left(31).toStdString());
    EXPECT_EQ(frmMain->Memo1->font().family(), longFace.left(31));
}

TEST_F(OptionsDialog, SaveNowWritesSaveOnExitAsItStoodAndClosingAppliesTheCheckBox)
{
    AppSettings.SaveOnExit = true;
    open();
    EXPECT_TRUE(frmOptions->CheckBox1->isChecked());
    QTest::mouseClick(frmOptions->CheckBox1, Qt::LeftButton);
    QTest::mouseClick(frmOptions->Button3, Qt::LeftButton);
    EXPECT_EQ(profileValue(QStringLiteral("Properties/SaveOnExit")).toInt(), 1);
    EXPECT_TRUE(AppSettings.SaveOnExit);
    closeWithOk();
    EXPECT_FALSE(AppSettings.SaveOnExit);
    EXPECT_EQ(profileValue(QStringLiteral("Properties/SaveOnExit")).toInt(), 1);
}

TEST_F(OptionsDialog, EnterPressesOnlyTheFocusedButton)
{
    open();
    const std::pair<const char*, QWidget*> places[] = {
        {"colour box", frmOptions->ComboBox1->lineEdit()},
        {"check box", frmOptions->CheckBox1},
    };
    for (const auto& [name, place] : places) {
        place->setFocus();
        QTest::keyClick(place, Qt::Key_Return);
        EXPECT_TRUE(frmOptions->isVisible()) << name;
        EXPECT_FALSE(QFile::exists(testProfilePath())) << name;
    }
    frmOptions->Button3->setFocus();
    QTest::keyClick(frmOptions->Button3, Qt::Key_Return);
    EXPECT_TRUE(QFile::exists(testProfilePath()));
    EXPECT_TRUE(frmOptions->isVisible());
}

TEST_F(OptionsDialog, EveryWayOfClosingBringsTodaysVerseBack)
{
    ScratchFolder folder;
    folder.write(QStringLiteral("Verse.txt"), verses);
    AppSettings.VerseName = "Verse.txt";
    const std::pair<const char*, std::function<void()>> closings[] = {
        {"OK", closeWithOk},
        {"close button", [] { frmOptions->close(); }},
        {"Esc", [] { QTest::keyClick(frmOptions, Qt::Key_Escape); }},
    };
    for (const auto& [name, closeDialog] : closings) {
        VerseKey = "[1225]";
        LoadVerse();
        ASSERT_EQ(frmMain->Memo1->lines(), QStringList{"Unto us a child is born"});
        open();
        closeDialog();
        EXPECT_FALSE(frmOptions->isVisible()) << name;
        EXPECT_EQ(VerseKey, "[0101]") << name;
        EXPECT_EQ(frmMain->Memo1->lines(), QStringList{"A new year"}) << name;
    }
}

TEST_F(OptionsDialog, AFailingSaveShowsTheWriteErrorAndStaysOpen)
{
    ScratchFolder folder;
    folder.write(QStringLiteral("plain"), "not a folder");
    SetProfileFolder(folder.file(QStringLiteral("plain/config")).toStdString());
    open();
    QTest::mouseClick(frmOptions->Button3, Qt::LeftButton);
    EXPECT_EQ(fake.errors, QStringList{"Unable to write to Quillday97.ini."});
    EXPECT_TRUE(frmOptions->isVisible());
}

// The log-on box shows what the autostart folders hold at each opening and changes them at once,
// and nothing else: the profile stays unwritten.
TEST_F(OptionsDialog, StartAtLogOnFollowsTheAutostartFolders)
{
    ScratchFolder system;
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system.path()));
    const auto restore = qScopeGuard([] { qunsetenv("XDG_CONFIG_DIRS"); });
    const QString name = QStringLiteral("/autostart/org.quillday.quillday97.desktop");
    const QString user = testConfigFolder() + name;
    QFile launcher(QStringLiteral(":/org.quillday.quillday97.desktop"));
    ASSERT_TRUE(launcher.open(QIODevice::ReadOnly));
    const QByteArray bytes = launcher.readAll();
    const auto entry = [&bytes](bool hidden) {
        const std::string program = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
        return QByteArray::fromStdString(LogOnEntry(bytes.toStdString(), program, hidden));
    };
    const auto userEntry = [&user]() -> std::optional<QByteArray> {
        QFile file(user);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    };
    const auto reopen = [] {
        frmOptions->hide();
        open();
        return frmOptions->CheckBox2->isChecked();
    };

    open();
    EXPECT_FALSE(frmOptions->CheckBox2->isChecked());
    QTest::mouseClick(frmOptions->CheckBox2, Qt::LeftButton);
    EXPECT_EQ(userEntry(), entry(false));
    EXPECT_TRUE(reopen());
    frmOptions->CheckBox2->setFocus();
    QTest::keyClick(frmOptions->CheckBox2, Qt::Key_Space);
    EXPECT_EQ(userEntry(), std::nullopt);
    EXPECT_FALSE(reopen());

    // A system-wide entry starts the program until the user's hidden one stands in for it.
    ASSERT_TRUE(QDir(system.path()).mkdir(QStringLiteral("autostart")));
    system.write(QStringLiteral("autostart/org.quillday.quillday97.desktop"), entry(false));
    EXPECT_TRUE(reopen());
    // As a screen reader toggles it, without a click.
    QAccessible::queryAccessibleInterface(frmOptions->CheckBox2)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(userEntry(), entry(true));
    EXPECT_FALSE(reopen());
    QFile::remove(user);

    // A file where the folder should be: the error box, and the box shows the state as it stands.
    ASSERT_TRUE(QDir(testConfigFolder()).rmdir(QStringLiteral("autostart")));
    QFile plain(testConfigFolder() + QStringLiteral("/autostart"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder");
    plain.close();
    const auto removePlain = qScopeGuard([&plain] { plain.remove(); });
    EXPECT_TRUE(reopen());
    QTest::mouseClick(frmOptions->CheckBox2, Qt::LeftButton);
    EXPECT_EQ(fake.errors, QStringList{QStringLiteral("Cannot create file %1.").arg(user)});
    EXPECT_TRUE(frmOptions->CheckBox2->isChecked());
    EXPECT_TRUE(frmOptions->isVisible());
    EXPECT_FALSE(QFile::exists(testProfilePath()));
}

TEST(FontChooser, OffersTheSixteenColoursAndTheFontDialogsEffects)
{
    FontChooser chooser(nullptr, {QFont(QStringLiteral("DejaVu Sans"), 12), 0x000000FF});
    ASSERT_EQ(chooser.colorBox()->count(), 16);
    EXPECT_EQ(chooser.colorBox()->currentText(), QStringLiteral("Red"));
    EXPECT_FALSE(chooser.fontDialog()->isWindow());
    EXPECT_TRUE(chooser.fontDialog()->testOption(QFontDialog::NoButtons));
    QStringList effects;
    for (const QCheckBox* box : chooser.fontDialog()->findChildren<QCheckBox*>())
        effects << box->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(effects.contains(QStringLiteral("Underline"))) << effects.join(',').toStdString();
    EXPECT_TRUE(effects.contains(QStringLiteral("Strikeout"))) << effects.join(',').toStdString();
}

TEST(FontChooser, KeepsAColourOutsideTheSixteen)
{
    const TColor custom = 0x00123456;
    FontChooser chooser(nullptr, {QFont(QStringLiteral("DejaVu Sans"), 12), custom});
    EXPECT_EQ(chooser.colorBox()->count(), 17);
    chooser.accept();
    EXPECT_EQ(chooser.outcome().color, custom);
}

TEST(FontChooser, ReturnsThePickAfterOkAndTheGivenFontAfterCancel)
{
    const FontChoice given{QFont(QStringLiteral("DejaVu Sans"), 12), 0};
    QFont picked(QStringLiteral("DejaVu Serif"), 16);
    picked.setStrikeOut(true);
    for (const bool ok : {true, false}) {
        FontChooser chooser(nullptr, given);
        chooser.fontDialog()->setCurrentFont(picked);
        chooser.colorBox()->setCurrentIndex(chooser.colorBox()->findText(QStringLiteral("Blue")));
        ok ? chooser.accept() : chooser.reject();
        const FontChoice outcome = chooser.outcome();
        if (ok) {
            EXPECT_EQ(outcome.font.family(), QStringLiteral("DejaVu Serif"));
            EXPECT_EQ(outcome.font.pointSize(), 16);
            EXPECT_TRUE(outcome.font.strikeOut());
            EXPECT_EQ(outcome.color, 0x00FF0000);
        } else {
            EXPECT_EQ(outcome.font, given.font);
            EXPECT_EQ(outcome.color, given.color);
        }
    }
}

TEST(FontChooser, StartsAMissingFaceAtItsStandInAndGivesPlainFamilyNames)
{
    const FontChoice given{QFont(QStringLiteral("No Such Face Anywhere"), 10), 0};
    FontChooser chooser(nullptr, given);
    chooser.accept();
    const QString face = chooser.outcome().font.family();
    EXPECT_TRUE(QFontDatabase::hasFamily(face)) << face.toStdString();
    EXPECT_FALSE(face.contains(QLatin1Char('['))) << face.toStdString();
    chooser.reject();
    EXPECT_EQ(chooser.outcome().font.family(), QStringLiteral("No Such Face Anywhere"));
}

// A part of the chooser by what a screen reader calls it.
template <typename Part>
Part* chooserPart(const FontChooser& chooser, const QString& name)
{
    for (Part* part : chooser.findChildren<Part*>())
        if (part->isVisible() && QAccessible::queryAccessibleInterface(part)->text(QAccessible::Name) == name)
            return part;
    ADD_FAILURE() << "no part " << name.toStdString();
    return nullptr;
}

TEST(FontChooser, EscEnterCancelAndOkEachCloseTheWholeChooser)
{
    const FontChoice given{QFont(QStringLiteral("DejaVu Sans"), 12), 0};
    const auto key = [](Qt::Key k) {
        return [k](FontChooser&) { QTest::keyClick(QApplication::focusWidget(), k); };
    };
    const auto inList = [](const char* list, Qt::Key k) {
        return [list, k](FontChooser& chooser) {
            QWidget* part = chooserPart<QAbstractItemView>(chooser, QLatin1String(list));
            part->setFocus();
            QTest::keyClick(part, k);
        };
    };
    const auto click = [](const char* button) {
        return [button](FontChooser& chooser) { QTest::mouseClick(chooserPart<QPushButton>(chooser, QLatin1String(button)), Qt::LeftButton); };
    };
    struct Case {
        const char* what;
        std::function<void(FontChooser&)> close;   // after a size of 20 is typed
        int result;
        int size;   // of the font handed back
    };
    const Case cases[] = {
        {"Esc in the size field", key(Qt::Key_Escape), QDialog::Rejected, 12},
        {"Enter in the size field", key(Qt::Key_Return), QDialog::Accepted, 20},
        {"keypad Enter in the size field", key(Qt::Key_Enter), QDialog::Accepted, 20},
        {"Esc in the style list", inList("Font style", Qt::Key_Escape), QDialog::Rejected, 12},
        {"Enter in the font list", inList("Font", Qt::Key_Return), QDialog::Accepted, 20},
        {"Cancel", click("Cancel"), QDialog::Rejected, 12},
        {"OK", click("OK"), QDialog::Accepted, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontChooser chooser(nullptr, given);
        QTimer::singleShot(0, &chooser, [&chooser, &c] {
            if (!QTest::qWaitForWindowActive(&chooser)) {
                ADD_FAILURE() << "the chooser never became active";
                chooser.done(-1);
                return;
            }
            auto* size = chooserPart<QLineEdit>(chooser, QStringLiteral("Size"));
            size->setFocus();
            size->selectAll();
            QTest::keyClicks(size, QStringLiteral("20"));
            c.close(chooser);
            if (chooser.isVisible()) {
                ADD_FAILURE() << "the chooser stayed open";
                chooser.done(-1);
            }
        });
        EXPECT_EQ(chooser.exec(), c.result);
        EXPECT_FALSE(chooser.fontDialog()->isHidden()) << "the lists were hidden inside the chooser";
        EXPECT_EQ(chooser.outcome().font.pointSize(), c.size);
    }
}
}
