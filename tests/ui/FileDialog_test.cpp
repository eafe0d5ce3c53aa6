#include "support/Support.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>

namespace {
struct NameCase {
    const char* what;
    FileDialogMode mode;
    const char* typed;    // into the dialog's name field, then Enter
};

// As the user does once the dialog is up and lists its folder. A box the dialog raises of its own
// is answered the cautious way, and its text kept in asked.
void typeAndPressEnter(QFileDialog* dialog, const QString& typed, QString& asked)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    const QModelIndex listed = files->index(dialog->directory().absolutePath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(listed) == 2; })) << "the folder was never listed";
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, typed);
    QTimer::singleShot(0, dialog, [&asked, dialog] {
        QWidget* box = QApplication::activeModalWidget();
        if (auto* message = qobject_cast<QMessageBox*>(box); message && box != dialog) {
            asked = message->text();
            message->reject();
        }
    });
    QTest::keyClick(name, Qt::Key_Return);
}

// The real file dialog, opened through the real seam, takes the name the user types and hands it
// back at once: Save As replaces a file that exists without a question of its own (the editor
// asks what it must), and Open takes a name of no file (the load says what is wrong with it).
TEST(FileDialog, TakesATypedNameWithoutAQuestionOfItsOwn)
{
    const std::array<NameCase, 2> cases{{
        {"Save As over a file that exists", FileDialogMode::Save, "Other.txt"},
        {"Open of a name no file has", FileDialogMode::Open, "Missing.txt"},
    }};
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        folder.write(QStringLiteral("Verse.txt"), "verse\r\n");
        folder.write(QStringLiteral("Other.txt"), "other\r\n");
        QString asked;        // the text of any box the dialog raised
        bool stayedOpen = false;
        QTimer::singleShot(0, [&asked, &stayedOpen, &c] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no file dialog opened";
            typeAndPressEnter(dialog, QLatin1String(c.typed), asked);
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });
        const QStringList filters{QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*.*)")};
        const std::optional<FileChoice> chosen = Dialogs().chooseFile(
            nullptr, c.mode, folder.file(QStringLiteral("Verse.txt")), filters, filters.first());
        EXPECT_EQ(asked, QString());
        EXPECT_FALSE(stayedOpen);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->path, folder.file(QLatin1String(c.typed)));
        EXPECT_EQ(folder.read(QStringLiteral("Other.txt")), "other\r\n") << "the dialog itself writes nothing";
    }
}
}
