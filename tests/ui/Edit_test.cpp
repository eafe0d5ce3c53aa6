/*
 * Drives the text editor window as a user would and checks the text, the caption, the questions
 * asked and the files left on disk. The fixture builds an editor on its own settings, with faked
 * dialogs and a scratch folder as the current folder. Showing the window loads the verse file and
 * writes a .tmp snapshot of it; a save writes the text and then turns the snapshot into a .bak if
 * there is none yet. Most tests follow that cycle of show, edit, save and close, and vary what
 * goes wrong in between. Answers have to be queued in the fake before the action that asks.
 */
#include "core/Settings.h"
#include "support/Support.h"
#include "tests/common/Accounts.h"
#include "tests/common/FileState.h"
#include "tests/common/SameBytes.h"
#include "tests/common/SmallDisk.h"
#include "tests/common/Sysctl.h"
#include "tests/common/Stuck.h"
#include "ui/Edit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_view_literals;

namespace {
QByteArray bytesOf(std::string_view text)
{
    // The length is passed along because some texts contain a NUL byte, at which a plain C string
    // would end.
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The editor as the user meets it: a fresh window, the dialogs answered by the test, and a
// current folder of its own holding Verse.txt.
struct Editor : ::testing::Test {
    void SetUp() override
    {
        AppSettings.VerseName = "Verse.txt";
        // The clipboard belongs to the whole process, so text copied by an earlier test would
        // otherwise enable Paste here.
        QGuiApplication::clipboard()->clear();
    }

    // Looks the item up by its object name, not its caption. An unknown name gives a null pointer,
    // which trigger() would then use.
    QAction* item(const char* name) const { return editor.findChild<QAction*>(QString::fromLatin1(name)); }
    void trigger(const char* name) const { item(name)->trigger(); }
    QString text() const { return editor.RichEdit1->toPlainText(); }
    bool modified() const { return editor.RichEdit1->document()->isModified(); }
    void type(const QString& keys) const
    {
        // The characters arrive as key events at the caret, so they count as the user's own edits:
        // they set the modified flag and can be undone, and typing goes on where the last
        // character ended.
        for (QChar c : keys)
            QTest::sendKeyEvent(QTest::Click, editor.RichEdit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTextCursor cursor() const { return editor.RichEdit1->textCursor(); }

    // The anchor stays at from and the caret ends at to, so select(5, 2) is a backward selection
    // with its caret at 2, and equal positions only move the caret.
    void select(int from, int to) const
    {
        QTextCursor c = cursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor.RichEdit1->setTextCursor(c);
    }

    // Keys reach the shortcuts only in the active window.
    void activate()
    {
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.RichEdit1->setFocus();
    }

    // Without a second argument the key is pressed with Ctrl. Call activate() first when the key
    // is meant to reach a shortcut.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const
    {
        QTest::keyClick(editor.RichEdit1, k, modifiers);
    }

    // Absent: nullptr.
    void expectFile(const QString& name, const char* contents) const
    {
        if (!contents) {
            EXPECT_FALSE(folder.exists(name)) << qPrintable(name);
            return;
        }
        ASSERT_TRUE(folder.exists(name)) << qPrintable(name);
        EXPECT_EQ(folder.read(name), QByteArray(contents)) << qPrintable(name);
    }

    // mkpath() also succeeds when the folder is already there. A failed assertion leaves this
    // helper only, not the test that called it.
    void makeFolder(const QString& name) const { ASSERT_TRUE(QDir(folder.path()).mkpath(name)); }

    void replaceByFolder(const QString& name) const
    {
        // A folder standing under the file's name makes the save fail for root too, which taking
        // away write permission would not.
        ASSERT_TRUE(QFile::remove(folder.file(name)));
        makeFolder(name);
    }

    // Built in this order and destroyed in reverse. The editor comes last because it is given
    // AppSettings, and so it goes first, while the settings, the fake and the folder are still
    // there.
    ScratchFolder folder;
    FakeDialogs fake;
    TAppSettings AppSettings;
    TfrmEdit editor{AppSettings};
};

struct SnapshotStep {
    const char* action;
    // A plain function pointer, so the lambdas in the table capture nothing and reach the editor
    // through their argument.
    void (*act)(Editor&);
    const char* verse;   // contents of Verse.txt, Verse.tmp and Verse.bak afterwards; nullptr: absent
    const char* tmp;
    const char* bak;
};

TEST_F(Editor, SnapshotAndBackupFollowShowingsAndSaves)
{
    folder.write("Verse.txt", "v1\r\n");
    // The steps build on each other and cannot be reordered. The first save turns the snapshot
    // into the backup; the second finds no snapshot and leaves it alone. The next showing writes a
    // new snapshot, but a backup exists by then, so v1 stays in it and the snapshot stays too.
    // Typing follows the caret: B lands after A because a save does not move it, C lands in front
    // because a showing puts it at the start.
    static const std::array<SnapshotStep, 6> steps{{
        {"shows the editor", [](Editor& t) { t.editor.show(); }, "v1\r\n", "v1\r\n", nullptr},
        {"edits, Save",
         [](Editor& t) {
             t.type("A");
             t.trigger("Save1");
         },
         "Av1\r\n", nullptr, "v1\r\n"},
        {"edits, Save again",
         [](Editor& t) {
             t.type("B");
             t.trigger("Save1");
         },
         "ABv1\r\n", nullptr, "v1\r\n"},
        {"closes, shows again",
         [](Editor& t) {
             t.editor.close();
             t.editor.show();
         },
         "ABv1\r\n", "ABv1\r\n", "v1\r\n"},
        {"edits, Save",
         [](Editor& t) {
             t.type("C");
             t.trigger("Save1");
         },
         "CABv1\r\n", "ABv1\r\n", "v1\r\n"},
        {"closes without saving, shows again",
         [](Editor& t) {
             t.type("D");
             // No lets the window close with D still unsaved. The showing that follows reads the
             // file again, so D is gone from the text and from the new snapshot.
             t.fake.confirmAnswers = {ConfirmAnswer::No};
             t.editor.close();
             t.editor.show();
         },
         "CABv1\r\n", "CABv1\r\n", "v1\r\n"},
    }};
    for (const SnapshotStep& step : steps) {
        SCOPED_TRACE(step.action);
        step.act(*this);
        expectFile("Verse.txt", step.verse);
        expectFile("Verse.tmp", step.tmp);
        expectFile("Verse.bak", step.bak);
    }
    EXPECT_EQ(text(), "CABv1\n");
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(Editor, ShowingLoadsTheVerseFileWithCaretAtStart)
{
    folder.write("Verse.txt", "first\r\nsecond\r\n");
    editor.show();
    // The editor's text has bare LF line ends, while the file and its snapshot have CR LF. The
    // tests below keep to that difference.
    EXPECT_EQ(text(), "first\nsecond\n");
    EXPECT_EQ(cursor().position(), 0);
    EXPECT_FALSE(cursor().hasSelection());
    EXPECT_FALSE(modified());
    EXPECT_EQ(editor.windowTitle(), "Text Editor - Verse.txt");
    EXPECT_EQ(editor.CurFile, "Verse.txt");
    expectFile("Verse.tmp", "first\r\nsecond\r\n");
}

TEST_F(Editor, ShowingResolvesTheDefaultNameInTheFolderOfTheLastOpen)
{
    folder.write("Verse.txt", "here\r\n");
    makeFolder("other");
    folder.write("other/Other.txt", "other\r\n");
    folder.write("other/Verse.txt", "there\r\n");
    editor.show();
    // The verse file's name is relative, and an Open moves the current folder to that of the
    // chosen file. The second showing therefore finds the Verse.txt in other, and its snapshot is
    // written there too.
    fake.fileAnswers = {folder.file("other/Other.txt")};
    trigger("Open1");
    editor.close();
    editor.show();
    EXPECT_EQ(text(), "there\n");
    expectFile("other/Verse.tmp", "there\r\n");
}

TEST_F(Editor, SettingsStyleTheAreaAtEachShowingEvenWhenTheLoadFails)
{
    // There is no Verse.txt in this test, so both showings fail to load. The styling still has to
    // happen, which means it may not depend on the load succeeding.
    AppSettings.Editor.Color = 0x00FFFF00;
    AppSettings.Editor.FontColor = 0x000000FF;
    AppSettings.Editor.FontSize = 14;
    editor.show();
    EXPECT_EQ(editor.RichEdit1->color(), 0x00FFFF00);
    EXPECT_EQ(editor.RichEdit1->fontColor(), 0x000000FF);
    EXPECT_EQ(editor.RichEdit1->font().pointSize(), 14);
    editor.close();
    AppSettings.Editor.FontSize = 9;
    editor.show();
    EXPECT_EQ(editor.RichEdit1->font().pointSize(), 9);
}

TEST_F(Editor, OpenLoadsTheChosenFileUnderItsBareName)
{
    folder.write("Verse.txt", "verse\r\n");
    makeFolder("other");
    folder.write("other/Poem.txt", "poem\r\n");
    editor.show();
    type("x");
    fake.confirmAnswers = {ConfirmAnswer::No};
    fake.fileAnswers = {folder.file("other/Poem.txt")};
    trigger("Open1");
    // The order is question, then dialog, then load. The dialog starts from the name the editor
    // holds, and the name held afterwards is the bare one, which works because the current folder
    // moves along with it.
    EXPECT_EQ(fake.confirmations, QStringList{"Save changes to Verse.txt?"});
    EXPECT_EQ(fake.initialFileNames, QStringList{"Verse.txt"});
    EXPECT_EQ(text(), "poem\n");
    EXPECT_FALSE(modified());
    EXPECT_EQ(cursor().position(), 0);
    EXPECT_EQ(editor.CurFile, "Poem.txt");
    EXPECT_EQ(editor.windowTitle(), "Text Editor - Poem.txt");
    // The canonical path is compared because the current folder is reported with symbolic links
    // resolved, and the temporary folder may be reached through one.
    EXPECT_EQ(QDir::currentPath(), QDir(folder.file("other")).canonicalPath());
    expectFile("other/Poem.tmp", "poem\r\n");
    // The old snapshot stays as it was when Verse.txt was loaded, without the x: answering No
    // drops the text but does not touch the files of the one left behind.
    expectFile("Verse.tmp", "verse\r\n");
}

TEST_F(Editor, OpenOfAMissingFileChangesNothing)
{
    folder.write("Verse.txt", "verse\r\n");
    editor.show();
    type("x");
    const QString missing = folder.file("Missing.txt");
    // No allows the text to be replaced, but nothing is let go until the new file has been read.
    // Text, caret, modified flag, name and caption must all survive the failure, and no snapshot
    // may appear for the missing file.
    fake.confirmAnswers = {ConfirmAnswer::No};
    fake.fileAnswers = {missing};
    trigger("Open1");
    EXPECT_EQ(fake.errors, QStringList{"Cannot open file " + missing + "."});
    EXPECT_EQ(text(), "xverse\n");
    EXPECT_EQ(cursor().position(), 1);
    EXPECT_TRUE(modified());
    EXPECT_EQ(editor.CurFile, "Verse.txt");
    EXPECT_EQ(editor.windowTitle(), "Text Editor - Verse.txt");
    expectFile("Verse.tmp", "verse\r\n");
    expectFile("Missing.tmp", nullptr);
}

// The open of a FIFO would wait for a writer for ever; /dev/zero would fill the memory.
TEST_F(Editor, OpenAndShowingOfWhatIsNotAFileReportItAndChangeNothing)
{
    // The relative name works because the scratch folder is the current folder.
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    const StuckGuard guard(10, "the editor reading a FIFO or /dev/zero");
    for (const QString& name : {folder.file(QStringLiteral("fifo")), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(name.toStdString());
        fake.errors.clear();
        folder.write("Verse.txt", "verse\r\n");
        AppSettings.VerseName = "Verse.txt";
        editor.show();
        type("x");
        fake.confirmAnswers = {ConfirmAnswer::No};
        fake.fileAnswers = {name};
        trigger("Open1");
        EXPECT_EQ(fake.errors, QStringList{"Cannot open file " + name + "."});
        EXPECT_EQ(text(), "xverse\n");
        EXPECT_TRUE(modified());
        EXPECT_EQ(editor.CurFile, "Verse.txt");
        fake.confirmAnswers = {ConfirmAnswer::No};
        editor.close();
        // The second half uses the same name as the verse file instead of choosing it in the
        // dialog. Setting the folder again makes it start from the same place whatever the Open
        // did.
        QDir::setCurrent(folder.path());

        fake.errors.clear();
        AppSettings.VerseName = name.toStdString();
        editor.show();
        EXPECT_EQ(fake.errors, QStringList{"Cannot open file " + name + "."});
        // The text closed with No is still in the hidden window, and a load that fails leaves it
        // there with its old name.
        EXPECT_EQ(text(), "xverse\n");
        EXPECT_EQ(editor.CurFile, "Verse.txt");
        fake.confirmAnswers = {ConfirmAnswer::No};
        editor.close();
        ASSERT_FALSE(editor.isVisible());
    }
    // Neither route may have replaced the FIFO with a regular file or written a snapshot beside
    // it.
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file(QStringLiteral("fifo")).toStdString()));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("fifo.tmp"))));
}

TEST_F(Editor, CancelledOpenSnapshotsTheTextAsItStands)
{
    folder.write("Verse.txt", "verse\r\n");
    editor.show();
    type("x");
    // A caption that fits nothing shows that a cancelled Open writes the caption anew instead of
    // just leaving it.
    editor.setWindowTitle("elsewhere");
    fake.confirmAnswers = {ConfirmAnswer::No};
    // No file answer is queued, which the fake takes as Cancel. The snapshot is written even so,
    // from the text as it stands: it now holds the x that Verse.txt lacks.
    trigger("Open1");
    EXPECT_EQ(text(), "xverse\n");
    EXPECT_TRUE(modified());
    EXPECT_EQ(editor.windowTitle(), "Text Editor - Verse.txt");
    expectFile("Verse.tmp", "xverse\r\n");
    expectFile("Verse.txt", "verse\r\n");
}

TEST_F(Editor, CancelledOpenKeepsACurFileWithItsFolder)
{
    folder.write("Verse.txt", "verse\r\n");
    makeFolder("other");
    editor.show();
    const QString saved = folder.file("other/Saved.txt");
    fake.fileAnswers = {saved};
    trigger("SaveAs1");
    // After Save As the editor holds a full path. Moving the current folder away shows that the
    // path is used whole: cut down to its bare name, the snapshot would land here as Saved.tmp.
    QDir::setCurrent(folder.path());
    trigger("Open1");
    EXPECT_EQ(fake.initialFileNames.last(), saved);
    EXPECT_EQ(editor.CurFile, saved);
    EXPECT_EQ(editor.windowTitle(), "Text Editor - " + saved);
    expectFile("other/Saved.tmp", "verse\r\n");
    expectFile("Saved.tmp", nullptr);
}

struct SaveAsCase {
    const char* typed;
    // The same as typed in each row: no .txt is added to a name without an extension, and a file
    // that exists is overwritten.
    const char* written;
};

TEST_F(Editor, SaveAsWritesTheNameAsTypedAndBacksUpTheSnapshot)
{
    static constexpr std::array<SaveAsCase, 3> cases{{
        {"New.txt", "New.txt"},
        {"NoExtension", "NoExtension"},
        {"Existing.txt", "Existing.txt"},
    }};
    for (const SaveAsCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // A scratch folder inside the loop takes over as the current folder, so the relative verse
        // name leads to this round's file and not to one from the round before.
        ScratchFolder own;
        own.write("Verse.txt", "verse\r\n");
        own.write("Existing.txt", "old contents\r\n");
        editor.show();
        type("x");
        const QString chosen = own.file(c.typed);
        fake.fileAnswers = {chosen};
        trigger("SaveAs1");
        EXPECT_EQ(own.read(c.written), "xverse\r\n");
        EXPECT_FALSE(own.exists(QString(c.written) + ".txt"));
        EXPECT_EQ(editor.CurFile, chosen);
        // After a successful Save As the caption is the bare name, without the words that go
        // before it after a showing or an Open.
        EXPECT_EQ(editor.windowTitle(), c.typed);
        EXPECT_FALSE(modified());
        // The snapshot becomes the backup of the file it was taken from, not of the new one.
        // Verse.txt itself is not written, so here file and backup are equal.
        EXPECT_EQ(own.read("Verse.bak"), "verse\r\n");
        EXPECT_FALSE(own.exists("Verse.tmp"));
        EXPECT_EQ(own.read("Verse.txt"), "verse\r\n");
        editor.close();
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(Editor, CancelledSaveAsWritesNothingButRenamesTheSnapshot)
{
    folder.write("Verse.txt", "verse\r\n");
    editor.show();
    type("x");
    // Cancelling leaves the text unsaved, yet the step after the save still runs and turns the
    // snapshot into the backup. The folder ends with just two files, Verse.txt and Verse.bak.
    trigger("SaveAs1");
    EXPECT_EQ(fake.initialFileNames, QStringList{"Verse.txt"});
    expectFile("Verse.txt", "verse\r\n");
    expectFile("Verse.tmp", nullptr);
    expectFile("Verse.bak", "verse\r\n");
    EXPECT_TRUE(modified());
    EXPECT_EQ(editor.windowTitle(), "Text Editor - Verse.txt");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(Editor, SaveAsIntoAMissingFolderNamesTheNewFileAndRenamesNothing)
{
    folder.write("Verse.txt", "verse\r\n");
    editor.show();
    type("x");
    const QString chosen = folder.file("missing/New.txt");
    fake.fileAnswers = {chosen};
    trigger("SaveAs1");
    EXPECT_EQ(fake.errors, QStringList{"Cannot create file " + chosen + "."});
    // The new name is taken before the file is written, so it stays even though the save failed,
    // and a later Save would go to that name. The snapshot is moved only after a successful write,
    // so it keeps its place.
    EXPECT_EQ(editor.CurFile, chosen);
    EXPECT_EQ(editor.windowTitle(), "New.txt");
    EXPECT_TRUE(modified());
    expectFile("Verse.tmp", "verse\r\n");
    expectFile("Verse.bak", nullptr);
}

TEST_F(Editor, SaveThatCannotCreateTheFileKeepsTheModifiedFlagAndRenamesNothing)
{
    folder.write("Verse.txt", "verse\r\n");
    editor.show();
    type("x");
    // Done after the showing, so that the load and the snapshot succeed and only the save meets
    // the folder.
    replaceByFolder("Verse.txt");
    trigger("Save1");
    EXPECT_EQ(fake.errors, QStringList{"Cannot create file Verse.txt."});
    EXPECT_TRUE(modified());
    expectFile("Verse.tmp", "verse\r\n");
    expectFile("Verse.bak", nullptr);
}

TEST_F(Editor, SaveIntoAFolderThatWentMissingLeavesTheOldFileWhole)
{
    AppSettings.VerseName = "sub/Verse.txt";
    makeFolder("sub");
    folder.write("sub/Verse.txt", "verse\r\n");
    editor.show();
    type("x");
    // Moving the folder takes the file and its snapshot along, and the relative name then leads
    // nowhere. The save must not create the folder again or touch the moved files.
    ASSERT_TRUE(QDir(folder.path()).rename("sub", "moved"));
    trigger("Save1");
    EXPECT_EQ(fake.errors, QStringList{"Cannot create file sub/Verse.txt."});
    EXPECT_TRUE(modified());
    expectFile("moved/Verse.txt", "verse\r\n");
    expectFile("moved/Verse.tmp", "verse\r\n");
    expectFile("moved/Verse.bak", nullptr);
}

// A disk that fills up halfway through the save: the old file must come through whole.
// Lines of 70 bytes and CR LF, as the editor saves them, to size bytes.
std::string crLfText(std::size_t size, char fill)
{
    std::string text;
    while (text.size() < size)
        text += std::string(70, fill) + "\r\n";
    // A full line is 72 bytes, so the loop can run past size and the text is cut back. If the cut
    // falls between CR and LF the CR goes too: 71 gives 70 bytes. A lone CR would be saved as CR
    // LF and no longer match. The size must be at least 1.
    text.resize(size - (text[size - 1] == '\r'));
    return text;
}

QString asTyped(const std::string& crLf)
{
    // Every byte becomes one character, which fits as these texts are plain ASCII, and the line
    // ends become the bare LF the editor holds.
    return QString::fromLatin1(crLf).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Sizes below and above the 16 KiB that a buffered writer holds back until it flushes: a full
// disk shows only at that flush, or at the sync.
constexpr std::array<std::size_t, 4> diskTextSizes{3000, 11000, 17000, 100000};

const std::string olderBackup = "an older backup\r\n";

// Each size, with and without an older backup, on a small disk of its own that holds the verse file
// of settings: check(disk, size, backup, verse file's path).
template <typename Check>
void forEachFullDiskCase(TAppSettings& settings, Check check)
{
    // Four sizes with and without a backup make eight rounds, each on a disk of its own, so space
    // used up in one does not count in the next.
    for (const std::size_t size : diskTextSizes) {
        for (const bool backup : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + " bytes" + (backup ? ", an older backup there" : ""));
            SmallDisk disk;
            // The skip returns from this helper and so ends the remaining rounds as well, which is
            // right as they need the same kind of disk.
            if (!disk.mounted())
                GTEST_SKIP() << disk.why();
            if (backup)
                disk.write("Verse.bak", olderBackup);
            // A full path, so the error messages name the file by it and the current folder plays
            // no part.
            settings.VerseName = disk.file("Verse.txt");
            check(disk, size, backup, settings.VerseName);
        }
    }
}

// The disk is filled to the last byte (or all but a page) after the editor opened; then room is
// made and the same Save goes through.
TEST_F(Editor, SaveOnAFullDiskKeepsEveryCopyAndTheModifiedFlagUntilThereIsRoom)
{
    forEachFullDiskCase(AppSettings, [this](const SmallDisk& disk, std::size_t size, bool backup,
                                            const std::string& path) {
        const std::string old = crLfText(5000, 'o');
        const std::string text = crLfText(size, 'n');
        disk.write("Verse.txt", old);
        fake.errors.clear();
        editor.show();
        ASSERT_TRUE(sameBytes(disk.read("Verse.tmp"), old)) << "Verse.tmp";
        // The 3000 byte text finds no room at all. The larger ones find one page, so a write can
        // start and then fail partway, the case in which a file written in place would be left cut
        // off.
        disk.fill(size > 4096 ? 4096 : 0);
        // Replacing the selection is an edit like typing, so the modified flag is set, and a save
        // has to clear it.
        editor.RichEdit1->selectAll();
        editor.RichEdit1->insertPlainText(asTyped(text));
        trigger("Save1");
        EXPECT_EQ(fake.errors, QStringList{QString::fromStdString("Cannot create file " + path + ".")});
        EXPECT_TRUE(modified());
        EXPECT_TRUE(sameBytes(disk.read("Verse.txt"), old)) << "Verse.txt";
        EXPECT_TRUE(sameBytes(disk.read("Verse.tmp"), old)) << "Verse.tmp";
        // The whole listing is compared, so a half-written helper file left behind by the failed
        // save would show.
        EXPECT_EQ(disk.listing(), backup ? ".filler\nVerse.bak\nVerse.tmp\nVerse.txt\n" : ".filler\nVerse.tmp\nVerse.txt\n");
        if (backup) {
            EXPECT_EQ(disk.read("Verse.bak"), olderBackup);
        }

        disk.makeRoom();
        trigger("Save1");
        // Still the one error of the first attempt: the second Save is silent.
        EXPECT_EQ(fake.errors.size(), 1);
        EXPECT_FALSE(modified());
        EXPECT_TRUE(sameBytes(disk.read("Verse.txt"), text)) << "Verse.txt";
        // Without an older backup the snapshot becomes the backup. With one, the older text is
        // kept and the snapshot stays where it is, as the next line checks.
        EXPECT_TRUE(sameBytes(disk.read("Verse.bak"), backup ? olderBackup : old)) << "Verse.bak";
        EXPECT_EQ(disk.exists("Verse.tmp"), backup);
        editor.close();
    });
}

TEST_F(Editor, SnapshotOnAFullDiskIsReportedAndNeverBecomesTheBackup)
{
    forEachFullDiskCase(AppSettings, [this](const SmallDisk& disk, std::size_t size, bool backup,
                                            const std::string& path) {
        const std::string old = crLfText(size, 'o');
        disk.write("Verse.txt", old);
        fake.errors.clear();
        // Filled before the showing, unlike the test above: the file can still be read, but its
        // snapshot cannot be written.
        disk.fill();
        editor.show();
        EXPECT_EQ(fake.errors, QStringList{QString::fromStdString("Cannot create file " + disk.file("Verse.tmp") + ".")});
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of up to 100000
        // bytes; the next tests' short texts have no such need.
        EXPECT_TRUE(text() == asTyped(old)) << "the text as loaded";
        EXPECT_EQ(editor.windowTitle(), QString::fromStdString("Text Editor - " + path));
        EXPECT_FALSE(disk.exists("Verse.tmp"));

        disk.makeRoom();
        type("x");
        trigger("Save1");
        EXPECT_EQ(fake.errors.size(), 1);
        EXPECT_TRUE(sameBytes(disk.read("Verse.txt"), "x" + old)) << "Verse.txt";
        // Without a snapshot the save has nothing to turn into a backup, so none appears. A
        // cut-off snapshot left on the disk would have become one here.
        EXPECT_EQ(disk.listing(), backup ? "Verse.bak\nVerse.txt\n" : "Verse.txt\n");
        if (backup) {
            EXPECT_EQ(disk.read("Verse.bak"), olderBackup);
        }
        editor.close();
    });
}

TEST_F(Editor, SnapshotThatCannotBeWrittenLeavesTheLoadStanding)
{
    folder.write("Verse.txt", "verse\r\n");
    // A folder under the snapshot's name blocks it while Verse.txt stays readable. The error is
    // reported once, and text, name and caption are those of a normal load.
    makeFolder("Verse.tmp");
    editor.show();
    EXPECT_EQ(fake.errors, QStringList{"Cannot create file Verse.tmp."});
    EXPECT_EQ(text(), "verse\n");
    EXPECT_EQ(editor.CurFile, "Verse.txt");
    EXPECT_EQ(editor.windowTitle(), "Text Editor - Verse.txt");
    EXPECT_FALSE(modified());
}

TEST_F(Editor, FailedLoadAtTheFirstShowingKeepsTheDesignState)
{
    editor.show();
    EXPECT_EQ(fake.errors, QStringList{"Cannot open file Verse.txt."});
    EXPECT_TRUE(editor.isVisible());
    // The window still holds the text it was designed with, and the empty CurFile marks that no
    // file was loaded. The folder must be empty too: a failed load may not create the file or a
    // snapshot.
    EXPECT_EQ(text(), "RichEdit1");
    EXPECT_EQ(editor.windowTitle(), "Text Editor");
    EXPECT_EQ(editor.CurFile, "");
    EXPECT_FALSE(modified());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Editor, FailedLoadAtALaterShowingKeepsWhatTheWindowHeld)
{
    folder.write("Verse.txt", "verse\r\n");
    editor.show();
    type("x");
    // Closing only hides the window, so the text and its modified flag live on. The next showing
    // would normally replace them, but with the file gone there is nothing to replace them with.
    fake.confirmAnswers = {ConfirmAnswer::No};
    editor.close();
    ASSERT_TRUE(QFile::remove(folder.file("Verse.txt")));
    editor.show();
    EXPECT_EQ(fake.errors, QStringList{"Cannot open file Verse.txt."});
    EXPECT_EQ(text(), "xverse\n");
    EXPECT_TRUE(modified());
    EXPECT_EQ(editor.CurFile, "Verse.txt");
    EXPECT_EQ(editor.windowTitle(), "Text Editor - Verse.txt");
    expectFile("Verse.tmp", "verse\r\n");
}

TEST_F(Editor, EmptyCurFileSavesNothingButStillMovesTheSnapshot)
{
    editor.show();
    type("x");
    // With no name to write to, Save does nothing, reports nothing and leaves the text modified.
    trigger("Save1");
    EXPECT_TRUE(modified());
    fake.confirmAnswers = {ConfirmAnswer::No};
    trigger("Open1");
    // The snapshot's name is the held name with its extension replaced, and for an empty name just
    // the extension is left. The text has no line end, so the file has none.
    expectFile(".tmp", "xRichEdit1");
    trigger("Save1");
    expectFile(".tmp", nullptr);
    expectFile(".bak", "xRichEdit1");
    // Yes counts as a save that went through although nothing could be written, so the window
    // closes. Both questions show the gap where the file name would be.
    fake.confirmAnswers = {ConfirmAnswer::Yes};
    editor.close();
    EXPECT_EQ(fake.confirmations, (QStringList{"Save changes to ?", "Save changes to ?"}));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{".bak"});
}

struct CloseCase {
    const char* name;
    ConfirmAnswer answer;
    bool saveFails;
    bool closes;
    // What Verse.txt holds afterwards. It is null where a folder stands in its place and there is
    // nothing to read.
    const char* verse;
};

TEST_F(Editor, CloseQuestionDecidesWhetherTheWindowCloses)
{
    static constexpr std::array<CloseCase, 4> cases{{
        {"Yes", ConfirmAnswer::Yes, false, true, "xverse\r\n"},
        {"No", ConfirmAnswer::No, false, true, "verse\r\n"},
        {"Cancel", ConfirmAnswer::Cancel, false, false, "verse\r\n"},
        {"Yes with a failing save", ConfirmAnswer::Yes, true, false, nullptr},
    }};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder own;
        own.write("Verse.txt", "verse\r\n");
        editor.show();
        type("x");
        if (c.saveFails) {
            // The same trick as replaceByFolder(), written out because the file is in this round's
            // own folder and not in the fixture's.
            ASSERT_TRUE(QFile::remove(own.file("Verse.txt")));
            ASSERT_TRUE(QDir(own.path()).mkdir("Verse.txt"));
        }
        fake.errors.clear();
        fake.confirmations.clear();
        fake.confirmAnswers = {c.answer};
        editor.close();
        EXPECT_EQ(fake.confirmations, QStringList{"Save changes to Verse.txt?"});
        EXPECT_EQ(editor.isVisible(), !c.closes);
        EXPECT_EQ(fake.errors.isEmpty(), !c.saveFails);
        if (c.verse) {
            EXPECT_EQ(own.read("Verse.txt"), c.verse);
        }
        // Only a save that succeeded clears the flag. After No the hidden window still counts as
        // modified, which the test of the hidden editor relies on.
        EXPECT_EQ(modified(), c.answer != ConfirmAnswer::Yes || c.saveFails);
        // hide() asks no question, so it also puts away the window that Cancel or the failing save
        // left open. The next round's show() is then a real showing and loads the file again.
        editor.hide();
    }
}

TEST_F(Editor, UnmodifiedTextClosesWithoutAQuestion)
{
    folder.write("Verse.txt", "verse\r\n");
    editor.show();
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(fake.confirmations.isEmpty());
}

TEST_F(Editor, CloseItemAndEscAskTheSameQuestion)
{
    folder.write("Verse.txt", "verse\r\n");
    activate();
    type("x");
    // No answer is queued for the first two attempts, and the fake's reply then leaves the window
    // open, so the same window can be asked twice before No closes it.
    trigger("Close1");
    QTest::keyClick(editor.RichEdit1, Qt::Key_Escape);
    EXPECT_EQ(fake.confirmations.size(), 2);
    EXPECT_TRUE(editor.isVisible());
    fake.confirmAnswers = {ConfirmAnswer::No};
    QTest::keyClick(editor.RichEdit1, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
}

// At the end of a desktop session the hidden window is asked again.
TEST_F(Editor, HiddenEditorWithUnsavedTextAsksAgain)
{
    folder.write("Verse.txt", "verse\r\n");
    editor.show();
    type("x");
    fake.confirmAnswers = {ConfirmAnswer::No, ConfirmAnswer::Yes};
    editor.close();
    ASSERT_FALSE(editor.isVisible());
    // Called directly, as there is no visible window to close. The earlier No did not clear the
    // modified flag, so the question comes again, and Yes saves from the hidden window.
    EXPECT_TRUE(editor.FormCloseQuery());
    EXPECT_EQ(fake.confirmations.size(), 2);
    expectFile("Verse.txt", "xverse\r\n");
}

struct RoundTrip {
    const char* name;
    // Views made with sv keep their full length, so the row with a NUL byte is not cut short.
    std::string_view file;
    std::string_view saved;
};

TEST_F(Editor, TextFilesSaveWithCrLfAndOtherwiseByteForByte)
{
    // Line ends of any kind come out as CR LF and other bytes as they went in. Text that is not
    // valid UTF-8 is treated as Windows-1252. In the frame marks row each mark ends a line, so the
    // second one followed by CR LF gives two line ends. Some literals are split after an escape,
    // as in \xa8 followed by c, because a hex escape takes in every hex digit that follows.
    static constexpr std::array<RoundTrip, 16> cases{{
        {"CR LF", "one\r\ntwo\r\n"sv, "one\r\ntwo\r\n"sv},
        {"no line end after the last line", "one\r\ntwo"sv, "one\r\ntwo"sv},
        {"lone LF", "one\ntwo\n"sv, "one\r\ntwo\r\n"sv},
        {"lone CR", "one\rtwo\r"sv, "one\r\ntwo\r\n"sv},
        {"LF CR is two line ends", "one\n\rtwo"sv, "one\r\n\r\ntwo"sv},
        {"empty", ""sv, ""sv},
        {"Windows-1252", "caf\xe9 \xa0\x80\x81\x9d\xff\r\n"sv, "caf\xe9 \xa0\x80\x81\x9d\xff\r\n"sv},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" "caf\xc3\xa9\xc2\xa0\r\n"sv,
         "\xef\xbb\xbf" "caf\xc3\xa9\xc2\xa0\r\n"sv},
        {"NUL and a line separator", "a\0b\xe2\x80\xa8" "c\r\n"sv, "a\0b\xe2\x80\xa8" "c\r\n"sv},
        {"paragraph separator ends a line", "a\xe2\x80\xa9" "b"sv, "a\r\nb"sv},
        {"frame marks end a line", "a\xef\xb7\x90" "b\xef\xb7\x91\r\n"sv, "a\r\nb\r\n\r\n"sv},
        {"reversed byte-order mark", "\xef\xbf\xbe" "a\r\n"sv, "\xef\xbf\xbe" "a\r\n"sv},
        {"byte-order mark alone", "\xef\xbb\xbf"sv, "\xef\xbb\xbf"sv},
        {"four-byte character", "\xf0\x9f\x98\x80\r\n"sv, "\xf0\x9f\x98\x80\r\n"sv},
        {"Windows-1252 with a lone LF", "caf\xe9\nx"sv, "caf\xe9\r\nx"sv},
        {"CR LF with one lone CR", "a\r\nb\rc\r\n"sv, "a\r\nb\r\nc\r\n"sv},
    }};
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder own;
        own.write("Verse.txt", bytesOf(c.file));
        editor.show();
        // The snapshot is written from the editor's text, so it has the changed line ends already
        // and is not a plain copy of the file.
        EXPECT_EQ(own.read("Verse.tmp"), bytesOf(c.saved));
        // Nothing was typed, yet Save writes: a file with lone LF gets its CR LF even when the
        // user changed nothing.
        trigger("Save1");
        EXPECT_EQ(own.read("Verse.txt"), bytesOf(c.saved));
        editor.close();
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

struct SaveAfter {
    const char* steps;
    void (*act)(Editor&);
    const char* saved;   // what Save then writes to CurFile
};

// A text unchanged since its load is saved as the bytes that were loaded; these steps must never
// leave a save writing bytes the text no longer holds.
TEST_F(Editor, SaveWritesTheTextAsItStandsAfterAnyChange)
{
    // The loaded bytes can be used again only while they belong to the text. In the fourth row the
    // undo leads back to the text last saved, xverse, and not to the one first loaded; using the
    // old bytes there would quietly lose the x. The Open rows check that the bytes of the earlier
    // file are not kept.
    static const std::array<SaveAfter, 7> cases{{
        {"nothing", [](Editor&) {}, "verse\r\n"},
        {"typing", [](Editor& t) { t.type("x"); }, "xverse\r\n"},
        {"typing and its undo", [](Editor& t) {
             t.type("x");
             t.editor.RichEdit1->undo();
         }, "verse\r\n"},
        {"typing, Save, typing and its undo", [](Editor& t) {
             t.type("x");
             t.trigger("Save1");
             t.type("y");
             t.editor.RichEdit1->undo();
         }, "xverse\r\n"},
        {"typing, Save As", [](Editor& t) {
             t.type("x");
             t.fake.fileAnswers = {t.folder.file("Other.txt")};
             t.trigger("SaveAs1");
         }, "xverse\r\n"},
        {"Open of a file with LF line ends", [](Editor& t) {
             t.folder.write("Poem.txt", "poem\n");
             t.fake.fileAnswers = {t.folder.file("Poem.txt")};
             t.trigger("Open1");
         }, "poem\r\n"},
        {"Open of a file with CR LF line ends", [](Editor& t) {
             t.folder.write("Poem.txt", "poem\r\n");
             t.fake.fileAnswers = {t.folder.file("Poem.txt")};
             t.trigger("Open1");
         }, "poem\r\n"},
    }};
    for (const SaveAfter& c : cases) {
        SCOPED_TRACE(c.steps);
        // Written again each round, as most rows save over it. The showing that follows starts
        // from the same text.
        folder.write("Verse.txt", "verse\r\n");
        editor.show();
        c.act(*this);
        // Rules out a text equal to the loaded one that is still flagged as modified, which would
        // bring a needless question at closing.
        EXPECT_FALSE(modified() && text() == "verse\n") << "an undo to the loaded text leaves it unmodified";
        trigger("Save1");
        // CurFile is a bare name after a showing or an Open and a full path after Save As. Opening
        // it as it stands works for both, since a bare name is looked up in the current folder.
        QFile saved(editor.CurFile);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), c.saved);
        fake.confirmAnswers = {ConfirmAnswer::No};
        editor.close();
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(Editor, TypedTextIsSavedInTheEncodingOfTheLoadedFile)
{
    // Windows-1252 has the euro sign, as the byte 80, but no omega, which becomes a question mark.
    // UTF-8 has both. The typed characters come first because the caret starts at the beginning of
    // the text.
    static constexpr std::array<RoundTrip, 2> cases{{
        {"Windows-1252", "caf\xe9"sv, "\x80?caf\xe9"sv},
        {"UTF-8", "caf\xc3\xa9"sv, "\xe2\x82\xac\xce\xa9" "caf\xc3\xa9"sv},
    }};
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder own;
        own.write("Verse.txt", bytesOf(c.file));
        editor.show();
        type(QString::fromUtf8("\xe2\x82\xac\xce\xa9"));   // the euro sign and omega
        trigger("Save1");
        EXPECT_EQ(own.read("Verse.txt"), bytesOf(c.saved));
        editor.close();
    }
}

TEST_F(Editor, SetAsDefaultMakesCurFileTheVerseFileAsHeld)
{
    makeFolder("other");
    folder.write("other/Poem.txt", "poem\r\n");
    // There is no Verse.txt, so the load fails and CurFile stays empty. That sets up the first
    // check, where the setting must not be overwritten with an empty name.
    editor.show();
    trigger("SetAsDefault1");
    EXPECT_EQ(AppSettings.VerseName, "Verse.txt");   // empty CurFile: nothing to set
    // The answers are used in turn: the first for Open, the second for Save As.
    fake.fileAnswers = {folder.file("other/Poem.txt"), folder.file("Saved.txt")};
    trigger("Open1");
    trigger("SetAsDefault1");
    // The setting takes CurFile exactly as held: the bare name after an Open, which depends on the
    // current folder, and the full path after Save As, which does not.
    EXPECT_EQ(AppSettings.VerseName, "Poem.txt");
    trigger("SaveAs1");
    trigger("SetAsDefault1");
    EXPECT_EQ(QString::fromStdString(AppSettings.VerseName), folder.file("Saved.txt"));
}

struct MenuKeys {
    const char* item;
    const char* menu;     // as the user reads it
    Qt::Key menuKey;      // with Alt
    const char* caption;  // as the user reads it
    Qt::Key letter;       // its underlined letter in the open menu
    Qt::Key shortcut;     // with Ctrl; Key_unknown: none
};

// Every item is reached by the keys its menu and caption underline, and Open and Save by their
// shortcuts too; the Edit menu's shortcuts are pressed in the tests of the edit commands.
TEST_F(Editor, MenuItemsAnswerTheKeysTheirCaptionsShow)
{
    static constexpr std::array<MenuKeys, 11> items{{
        {"Open1", "File", Qt::Key_F, "Open...", Qt::Key_O, Qt::Key_O},
        {"Save1", "File", Qt::Key_F, "Save", Qt::Key_S, Qt::Key_S},
        {"SaveAs1", "File", Qt::Key_F, "Save As...", Qt::Key_A, Qt::Key_unknown},
        {"SetAsDefault1", "File", Qt::Key_F, "Set As Default", Qt::Key_D, Qt::Key_unknown},
        {"Close1", "File", Qt::Key_F, "Close", Qt::Key_C, Qt::Key_unknown},
        {"Cut1", "Edit", Qt::Key_E, "Cut", Qt::Key_T, Qt::Key_unknown},
        {"Copy1", "Edit", Qt::Key_E, "Copy", Qt::Key_C, Qt::Key_unknown},
        {"Paste1", "Edit", Qt::Key_E, "Paste", Qt::Key_P, Qt::Key_unknown},
        {"Delete1", "Edit", Qt::Key_E, "Delete", Qt::Key_D, Qt::Key_unknown},
        {"SelectAll1", "Edit", Qt::Key_E, "Select All", Qt::Key_L, Qt::Key_unknown},
        {"SelectNone1", "Edit", Qt::Key_E, "Select None", Qt::Key_N, Qt::Key_unknown},
    }};
    // Captions mark the underlined letter with an ampersand, which the user does not see as such.
    const auto readable = [](QString text) { return text.remove(QLatin1Char('&')); };
    for (const MenuKeys& m : items) {
        SCOPED_TRACE(m.item);
        // Cut, Paste and Delete change the text and Save writes it, so the file is made anew for
        // each item and the showing loads it.
        folder.write("Verse.txt", "one two");
        activate();
        select(0, 3);   // so that every Edit item applies
        QGuiApplication::clipboard()->setText("clip");
        QSignalSpy triggered(item(m.item), &QAction::triggered);
        // Alt with the menu's letter opens it as the active popup. That popup, not the editor, has
        // to receive the next letter.
        QTest::keyClick(editor.RichEdit1, m.menuKey, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu opened";
        EXPECT_EQ(readable(menu->title()), m.menu);
        EXPECT_TRUE(menu->actions().contains(item(m.item)));
        EXPECT_EQ(readable(item(m.item)->text()), m.caption);
        QTest::keyClick(menu, m.letter);
        EXPECT_EQ(triggered.count(), 1);
        if (m.shortcut != Qt::Key_unknown) {
            // The menu had the keyboard in between, so the window is made active and the text
            // focused again; otherwise the shortcut would not arrive.
            activate();
            key(m.shortcut);
            EXPECT_EQ(triggered.count(), 2) << "by its shortcut";
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        editor.RichEdit1->document()->setModified(false);
        // hide() closes the window without a question, so the next item starts with a showing of
        // its own.
        editor.hide();
    }
}

TEST_F(Editor, EditMenuStateFollowsSelectionAndClipboard)
{
    folder.write("Verse.txt", "some text\r\n");
    editor.show();
    const auto openEditMenu = [this] {
        // popup() returns at once, unlike exec(). Opening the menu is what brings the items'
        // states up to date; it can be hidden again directly.
        editor.Edit1->popup(QPoint());
        editor.Edit1->hide();
    };
    // Nothing is selected after the showing and SetUp() emptied the clipboard, so the four items
    // that need one or the other are off, while the two that select are on.
    openEditMenu();
    for (const char* name : {"Cut1", "Copy1", "Delete1", "Paste1"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    for (const char* name : {"SelectAll1", "SelectNone1"})
        EXPECT_TRUE(item(name)->isEnabled()) << name;
    select(0, 4);
    QGuiApplication::clipboard()->setText("clip");
    openEditMenu();
    for (const char* name : {"Cut1", "Copy1", "Delete1", "Paste1", "SelectAll1", "SelectNone1"})
        EXPECT_TRUE(item(name)->isEnabled()) << name;
}

TEST_F(Editor, EditCommandsWorkOnTheSelection)
{
    folder.write("Verse.txt", "one two three");
    editor.show();
    QClipboard* clipboard = QGuiApplication::clipboard();

    select(4, 7);
    trigger("Copy1");
    EXPECT_EQ(clipboard->text(), "two");
    EXPECT_FALSE(modified());

    // From one two three, cutting 0 to 4 takes the first word with its space and leaves two three.
    // Deleting 3 to 9 then leaves two, and the clipboard must still hold the cut text.
    select(0, 4);
    trigger("Cut1");
    EXPECT_EQ(clipboard->text(), "one ");
    EXPECT_EQ(text(), "two three");
    EXPECT_TRUE(modified());

    select(3, 9);
    trigger("Delete1");
    EXPECT_EQ(text(), "two");
    EXPECT_EQ(clipboard->text(), "one ");

    // Paste replaces the selected t with the four characters on the clipboard: two becomes one wo,
    // with the caret behind the pasted part at 4.
    select(0, 1);
    trigger("Paste1");
    EXPECT_EQ(text(), "one wo");
    EXPECT_EQ(cursor().position(), 4);

    trigger("SelectAll1");
    EXPECT_EQ(cursor().selectedText(), "one wo");
    trigger("SelectNone1");
    EXPECT_FALSE(cursor().hasSelection());
    EXPECT_EQ(cursor().position(), 0);

    // Dropping a selection leaves the caret at its start: at 0 after Select All, and here at 2 for
    // a selection made backwards from 5.
    select(5, 2);
    trigger("SelectNone1");
    EXPECT_EQ(cursor().position(), 2);
}

struct ShortcutCase {
    const char* item;
    Qt::Key key;
};

// Pressed with Ctrl through key(). Both shortcut tests use this list, and the second depends on
// its having the four keys it presses.
constexpr std::array<ShortcutCase, 4> editShortcuts{{
    {"Delete1", Qt::Key_Delete},
    {"Cut1", Qt::Key_X},
    {"Copy1", Qt::Key_C},
    {"Paste1", Qt::Key_V},
}};

// The items were last left enabled; the shortcuts must see that they no longer apply.
TEST_F(Editor, DisabledShortcutsChangeNothing)
{
    folder.write("Verse.txt", "one two");
    activate();
    select(0, 3);
    QGuiApplication::clipboard()->setText("clip");
    // Empty data in place of the text, so Paste no longer applies. The selection is dropped in the
    // loop, which does the same for the other three.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    for (const ShortcutCase& c : editShortcuts) {
        SCOPED_TRACE(c.item);
        QSignalSpy triggered(item(c.item), &QAction::triggered);
        select(1, 1);
        // An unchanged text also shows that the area did not act on the key by itself: a Qt text
        // edit would take Ctrl+Delete as deleting to the end of the word.
        key(c.key);
        EXPECT_EQ(triggered.count(), 0);
        EXPECT_EQ(text(), "one two");
        EXPECT_FALSE(modified());
        const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
        // The clipboard can report no data at all, so the pointer is tested before it is asked for
        // text. Copy and Cut must not have put anything there.
        EXPECT_FALSE(clipboard && clipboard->hasText());
    }
}

// The items were last left disabled; each shortcut acts through its item all the same.
TEST_F(Editor, EnabledShortcutsActWithoutTheMenuHavingBeenOpened)
{
    folder.write("Verse.txt", "one two");
    activate();
    // Held by pointer because a spy is a QObject and cannot be copied into the list. They are
    // deleted at the end.
    QList<QSignalSpy*> spies;
    for (const ShortcutCase& c : editShortcuts)
        spies << new QSignalSpy(item(c.item), &QAction::triggered);
    QClipboard* clipboard = QGuiApplication::clipboard();

    // The text goes from one two to one by deleting 3 to 7, to ne by cutting the first letter, and
    // back to one by pasting it at the caret, which the cut left at 0.
    select(0, 3);
    key(Qt::Key_C);
    EXPECT_EQ(clipboard->text(), "one");
    EXPECT_FALSE(modified());

    select(3, 7);
    key(Qt::Key_Delete);
    EXPECT_EQ(text(), "one");
    EXPECT_EQ(clipboard->text(), "one");

    select(0, 1);
    key(Qt::Key_X);
    EXPECT_EQ(text(), "ne");
    EXPECT_EQ(clipboard->text(), "o");

    key(Qt::Key_V);
    EXPECT_EQ(text(), "one");
    // One signal per key shows that each key went through its menu item. Had the text area handled
    // Ctrl+C or Ctrl+V itself, the texts above would be right and the counts zero.
    for (std::size_t i = 0; i < editShortcuts.size(); ++i)
        EXPECT_EQ(spies[qsizetype(i)]->count(), 1) << editShortcuts[i].item;
    qDeleteAll(spies);
}

TEST_F(Editor, PastingAnEmptyClipboardChangesNothing)
{
    folder.write("Verse.txt", "one");
    activate();
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    // Shift+Insert is Qt's own key for pasting and does not go through the Paste item, so the item
    // being disabled is no help here. The direct call covers the same path without a key.
    key(Qt::Key_Insert, Qt::ShiftModifier);
    editor.RichEdit1->paste();
    EXPECT_EQ(text(), "one");
    EXPECT_FALSE(modified());
}

TEST_F(Editor, TabInsertsNothing)
{
    folder.write("Verse.txt", "one");
    activate();
    // A Qt text edit puts a tab character into the text by default, so the editor has to refuse
    // it.
    key(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(text(), "one");
    EXPECT_FALSE(modified());
}

TEST_F(Editor, ShiftEnterBreaksTheLineLikeEnter)
{
    folder.write("Verse.txt", "onetwo");
    activate();
    select(3, 3);
    // By default Qt inserts a line separator for Shift+Enter, and the editor saves that character
    // as it is. The saved CR LF shows that a real line break was made instead.
    key(Qt::Key_Return, Qt::ShiftModifier);
    trigger("Save1");
    expectFile("Verse.txt", "one\r\ntwo");
}

TEST_F(Editor, SelectionIsHiddenWhileTheAreaHasNoFocus)
{
    folder.write("Verse.txt", "one two three");
    activate();
    const auto picture = [this] { return editor.RichEdit1->viewport()->grab().toImage(); };
    // The picture to compare with is taken without the focus too, so the blinking caret is in
    // neither of the first two. With the focus back the same selection has to show.
    editor.RichEdit1->clearFocus();
    const QImage unselected = picture();
    select(0, 7);
    EXPECT_EQ(picture(), unselected);
    editor.RichEdit1->setFocus();
    EXPECT_NE(picture(), unselected);
}

// Each dialog keeps the filter chosen at its own last OK: the open dialog's user picks All Files.
struct FilterDialogs : FakeDialogs {
    std::optional<FileChoice> chooseFile(QWidget* parent, FileDialogMode mode, const QString& initialName,
                                         const QStringList& filters, const QString& filter) override
    {
        offered = filters;
        (mode == FileDialogMode::Open ? openFilters : saveFilters) << filter;
        // The answer is queued here, so the tests need not do it, and the base class then uses it
        // up in the usual way. Only the filter handed back differs: Open reports All Files
        // whatever it was given, Save hands back what it got.
        fileAnswers = {QDir::current().filePath(QStringLiteral("Verse.txt"))};
        const auto chosen = FakeDialogs::chooseFile(parent, mode, initialName, filters, filter);
        return FileChoice{chosen->path, mode == FileDialogMode::Open ? QStringLiteral("All Files (*.*)") : filter};
    }
    QStringList offered, openFilters, saveFilters;
};

TEST_F(Editor, EachDialogRemembersItsOwnFilter)
{
    // Created after the fixture's fake, it takes over the dialogs while it lives.
    FilterDialogs filters;
    trigger("Open1");
    trigger("Open1");
    trigger("SaveAs1");
    EXPECT_EQ(filters.offered, (QStringList{"Text Files (*.txt)", "All Files (*.*)"}));
    // Verse.txt is not in the folder, so the first Open fails after the dialog was answered. Its
    // filter is remembered even so and offered at the second Open, while the save dialog still
    // starts with none.
    EXPECT_EQ(filters.openFilters, (QStringList{"", "All Files (*.*)"}));
    EXPECT_EQ(filters.saveFilters, QStringList{""});
}
// Another program writes the file while the editor holds it: a shell, as a user would run one.
void writeAsAnotherProgram(const QString& file, const char* bytes)
{
    QProcess shell;
    // The text and the path are passed as arguments instead of being pasted into the script, so
    // the shell does not interpret their characters. The second sh only fills $0, which makes the
    // text $1 and the file $2.
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2\""), QStringLiteral("sh"),
                                       QString::fromLatin1(bytes), file});
    ASSERT_TRUE(shell.waitForFinished(10000));
    ASSERT_EQ(shell.exitCode(), 0);
}

struct ElsewhereCase {
    const char* name;
    const char* theirs;        // what the other program writes; nullptr: it deletes the file
    ConfirmAnswer answer;      // to the question, when one comes
    bool asked;
    const char* verse;         // Verse.txt afterwards
    bool saved;
};

TEST_F(Editor, SaveAsksBeforeOverwritingAChangeMadeByAnotherProgram)
{
    // The fourth row writes as many bytes as the file had, and soon after it was loaded, so
    // comparing size and whole seconds would miss the change. In the last row the file is gone:
    // there is nothing to overwrite, so no question comes and its Cancel is not used.
    static constexpr std::array<ElsewhereCase, 5> cases{{
        {"changed, No keeps their change", "theirs\r\n", ConfirmAnswer::No, true, "theirs\r\n", false},
        {"changed, Cancel keeps their change", "theirs\r\n", ConfirmAnswer::Cancel, true, "theirs\r\n", false},
        {"changed, Yes saves over it", "theirs\r\n", ConfirmAnswer::Yes, true, "xverse\r\n", true},
        {"the same size within the second", "VERSE\r\n", ConfirmAnswer::No, true, "VERSE\r\n", false},
        {"deleted: saved anew", nullptr, ConfirmAnswer::Cancel, false, "xverse\r\n", true},
    }};
    for (const ElsewhereCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder own;
        own.write("Verse.txt", "verse\r\n");
        editor.show();
        type("x");
        if (c.theirs)
            writeAsAnotherProgram(own.file("Verse.txt"), c.theirs);
        else
            ASSERT_TRUE(QFile::remove(own.file("Verse.txt")));
        fake.confirmations.clear();
        fake.confirmAnswers = {c.answer};
        trigger("Save1");
        EXPECT_EQ(fake.confirmations, c.asked ? QStringList{"Verse.txt was changed by another program since it was "
                                                            "opened. Save anyway?"}
                                              : QStringList{});
        EXPECT_EQ(own.read("Verse.txt"), c.verse);
        EXPECT_EQ(modified(), !c.saved);
        // Backup and snapshot follow the save: when it went through, the snapshot has become the
        // backup; when it was refused, the snapshot is still there and there is no backup.
        EXPECT_EQ(own.exists("Verse.bak"), c.saved);
        EXPECT_EQ(own.read("Verse.tmp").isEmpty(), c.saved);
        // Once saved, the file is as the editor left it: the next Save asks nothing.
        if (c.saved) {
            type("y");
            fake.confirmations.clear();
            trigger("Save1");
            EXPECT_TRUE(fake.confirmations.isEmpty());
        }
        // The close question's Yes asks the same, and No there keeps the window open.
        if (!c.saved) {
            // Two questions in a row: Yes to saving the changes, then No to overwriting the other
            // program's. The second No counts as a save that did not happen, so closing stops.
            fake.confirmAnswers = {ConfirmAnswer::Yes, ConfirmAnswer::No};
            editor.close();
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(own.read("Verse.txt"), c.verse);
        }
        fake.confirmAnswers = {ConfirmAnswer::No};
        editor.close();
        ASSERT_FALSE(editor.isVisible());
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

// Another user of the computer has made the snapshot's and the backup's names links to a file of
// the user's own, in a folder anyone may write to.
TEST_F(Editor, SnapshotAndBackupNeverGoThroughAPlantedLink)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user's own needs root to make";
    QTemporaryDir home;
    const std::string victim = home.filePath(QStringLiteral(".bashrc")).toStdString();
    std::ofstream(victim) << "echo mine\n";
    // A sticky folder open to everyone, such as a shared temporary folder, in which users can add
    // names but not remove each other's.
    ASSERT_EQ(::chmod(folder.path().toLocal8Bit().constData(), 01777), 0);
    folder.write("Verse.txt", "verse\r\n");
    for (const char* planted : {"Verse.tmp", "Verse.bak"}) {
        ASSERT_EQ(::symlink(victim.c_str(), planted), 0);
        // lchown() changes the owner of the link itself; chown() would follow it and give away the
        // user's file.
        ASSERT_EQ(::lchown(planted, 65534, 65534), 0);
    }
    const FolderState before = folderState(folder.path().toStdString());
    const FolderState victims = folderState(home.path().toStdString());
    // The showing tries to write the snapshot and must refuse to go through the link. The save
    // below adds no second error, although the backup's name is taken by a link as well.
    editor.show();
    EXPECT_EQ(fake.errors, QStringList{"Cannot create file Verse.tmp."});
    type("x");
    trigger("Save1");
    EXPECT_EQ(fake.errors.size(), 1);
    FolderState expected = before;
    const FolderState after = folderState(folder.path().toStdString());
    // Content and inode of Verse.txt are the only differences allowed in the folder. The inode is
    // copied from the result because the save puts a new file in place of the old one. Owner and
    // mode have to stay, and so do both links.
    expected["Verse.txt"].bytes = "xverse\r\n";
    expected["Verse.txt"].inode = after.at("Verse.txt").inode;
    EXPECT_EQ(after, expected);
    EXPECT_EQ(folderState(home.path().toStdString()), victims);
}

TEST_F(Editor, UnsavedTextIsKeptBesideItsFileAndOfferedAtTheNextShowing)
{
    folder.write("Verse.txt", "verse\r\n");
    // A text kept earlier is there before the first showing. It brings one question, and No leaves
    // it where it is, so its name is taken when the next text is kept.
    folder.write("Verse.unsaved.txt", "kept before\r\n");
    ASSERT_EQ(::chmod("Verse.txt", 0640), 0);
    fake.confirmAnswers = {ConfirmAnswer::No};
    editor.show();
    ASSERT_EQ(fake.confirmations.size(), 1);
    EXPECT_FALSE(editor.keepUnsavedText()) << "nothing unsaved to keep";
    type("x");
    // The plain name is in use, so the new text gets -2 and the older one is not overwritten. It
    // takes the mode of Verse.txt, 0640, so that the copy is no easier to read than its file.
    const std::optional<QString> kept = editor.keepUnsavedText();
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, folder.file("Verse.unsaved-2.txt"));
    expectFile("Verse.unsaved-2.txt", "xverse\r\n");
    expectFile("Verse.unsaved.txt", "kept before\r\n");
    EXPECT_EQ(fileState(folder.file("Verse.unsaved-2.txt").toStdString()).mode, 0640u);
    expectFile("Verse.txt", "verse\r\n");

    // The next showing offers the first kept text; Yes brings it back, unsaved, and its Save
    // removes it. The next offers the second.
    ASSERT_TRUE(QFile::remove(folder.file("Verse.unsaved.txt")));
    // The first answer is for closing with unsaved text, the second for the offer at the showing.
    fake.confirmAnswers = {ConfirmAnswer::No, ConfirmAnswer::Yes};
    fake.confirmations.clear();
    editor.close();
    editor.show();
    EXPECT_EQ(fake.confirmations.last(),
              "Unsaved changes to Verse.txt were kept in Verse.unsaved-2.txt when the program was ended. Restore them?");
    EXPECT_EQ(text(), "xverse\n");
    EXPECT_TRUE(modified());
    // The snapshot is that of the file as loaded, not of the text restored over it, so the backup
    // made by the save is still the old verse.
    expectFile("Verse.tmp", "verse\r\n");
    trigger("Save1");
    EXPECT_FALSE(modified());
    expectFile("Verse.txt", "xverse\r\n");
    // The kept text goes once the save has put it into the file; removed at the restore, it would
    // be lost if the program ended before a save.
    expectFile("Verse.unsaved-2.txt", nullptr);
    EXPECT_TRUE(fake.errors.isEmpty());
}

struct OpenCase {
    const char* name;
    ConfirmAnswer answer;
    bool saveFails;
    // Also tells whether Poem.txt was opened, as the fake has an answer ready in every row.
    bool dialog;          // the open dialog comes up
    const char* verse;    // Verse.txt afterwards
    const char* text;     // the editor's text afterwards
};

// Open with unsaved text asks first, as closing does; every file of the folder is as the answer
// leaves it, and nothing else.
TEST_F(Editor, OpenAsksAboutUnsavedTextFirst)
{
    static constexpr std::array<OpenCase, 4> cases{{
        {"Yes saves, then opens", ConfirmAnswer::Yes, false, true, "xverse\r\n", "poem\n"},
        {"Yes with a failing save stops the Open", ConfirmAnswer::Yes, true, false, nullptr, "xverse\n"},
        {"No opens and lets the text go", ConfirmAnswer::No, false, true, "verse\r\n", "poem\n"},
        {"Cancel stays", ConfirmAnswer::Cancel, false, false, "verse\r\n", "xverse\n"},
    }};
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder own;
        own.write("Verse.txt", "verse\r\n");
        own.write("Poem.txt", "poem\r\n");
        editor.show();
        type("x");
        if (c.saveFails) {
            ASSERT_TRUE(QFile::remove(own.file("Verse.txt")));
            ASSERT_TRUE(QDir(own.path()).mkdir("Verse.txt"));
        }
        // Taken after the showing and after the folder was put in the way, so the differences
        // found later come from the Open alone.
        FolderState expected = folderState(own.path().toStdString());
        fake.errors.clear();
        fake.confirmations.clear();
        fake.initialFileNames.clear();
        fake.confirmAnswers = {c.answer};
        fake.fileAnswers = {own.file("Poem.txt")};
        trigger("Open1");
        EXPECT_EQ(fake.confirmations, QStringList{"Save changes to Verse.txt?"});
        EXPECT_EQ(fake.initialFileNames.size(), c.dialog ? 1 : 0);
        EXPECT_EQ(fake.errors, c.saveFails ? QStringList{"Cannot create file Verse.txt."} : QStringList{});
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(modified(), !c.dialog);
        const FolderState after = folderState(own.path().toStdString());
        if (c.verse) {
            expected["Verse.txt"].bytes = c.verse;
            expected["Verse.txt"].inode = after.at("Verse.txt").inode;
        }
        // A save turns the snapshot into the backup; an Open writes the snapshot of its file.
        if (c.answer == ConfirmAnswer::Yes && !c.saveFails) {
            // The backup is expected to have the whole state of the snapshot, inode included, so
            // the snapshot has to be renamed and not copied.
            expected["Verse.bak"] = expected.at("Verse.tmp");
            expected.erase("Verse.tmp");
        }
        // The new snapshot's inode cannot be foreseen, so its state is taken from the result and
        // its content is checked separately below.
        if (c.dialog)
            expected["Poem.tmp"] = after.at("Poem.tmp");
        // The entry for the folder itself changes whenever names are added or removed, so it is
        // left out of the comparison.
        expected["."] = after.at(".");
        EXPECT_EQ(after, expected);
        if (c.dialog) {
            EXPECT_EQ(after.at("Poem.tmp").bytes, "poem\r\n");
        }
        fake.confirmAnswers = {ConfirmAnswer::No};
        editor.close();
        ASSERT_FALSE(editor.isVisible());
    }
}

// Text kept for a file opened with Open is offered back as it is for the default file; a kept
// text that shares its file with another name (a hard link someone planted) is not.
TEST_F(Editor, OpenOffersTheKeptTextOfTheFileItLoads)
{
    folder.write("Verse.txt", "verse\r\n");
    makeFolder("other");
    folder.write("other/Poem.txt", "poem\r\n");
    folder.write("other/Poem.unsaved.txt", "kept poem\r\n");
    folder.write("secret.txt", "secret\r\n");
    // The linked name has the form of a kept text for Verse.txt. Offering it would bring the
    // content of secret.txt into the editor, and the next save would remove the name.
    ASSERT_EQ(::link("secret.txt", "Verse.unsaved.txt"), 0);
    editor.show();
    EXPECT_TRUE(fake.confirmations.isEmpty()) << "a hard-linked kept text was offered";
    fake.confirmAnswers = {ConfirmAnswer::Yes};
    fake.fileAnswers = {folder.file("other/Poem.txt")};
    trigger("Open1");
    EXPECT_EQ(fake.confirmations, QStringList{"Unsaved changes to Poem.txt were kept in Poem.unsaved.txt when the "
                                              "program was ended. Restore them?"});
    EXPECT_EQ(text(), "kept poem\n");
    EXPECT_TRUE(modified());
    trigger("Save1");
    expectFile("other/Poem.txt", "kept poem\r\n");
    expectFile("other/Poem.unsaved.txt", nullptr);
    // The backup holds the poem as loaded and not the restored text: the snapshot was made from
    // the file before the kept text replaced it in the editor.
    expectFile("other/Poem.bak", "poem\r\n");
    expectFile("secret.txt", "secret\r\n");
    EXPECT_TRUE(fake.errors.isEmpty());
}

// A backup is readable by no more users than its file is at the save.
TEST_F(Editor, TheBackupTakesThePermissionsOfTheFileAtTheSave)
{
    folder.write("Verse.txt", "verse\r\n");
    ASSERT_EQ(::chmod("Verse.txt", 0644), 0);
    editor.show();
    EXPECT_EQ(fileState("Verse.tmp").mode, 0644u);
    // The snapshot was made with mode 0644. Renaming it as it is would give a backup that others
    // can read while the file itself is now private, so the mode has to be brought into line at
    // the save.
    ASSERT_EQ(::chmod("Verse.txt", 0600), 0);
    type("x");
    fake.confirmAnswers = {ConfirmAnswer::Yes};   // a change of mode is a change of the file
    trigger("Save1");
    EXPECT_EQ(fake.confirmations, QStringList{"Verse.txt was changed by another program since it was opened. "
                                              "Save anyway?"});
    EXPECT_EQ(fileState("Verse.bak").mode, 0600u);
    EXPECT_EQ(fileState("Verse.bak").bytes, "verse\r\n");
    EXPECT_EQ(fileState("Verse.txt").mode, 0600u);
}

struct SwapCase {
    const char* name;
    const char* protection;   // fs.protected_symlinks
    ConfirmAnswer answer;
    bool written;             // the user's own file takes the text
    bool error;
};

// Another user owns the shared verse file in a sticky folder; while the editor has it open they
// move it away and put a link to a file of the user's in its place. The save asks, naming where
// the name leads now or why it cannot be followed; No writes nothing, and Yes writes the user's
// file only where the kernel follows the link.
TEST_F(Editor, ALinkSwappedInWhileTheFileIsOpenIsAskedAboutAndFollowedOnlyAsTheKernelAllows)
{
    const std::optional<Account> other = ensureAccount("qd-other");
    if (!other)
        GTEST_SKIP() << "another account needs root to make (useradd)";
    static constexpr std::array<SwapCase, 4> cases{{
        {"protection on, No", "1", ConfirmAnswer::No, false, false},
        {"protection on, Yes", "1", ConfirmAnswer::Yes, false, true},
        {"protection off, No", "0", ConfirmAnswer::No, false, false},
        {"protection off, Yes", "0", ConfirmAnswer::Yes, true, false},
    }};
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, so that both kernel behaviours are covered whatever the machine
        // is set to.
        Sysctl symlinks("fs/protected_symlinks");
        ASSERT_TRUE(symlinks.set(c.protection));
        QTemporaryDir home;
        const std::string bashrc = home.filePath(QStringLiteral(".bashrc")).toStdString();
        std::ofstream(bashrc) << "echo mine\n";
        ScratchFolder shared;
        // Sticky and open to everyone is the kind of folder the kernel setting applies to: there a
        // link is followed only if its owner is the user following it or the owner of the folder.
        ASSERT_EQ(::chmod(shared.path().toLocal8Bit().constData(), 01777), 0);
        shared.write("Shared.txt", "theirs\r\n");
        ASSERT_EQ(::chown("Shared.txt", other->uid, other->gid), 0);
        ASSERT_EQ(::chmod("Shared.txt", 0666), 0);
        AppSettings.VerseName = "Shared.txt";
        editor.show();
        type("x");
        const std::string sharedName = shared.file("Shared.txt").toStdString();
        const std::string moved = shared.file("Moved.txt").toStdString();
        // Done as the other account so that the link belongs to it; a link made by root would be
        // followed in both settings. The sticky folder allows the rename because that account owns
        // the file. A child that could not run counts as a failure through value_or().
        ASSERT_TRUE(asUser(*other, [&] {
            return ::rename(sharedName.c_str(), moved.c_str()) == 0 && ::symlink(bashrc.c_str(), sharedName.c_str()) == 0;
        }).value_or(false));
        const FileState homeBefore = fileState(bashrc);
        const FileState link = fileState(sharedName);
        const FileState theirs = fileState(moved);
        fake.errors.clear();
        fake.confirmations.clear();
        fake.confirmAnswers = {c.answer};
        trigger("Save1");
        // Wrapped in a string because comparing two character pointers would compare addresses.
        // With protection on, the kernel refuses the link and its reason is in the question; with
        // it off, the question names the file the link leads to.
        const QString question = c.protection == std::string("1")
                                     ? QStringLiteral("Shared.txt cannot be followed to the file that was opened "
                                                      "(Permission denied). Save anyway?")
                                     : QStringLiteral("Shared.txt now leads to %1, not to the file that was opened. "
                                                      "Save anyway?")
                                           .arg(QString::fromStdString(bashrc));
        EXPECT_EQ(fake.confirmations, QStringList{question});
        EXPECT_EQ(fake.errors, c.error ? QStringList{"Cannot create file Shared.txt."} : QStringList{});
        EXPECT_EQ(modified(), !c.written);
        FileState homeAfter = homeBefore;
        // The text loaded from the shared file with the typed x in front. It reaches the user's
        // file only in the row with protection off and Yes.
        if (c.written)
            homeAfter.bytes = "xtheirs\r\n";
        FileState now = fileState(bashrc);
        now.inode = homeAfter.inode;   // a save by rename gives the user's file a new inode
        EXPECT_EQ(now, homeAfter);
        // Compared even after a written save: the save goes through the link to its target and
        // leaves the link standing, and the file that was moved away is not touched either.
        EXPECT_EQ(fileState(sharedName), link);
        EXPECT_EQ(fileState(moved), theirs);
        EXPECT_EQ(shared.exists("Shared.bak"), c.written) << "only a save moves the snapshot";
        fake.confirmAnswers = {ConfirmAnswer::No};
        editor.close();
        ASSERT_FALSE(editor.isVisible());
    }
}
}

namespace {
// A screen reader names the text by the file it holds, as the caption shows it: at each showing,
// after Open and after Save As, by the bare name.
TEST_F(Editor, TheTextIsNamedByItsFile)
{
    folder.write("Verse.txt", "verse\r\n");
    makeFolder("other");
    folder.write("other/Poem.txt", "poem\r\n");
    // Asks the accessibility interface anew at each call, as a screen reader does, so it shows the
    // name at that moment.
    const auto name = [this] { return QAccessible::queryAccessibleInterface(editor.RichEdit1)->text(QAccessible::Name); };
    editor.show();
    EXPECT_EQ(name(), "Verse.txt");
    fake.fileAnswers = {folder.file("other/Poem.txt")};
    trigger("Open1");
    EXPECT_EQ(name(), "Poem.txt");
    fake.fileAnswers = {folder.file("other/Song.txt")};
    trigger("SaveAs1");
    EXPECT_EQ(name(), "Song.txt");
    // An explicit cancel. The name has to stay that of the file last saved and may not change to
    // something chosen earlier.
    fake.fileAnswers = {std::nullopt};
    trigger("Open1");
    EXPECT_EQ(name(), "Song.txt");
}
}
