#pragma once

#include "core/Clock.h"
#include "ui/Geometry.h"

#include <QCoreApplication>
#include <QDialog>

class QPushButton;
class QWidget;
class TCalendar;
class TMemo;
class TSpinEdit;
class TTabControl;

// The calendar window: any date's verse in display, the main display. Created once, hidden when
// closed, so it keeps its date between showings.
class TfrmCal : public GeometryWindow<QDialog> {
    Q_DECLARE_TR_FUNCTIONS(TfrmCal)

public:
    TfrmCal(TMemo& display, const TAppSettings& settings);

    TTabControl* TabControl1 = nullptr;
    QWidget* Panel1 = nullptr;
    TSpinEdit* SpinEdit2 = nullptr;
    QPushButton* Button6 = nullptr;
    TCalendar* Calendar1 = nullptr;

    void FormCreate();
    void FormActivate();
    void TabControl1Change();
    void SpinEdit2Change();
    void Button6Click();
    // A calendar left on the day that was today moves on to the new today; one on another day
    // keeps it.
    void followToday(const TDateTime& was, const TDateTime& today);
    void Calendar1Change();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TMemo& m_display;
    const TAppSettings& m_settings;
    void createTabs();
    void createYearPanel();
    void createCalendar();
    void lowerDayForMonth(int tabIndex);
    void showDate(const TDateTime& date);
};
