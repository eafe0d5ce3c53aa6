/*
 * Opens the about box and checks what a user sees and can do in it: its texts, its place on the
 * screen, its keys and the guide it shows. Each test gets a new box from the fixture, and most of
 * them call open() first, since key presses and focus checks need an active window. Tests that go
 * through several openings hide the box in between, because the texts, the position and the focus
 * are set anew at each showing.
 */
#include "support/Support.h"
#include "ui/About.h"
#include "ui/Panels.h"
#include "ui/TextArea.h"
#include "ui/Values.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QFontMetricsF>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
class AboutBox : public ::testing::Test {
protected:
    void TearDown() override { about.hide(); }

    // Shows the box the way a user meets it: on screen and active.
    void open()
    {
        about.show();
        about.activateWindow();
        // A failed ASSERT in a helper leaves just the helper: the test is marked as failed but
        // goes on after its call to open().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    }

    // Declared before the box, so the fake is in place when the box is built and is still there
    // when it is destroyed.
    FakeDialogs fake;
    TfrmAbout about;
};

TEST_F(AboutBox, PanelsAreEmptyUntilTheBoxIsOpened)
{
    // The texts come with the showing and not with the construction, so a box that was never shown
    // has none.
    EXPECT_EQ(about.Panel1->text(), QString());
    EXPECT_EQ(about.Panel2->text(), QString());
}

TEST_F(AboutBox, EveryOpeningShowsNameVersionAndDateAgain)
{
    for (int opening = 0; opening < 3; ++opening) {
        // Wrong texts are planted before each opening. A box that filled its panels just once
        // would pass the first round and fail the second.
        about.Panel1->setText(QStringLiteral("stale"));
        about.Panel2->setText(QStringLiteral("stale"));
        open();
        EXPECT_EQ(about.Panel1->text(), QStringLiteral("Quillday 97 v2.0")) << "opening " << opening;
        EXPECT_EQ(about.Panel2->text(), QStringLiteral("26 April 1997")) << "opening " << opening;
        about.hide();
    }
}

TEST_F(AboutBox, OkClosesTheModalBoxWithTheCancelResult)
{
    QString shown;
    // exec() does not return until the box closes, so the click has to be queued beforehand; the
    // timer fires once the loop inside exec() runs. The click comes even if the window never
    // became active, so the test cannot hang there, and shown then stays empty and fails the check
    // below.
    QTimer::singleShot(0, &about, [this, &shown] {
        if (QTest::qWaitForWindowActive(&about))
            shown = about.Panel1->text();
        QTest::mouseClick(about.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(about.exec(), QDialog::Rejected);
    EXPECT_EQ(shown, QStringLiteral("Quillday 97 v2.0"));
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutBox, IsCentredOnTheScreenAtEachShowing)
{
    const QPoint screenCentre = about.screen()->geometry().center();
    for (int opening = 0; opening < 2; ++opening) {
        open();
        // One pixel of slack for rounding: the centre of a rectangle with an even side falls
        // between two pixels.
        EXPECT_LE((about.frameGeometry().center() - screenCentre).manhattanLength(), 1) << "opening " << opening;
        // Moved away on purpose, so that the second opening has to centre the box again and cannot
        // pass by staying where it was.
        about.move(3, 3);
        about.hide();
    }
}

TEST_F(AboutBox, ShowsTheUserGuide)
{
    const QString guide = about.Memo2->toPlainText();
    EXPECT_TRUE(guide.startsWith(QStringLiteral("Introduction\n------------\n"))) << guide.left(40).toStdString();
    EXPECT_TRUE(guide.contains(QStringLiteral("\nNew Features in this version\n")));
    EXPECT_TRUE(guide.contains(QStringLiteral("\nThe Verse File\n")));
}

TEST_F(AboutBox, EveryLineOfTheGuideFitsTheBoxUnwrapped)
{
    open();
    const QFontMetricsF metrics(about.Memo2->font());
    // The document keeps its margin on both sides of the text, hence twice. A line wider than what
    // is left would be wrapped.
    const qreal room = about.Memo2->viewport()->width() - 2 * about.Memo2->document()->documentMargin();
    for (const QString& line : about.Memo2->toPlainText().split(QLatin1Char('\n')))
        EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), room) << "wrapped: " << line.toStdString();
}

TEST_F(AboutBox, GuideCanBeSelectedButNotChanged)
{
    open();
    const QString guide = about.Memo2->toPlainText();
    QTest::mouseClick(about.Memo2->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(about.Memo2->hasFocus());
    // Return and Enter are in the list because a dialog may take them as a press of its button;
    // the box must still be visible afterwards.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_A, Qt::Key_Delete, Qt::Key_Backspace})
        QTest::keyClick(about.Memo2, key);
    // Pasting reaches the text by another way than typing, so it is tried separately.
    QTest::keyClick(about.Memo2, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(about.Memo2->toPlainText(), guide);
    EXPECT_TRUE(about.Memo2->isReadOnly());
    EXPECT_TRUE(about.isVisible()) << "Enter in the guide pressed the button";

    QTest::keyClick(about.Memo2, Qt::Key_A, Qt::ControlModifier);
    // Sizes are compared and not the texts: selectedText() has a paragraph separator where
    // toPlainText() has a line feed, one character for one.
    EXPECT_EQ(about.Memo2->textCursor().selectedText().size(), guide.size());
}

// Tab and Shift+Tab go between the button and the guide, so a screen reader can read the guide.
TEST_F(AboutBox, TabGoesBetweenTheButtonAndTheGuide)
{
    open();
    ASSERT_EQ(QApplication::focusWidget(), about.Button1);
    const std::pair<Qt::Key, QWidget*> presses[] = {
        {Qt::Key_Tab, about.Memo2},
        {Qt::Key_Tab, about.Button1},
        {Qt::Key_Backtab, about.Memo2},
        {Qt::Key_Backtab, about.Button1},
    };
    for (const auto& [key, reached] : presses) {
        // The key goes to whichever widget has the focus now, so each press starts from where the
        // one before it ended.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), reached) << QKeySequence(key).toString().toStdString();
    }
}

TEST_F(AboutBox, EachOpeningStartsOnOkWhereverTheFocusWasLeft)
{
    open();
    // Leaves the focus on the guide before hiding, so the next opening has something to reset.
    QTest::keyClick(about.Button1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), about.Memo2);
    about.hide();
    open();
    // The box's own focus: the offscreen platform may not hand a reopened window the focus itself.
    EXPECT_EQ(about.focusWidget(), about.Button1);
}

// Enter on OK and Esc anywhere close the box; Enter in the guide does nothing.
TEST_F(AboutBox, EnterOnOkAndEscCloseTheBox)
{
    struct Closing {
        const char* name;
        std::function<QWidget*()> focus;
        Qt::Key key;
        bool closes;
    };
    const Closing closings[] = {
        {"Enter on OK", [this] { return about.Button1; }, Qt::Key_Return, true},
        {"Esc on OK", [this] { return about.Button1; }, Qt::Key_Escape, true},
        {"Esc in the guide", [this] { return about.Memo2; }, Qt::Key_Escape, true},
        {"Enter in the guide", [this] { return about.Memo2; }, Qt::Key_Return, false},
    };
    for (const Closing& c : closings) {
        SCOPED_TRACE(c.name);
        open();
        QWidget* focus = c.focus();
        // Set by hand because each opening starts on the button, while two of the cases need the
        // guide.
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focus, c.key);
        EXPECT_EQ(!about.isVisible(), c.closes);
        // Enter in the guide leaves the box open; hiding it here gives every case a fresh opening.
        about.hide();
    }
}

TEST_F(AboutBox, ScrollKeysOnTheButtonScrollTheGuide)
{
    open();
    QScrollBar* bar = about.Memo2->verticalScrollBar();
    // The maximum is the length of the text less one page. With pages of 100, a maximum of 250
    // means a text of 350. This leaves room for each press below to move without hitting an end
    // early.
    ASSERT_GT(bar->maximum(), 2 * bar->pageStep()) << "the guide is longer than three pages";
    const int line = bar->singleStep();
    struct Press {
        Qt::Key key;
        std::function<bool(int before, int after)> moved;
    };
    const int end = bar->maximum();
    // The order matters, as each press starts where the last one stopped. Up needs the way gained
    // by Down and PageDown, and PageUp needs End before it; at the top, Up would not move at all.
    const Press presses[] = {
        {Qt::Key_Down, [line](int before, int after) { return after == before + line; }},
        {Qt::Key_PageDown, [line](int before, int after) { return after > before + line; }},
        {Qt::Key_Up, [line](int before, int after) { return after == before - line; }},
        {Qt::Key_End, [end](int, int after) { return after == end; }},
        {Qt::Key_PageUp, [line](int before, int after) { return after < before - line; }},
        {Qt::Key_Home, [](int, int after) { return after == 0; }},
    };
    for (const Press& p : presses) {
        const int before = bar->value();
        QTest::keyClick(about.Button1, p.key);
        EXPECT_TRUE(p.moved(before, bar->value()))
            << QKeySequence(p.key).toString().toStdString() << ": " << before << " to " << bar->value();
        // Scrolling must not carry the focus over to the guide, or the next press would no longer
        // test the button.
        EXPECT_EQ(QApplication::focusWidget(), about.Button1);
        EXPECT_TRUE(about.isVisible());
    }
}

TEST_F(AboutBox, GuideSitsOnTheButtonFaceColour)
{
    // Base is the palette role a text view fills its background with, so the colour is checked
    // without reading pixels.
    EXPECT_EQ(about.Memo2->palette().color(QPalette::Base), systemColor(15));
    EXPECT_EQ(about.Memo2->palette().color(QPalette::Text), QColor(Qt::black));
}
}
