/*
 * Types into an editable combo box whose edit handler throws, and checks when the resulting errors
 * are shown and where the text, cursor and focus are afterwards. A key sent by keyClicks runs the
 * handler at once inside errors.run, but the error box opens only when the test calls
 * processEvents. A FakeDialogs made before the first key takes the place of the boxes and lists
 * their texts in order. Its subclasses act while a box is up: they read the combo box, send more
 * letters or hide the window.
 */
#include "core/Errors.h"
#include "support/Support.h"
#include "ui/TypingErrors.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// A window with one editable combo box whose every edit fails unless its text is "red".
class Typing : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        box = new QComboBox(&window);
        box->setEditable(true);
        layout->addWidget(box);
        // textEdited fires for edits made by the user, which test key events count as, so each
        // letter runs the check once on the whole text: "red" typed letter by letter fails for "r"
        // and "re", then passes.
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, &window, [this] {
            errors.run(box, [this] {
                if (box->currentText() != QLatin1String("red"))
                    throw Exception(("'" + box->currentText() + "' is no colour").toStdString());
            });
        });
        window.show();
        window.activateWindow();
        // The focus widget the tests ask for belongs to the active window, so activation has to be
        // complete before setFocus and the first key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }

    QWidget window;
    QComboBox* box = nullptr;
    TypingErrors errors{&window};
};

TEST_F(Typing, TheErrorWaitsUntilTheKeystrokeIsHandledAndTypingGoesOnWhereItWas)
{
    FakeDialogs fake;
    QTest::keyClicks(box->lineEdit(), QStringLiteral("re"));
    // Both letters have failed by now, yet nothing is shown, since no event has been processed
    // since.
    EXPECT_TRUE(fake.errors.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.errors, (QStringList{"'r' is no colour.", "'re' is no colour."}));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 2);
    QTest::keyClicks(box->lineEdit(), QStringLiteral("d"));
    QCoreApplication::processEvents();
    // "red" passes the check, so the count stays at the two earlier errors.
    EXPECT_EQ(fake.errors.size(), 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("red"));
}

// Keys still queued when a letter raises an error reach the box before the error box opens, and
// their errors join the same round.
TEST_F(Typing, KeysQueuedBehindALetterReachTheBoxBeforeTheErrorBox)
{
    struct Witness : FakeDialogs {
        QComboBox* box = nullptr;
        QStringList textsAtError;
        void showError(const QString& caption, const QString& text) override
        {
            FakeDialogs::showError(caption, text);
            textsAtError << box->currentText();
        }
    } witness;
    witness.box = box;
    QTest::keyClicks(box->lineEdit(), QStringLiteral("r"));
    const QString e = QStringLiteral("e");
    // Posted events wait in the queue until processEvents, unlike those of keyClicks, and the
    // queue owns and deletes them.
    QCoreApplication::postEvent(box->lineEdit(), new QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, e));
    QCoreApplication::postEvent(box->lineEdit(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, e));
    QCoreApplication::processEvents();
    EXPECT_EQ(witness.errors, (QStringList{"'r' is no colour.", "'re' is no colour."}));
    // Had the box opened before the "e" landed, the first entry would be "r".
    EXPECT_EQ(witness.textsAtError, (QStringList{"re", "re"}));
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 2);
}

// A quick typist's next letters land while the error box is up; the box is the focus then.
class TypingOn : public FakeDialogs {
public:
    void showError(const QString& caption, const QString& text) override
    {
        FakeDialogs::showError(caption, text);
        // The exchange empties typeAhead before the first letter goes out, so the letters are sent
        // from one box only; the box for "'re'" then finds nothing to send.
        for (const QChar letter : std::exchange(typeAhead, QString())) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
    }
    QString typeAhead;
};

TEST_F(Typing, LettersTypedWhileTheErrorBoxIsUpReachTheComboBoxAfterwards)
{
    TypingOn typist;
    typist.typeAhead = QStringLiteral("ed");
    QTest::keyClicks(box->lineEdit(), QStringLiteral("r"));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();   // the letters given back raise their own round
    EXPECT_EQ(box->currentText(), QStringLiteral("red"));
    EXPECT_EQ(typist.errors, (QStringList{"'r' is no colour.", "'re' is no colour."}));
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 3);
}

TEST_F(Typing, NothingIsGivenBackToAWindowClosedMeanwhile)
{
    struct Closing : TypingOn {
        QWidget* window = nullptr;
        void showError(const QString& caption, const QString& text) override
        {
            TypingOn::showError(caption, text);
            // The letters have been sent by the time the window hides, so they are waiting when it
            // goes; the text must stay "r", with no second error.
            window->hide();
        }
    } closing;
    closing.window = &window;
    closing.typeAhead = QStringLiteral("ed");
    QTest::keyClicks(box->lineEdit(), QStringLiteral("r"));
    QCoreApplication::processEvents();
    EXPECT_EQ(box->currentText(), QStringLiteral("r"));
    EXPECT_EQ(closing.errors, QStringList{"'r' is no colour."});
}
}
