#pragma once

#include "core/Clock.h"
#include "core/Settings.h"
#include "ui/Geometry.h"
#include "ui/TimeFormat.h"
#include "ui/VerseDisplay.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QStatusBar>

#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QTimer;
class TfrmAbout;
class TfrmCal;
class TfrmEdit;
class TfrmOptions;

// The status bar of the main window: it repaints only the panels that change.
class TStatusBar : public QStatusBar {
public:
    using QStatusBar::QStatusBar;

protected:
    bool event(QEvent* event) override;
};

class TfrmMain : public GeometryWindow<QMainWindow> {
    Q_DECLARE_TR_FUNCTIONS(TfrmMain)

public:
    TfrmMain();
    ~TfrmMain() override;   // and with it the windows it made

    // The windows it opens, each made when first needed: making one shows nothing and changes no
    // setting, so a start that never opens it is spared its cost. The calendar then takes its
    // saved bounds and state, which the settings hold until then.
    TfrmAbout& aboutBox();
    TfrmCal& calendarWindow();
    TfrmOptions& optionsDialog();
    TfrmEdit& textEditor();
    // The same windows, or null while not yet made.
    TfrmAbout* frmAbout() const { return m_frmAbout.get(); }
    TfrmCal* frmCal() const { return m_frmCal.get(); }
    TfrmOptions* frmOptions() const { return m_frmOptions.get(); }
    TfrmEdit* frmEdit() const { return m_frmEdit.get(); }

    // Loaded as the window is made; the windows it makes are given them, and go before them.
    TAppSettings AppSettings;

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
    // The settings with the geometry of this window and of the calendar, made or not.
    void saveSettings();
    // Closing as a signal that ends the program asks: without questions, the editor's unsaved text
    // kept beside its file, what fails told on the standard error.
    void closeForSignal();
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
    // Built at start and again whenever the locale changes, so the clock follows it at its next tick.
    TimeFormat m_timeFormat = localeTimeFormat();
    // Owned here rather than as Qt children, which would make them dialogs of this window and
    // change where they open. They go before this window's controls, the editor first.
    std::unique_ptr<TfrmAbout> m_frmAbout;
    std::unique_ptr<TfrmCal> m_frmCal;
    std::unique_ptr<TfrmOptions> m_frmOptions;
    std::unique_ptr<TfrmEdit> m_frmEdit;
    void createDisplay();
    void createStatusBar();
    void createMenu();
    void createClock();
};

extern TfrmMain* frmMain;

QString MonthName(unsigned month);
