#pragma once

#include "core/Clock.h"
#include "core/Settings.h"
#include "ui/Geometry.h"
#include "ui/VerseDisplay.h"

#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>
#include <QStringList>

class QAction;
class QLabel;
class QMenuBar;
class QTimer;

// The status bar of the main window: it repaints only the panels that change.
class TStatusBar : public QStatusBar {
public:
    using QStatusBar::QStatusBar;

protected:
    bool event(QEvent* event) override;
};

class TfrmMain : public GeometryWindow<QMainWindow> {
public:
    TfrmMain();

    TMemo* Memo1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[4] = {};
    QTimer* Timer1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* Options1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Today1 = nullptr;
    QAction* Calendar1 = nullptr;
    QAction* EditVerses1 = nullptr;
    QAction* About2 = nullptr;

    bool StartedOnce = false;

    void FormCreate();
    void FormActivate();
    // Throws when the settings cannot be saved; the window then stays open.
    void FormClose();
    void Timer1Timer();
    void Today1Click();
    void Calendar1Click();
    void EditVerses1Click();
    void Options1Click();
    void About2Click();
    void Exit1Click();
    void ApplyMainSettings();
    void ShowDate();
    // The date panels follow the local date, and a display that showed the old day's verse
    // moves on to the new day's.
    void followDate();
    void ShowTime();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TDateTime m_dateShown;   // in the date panels
    void createDisplay();
    void createStatusBar();
    void createMenu();
    void createClock();
};

extern TfrmMain* frmMain;

QString MonthName(unsigned month);

// The long time format from the locale's four time settings.
struct TimeFormat {
    bool leadingZero = false;
    bool twelveHour = true;
    QString separator = QStringLiteral(":");
    QString am = QStringLiteral("am");
    QString pm = QStringLiteral("pm");
};
TimeFormat localeTimeFormat(const QLocale& locale = QLocale::system());   // with the fall-backs above
QString formatTime(const TimeFormat& format, int hour, int minute, int second);
