#include "core/Clock.h"
#include "core/Settings.h"
#include "support/Support.h"
#include "ui/About.h"
#include "ui/Cal.h"
#include "ui/Edit.h"
#include "ui/Main.h"
#include "ui/Options.h"
#include "ui/Program.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {
// The real font chooser; every other box is the fake one.
class WithFontChooser : public FakeDialogs {
public:
    FontChoice chooseFont(QWidget* parent, const FontChoice& initial) override
    {
        return Dialogs::chooseFont(parent, initial);
    }
};

// A focused control by its own name, or by that of the control it is a part of (the bar of the
// month tabs, the edits of the year field and of the colour boxes). The parts of Qt's font dialog
// have no names of ours, and are known by what a screen reader calls them.
QString knownAs(QWidget* focus)
{
    if (!focus)
        return QStringLiteral("nothing");
    for (QWidget* w = focus; w && !w->isWindow(); w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return purposeOf(QAccessible::queryAccessibleInterface(focus));
}

// Where the focus goes at each of count presses of key, starting from where it stands.
QStringList walk(Qt::Key key, qsizetype count)
{
    QStringList reached;
    for (qsizetype press = 0; press < count; ++press) {
        QTest::keyClick(QApplication::focusWidget(), key);
        reached << knownAs(QApplication::focusWidget());
    }
    return reached;
}

void open(QWidget* window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
}

// The modal window that the keys have opened, once it is up and active.
QWidget* modalWindow()
{
    const bool up = QTest::qWaitFor([] {
        const QWidget* w = QApplication::activeModalWidget();
        return w && w->isActiveWindow();
    });
    return up ? QApplication::activeModalWidget() : nullptr;
}

class KeyboardUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        removeProfile();
        folder.write(QStringLiteral("Verse.txt"), "[0315]\r\nA verse\r\n[end]\r\n");
        SetClock([] { return TDateTime{2024, 3, 15, 9, 0, 0}; });
        createWindows();
        frmMain->calendarWindow();
        open(frmMain);
    }

    void TearDown() override
    {
        destroyWindows();
        SetClock({});
        removeProfile();
    }

    WithFontChooser dialogs;
    ScratchFolder folder;
};

// Each window from the control that has the focus when it opens, round its Tab order and back.
TEST_F(KeyboardUser, TabReachesEveryControlInTheDesignedOrder)
{
    struct Window {
        const char* name;
        std::function<void()> open;
        QStringList order;   // the first has the focus at opening
    };
    const auto openMain = [] {};
    const auto openOther = [](QWidget* (*window)()) { return [window] { open(window()); }; };
    const Window windows[] = {
        {"main window", openMain, {"Memo1"}},
        {"about box", openOther([]() -> QWidget* { return &frmMain->aboutBox(); }), {"Button1", "Memo2"}},
        {"calendar", openOther([]() -> QWidget* { return frmMain->frmCal(); }), {"TabControl1", "SpinEdit2", "Calendar1"}},
        {"options", openOther([]() -> QWidget* { return &frmMain->optionsDialog(); }),
         {"Button1", "CheckBox1", "CheckBox2", "Button3", "ComboBox1", "ComboBox2", "Button2", "Button4"}},
        {"editor", openOther([]() -> QWidget* { return &frmMain->textEditor(); }), {"RichEdit1"}},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        w.open();
        EXPECT_EQ(knownAs(QApplication::focusWidget()), w.order.first());
        QStringList round = w.order.mid(1);
        round << w.order.first();
        EXPECT_EQ(walk(Qt::Key_Tab, w.order.size()), round);
        QStringList back(w.order.crbegin(), w.order.crend());
        EXPECT_EQ(walk(Qt::Key_Backtab, w.order.size()), back);
        if (QApplication::activeWindow() != frmMain)
            QApplication::activeWindow()->hide();
    }
}

TEST_F(KeyboardUser, FontChooserTabsThroughItsListsFieldsAndButtons)
{
    const QStringList order{"Font",      "Font style",     "Size",     "Strikeout", "Underline",
                            "Sample",    "Writing System", "colorBox", "OK",        "Cancel"};
    open(&frmMain->optionsDialog());
    QStringList round, back;
    QTimer::singleShot(0, frmMain->frmOptions(), [&] {
        QWidget* chooser = modalWindow();
        ASSERT_NE(chooser, nullptr);
        round << knownAs(QApplication::focusWidget()) << walk(Qt::Key_Tab, order.size());
        back = walk(Qt::Key_Backtab, order.size());
        chooser->close();
    });
    frmMain->frmOptions()->Button2->setFocus();
    QTest::keyClick(frmMain->frmOptions()->Button2, Qt::Key_Space);
    QStringList expected = order;
    expected << order.first();
    EXPECT_EQ(round, expected);
    EXPECT_EQ(back, QStringList(order.crbegin(), order.crend()));
}

// Every window opens from the menus by its access keys, and closes with its usual key: Esc, except
// the calendar, which only the window's close box or the desktop's close key (Alt+F4) closes.
TEST_F(KeyboardUser, MenusOpenEveryWindowAndItsKeyClosesIt)
{
    const auto menu = [](Qt::Key title, Qt::Key item) {
        return [title, item] {
            QTest::keyClick(frmMain->Memo1, title, Qt::AltModifier);
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr) << "no menu opened";
            QTest::keyClick(popup, item);
        };
    };
    const auto escape = [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
    struct Opening {
        const char* window;
        std::function<void()> keys;   // they return once the window is closed again
        std::function<void(QWidget*)> close;
    };
    const Opening openings[] = {
        {"frmOptions", menu(Qt::Key_F, Qt::Key_P), escape},
        {"frmCal", menu(Qt::Key_V, Qt::Key_C),
         [escape](QWidget* calendar) {
             escape(calendar);
             EXPECT_TRUE(calendar->isVisible()) << "Esc closed the calendar";
             calendar->windowHandle()->close();
         }},
        {"frmEdit", menu(Qt::Key_V, Qt::Key_E), escape},
        {"frmAbout", menu(Qt::Key_A, Qt::Key_A), escape},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.window);
        QString reached;
        bool closed = false;
        QTimer::singleShot(0, frmMain, [&o, &reached, &closed] {
            QWidget* window = modalWindow();
            if (!window)
                return;
            reached = window->objectName();
            o.close(window);
            closed = !window->isVisible();
            if (!closed)
                window->hide();
        });
        o.keys();
        EXPECT_EQ(reached, QLatin1String(o.window));
        EXPECT_TRUE(closed);
        open(frmMain);   // as the desktop hands the focus back
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}
}
