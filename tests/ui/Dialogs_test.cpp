/*
 * Checks the program's message, confirm and file dialogs, and the guards that turn an exception
 * into an error box. Where only the outcome matters, a FakeDialogs object records what would have
 * been shown; just creating it is enough for the guards to use it. The tests of the real boxes
 * first queue a look with whenModalOpens() and then make the blocking call. The look runs inside
 * the box's own event loop, checks the widget and closes it, which lets the call return its
 * answer.
 */
#include "core/Errors.h"
#include "support/Support.h"
#include "ui/Dialogs.h"
#include "ui/Guards.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {
// The real boxes are modal: this looks at the one that opens, then answers it.
void whenModalOpens(std::function<void(QWidget*)> look)
{
    // A timer of zero waits for the next turn of an event loop, and here that is the loop the
    // modal box starts. So this must be called before the box is opened, and look has to close the
    // box, or the blocked call would not return.
    QTimer::singleShot(0, [look] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no box opened";
        look(modal);
    });
}

TEST(ErrorBox, TextIsTheMessageAndAFullStop)
{
    EXPECT_EQ(errorBoxText(QStringLiteral("Cannot open file Verse.txt")), QStringLiteral("Cannot open file Verse.txt."));
    // An empty message still gets its full stop; there is no special case for it.
    EXPECT_EQ(errorBoxText(QString()), QStringLiteral("."));
}

TEST(ErrorBox, AnExceptionInAHandlerIsShownWithTheProgramsTitle)
{
    FakeDialogs fake;
    // guarded() returns a callable, as a signal handler would need, and the last pair of brackets
    // runs it. The exception must end there: if it got out, the test itself would fail.
    guarded([] { throw Exception("Unable to write to Quillday97.ini"); })();
    EXPECT_EQ(fake.errors, QStringList{"Unable to write to Quillday97.ini."});
    EXPECT_EQ(fake.errorCaptions, QStringList{"Quillday97"});
}

TEST(ErrorBox, RunGuardedSaysWhetherTheBodyRanToItsEnd)
{
    FakeDialogs fake;
    EXPECT_TRUE(runGuarded([] {}));
    // The result tells a caller whether to carry on. The box has already been shown by then, so
    // the caller has nothing left to report.
    EXPECT_FALSE(runGuarded([] { throw Exception("Cannot create file x"); }));
    EXPECT_EQ(fake.errors, QStringList{"Cannot create file x."});
}

TEST(ErrorBox, TheRealBoxHasTheErrorIconTheTextAndOneOk)
{
    Dialogs real;
    whenModalOpens([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Quillday97"));
        EXPECT_EQ(box->text(), QStringLiteral("Cannot open file a.txt."));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    real.showError(QStringLiteral("Quillday97"), QStringLiteral("Cannot open file a.txt."));
}

TEST(ConfirmBox, TheRealBoxOffersYesNoAndCancelWithYesTheDefault)
{
    Dialogs real;
    // Three rounds, one per button, each checking the whole box before it clicks. The caption
    // includes the ampersand, because the buttons are found again by their exact text.
    for (const auto& [caption, answer] : {std::pair{"&Yes", ConfirmAnswer::Yes}, std::pair{"&No", ConfirmAnswer::No},
                                          std::pair{"Cancel", ConfirmAnswer::Cancel}}) {
        whenModalOpens([caption = QString::fromLatin1(caption)](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirm"));
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            QList<QAbstractButton*> buttons = box->buttons();
            // buttons() does not promise the order on the screen, and the layout differs between
            // desktops. Sorting by global x gives the order the user sees.
            std::sort(buttons.begin(), buttons.end(),
                      [](QAbstractButton* a, QAbstractButton* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
            QStringList captions;
            for (QAbstractButton* button : buttons)
                captions << button->text();
            EXPECT_EQ(captions, (QStringList{"&Yes", "&No", "Cancel"})) << "from left to right";
            EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("&Yes"));
            EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Cancel"));
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption)
                    button->click();
        });
        EXPECT_EQ(real.confirm(QStringLiteral("Save changes to Verse.txt?")), answer) << caption;
    }
}

struct FilterCase {
    const char* filter;
    QStringList patterns;
};

TEST(FileDialog, FilterPatternsReadTheBracketsAndTakeStarDotStarForEveryFile)
{
    // The last row has no brackets, so the whole text is taken as the pattern. Two patterns in one
    // bracket are split at the space.
    const std::array cases{
        FilterCase{"Text Files (*.txt)", {"*.txt"}},
        FilterCase{"All Files (*.*)", {"*"}},
        FilterCase{"Verses (*.txt *.ver)", {"*.txt", "*.ver"}},
        FilterCase{"*.*", {"*"}},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(filterPatterns(QString::fromLatin1(c.filter)), c.patterns) << c.filter;
}

// The real dialog starts at the filter asked for, lists every file under "All Files (*.*)" and
// hands back the chosen path and filter without touching the current folder.
TEST(FileDialog, TheRealDialogListsByItsFilterAndHandsBackTheChoice)
{
    ScratchFolder folder;
    // A name without a dot tells the two readings apart: taken literally, *.* would not list
    // README, while the pattern * does.
    folder.write(QStringLiteral("README"), "no dot");
    folder.write(QStringLiteral("Verse.txt"), "verse");
    const QString before = QDir::currentPath();
    const QStringList filters{QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*.*)")};
    Dialogs real;
    whenModalOpens([&folder](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The filter asked for wins, although the initial name ends in .txt and would suit the
        // first filter.
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("All Files (*.*)"));
        EXPECT_EQ(dialog->findChild<QFileSystemModel*>()->nameFilters(), QStringList{"*"});
        dialog->selectFile(folder.file(QStringLiteral("README")));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs and checks the selection.
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<FileChoice> chosen =
        real.chooseFile(nullptr, FileDialogMode::Open, folder.file(QStringLiteral("Verse.txt")), filters,
                        QStringLiteral("All Files (*.*)"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, folder.file(QStringLiteral("README")));
    EXPECT_EQ(chosen->filter, QStringLiteral("All Files (*.*)"));
    EXPECT_EQ(QDir::currentPath(), before);

    whenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Text Files (*.txt)"));
        EXPECT_EQ(dialog->findChild<QFileSystemModel*>()->nameFilters(), QStringList{"*.txt"});
        dialog->reject();
    });
    // An empty filter name falls back to the first in the list, and a rejected dialog gives no
    // choice at all instead of an empty path.
    EXPECT_FALSE(real.chooseFile(nullptr, FileDialogMode::Save, QString(), filters, QString()).has_value());
}
}
