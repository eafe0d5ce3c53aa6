#pragma once

#include "core/Calendar.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

// The month calendar grid: one date, shown as a 7 by 7 grid of weekday names and day numbers.
class TCalendar : public QWidget {
    Q_OBJECT
public:
    // Starts on today's local date.
    explicit TCalendar(QWidget* parent = nullptr);

    static constexpr int StartOfWeek = 0;
    static constexpr int GridLineWidth = 1;

    int Year() const { return m_year; }
    int Month() const { return m_month; }
    int Day() const { return m_day; }

    // A value below 1, a month above 12, a day beyond the month or the current value is ignored;
    // a date that does not exist throws EConvertError and keeps the date; otherwise changed() follows.
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    // The whole date in one step; the same date changes nothing.
    void setDate(int year, int month, int day);
    // What a screen reader hears after the chosen day's date, asked for whenever it reads the day.
    using DayNote = std::function<QString(int year, int month, int day)>;
    void setDayNote(DayNote note) { m_dayNote = std::move(note); }
    QString dayNote() const { return m_dayNote ? m_dayNote(m_year, m_month, m_day) : QString(); }

    // The day a cell shows, 0 for a blank cell and the header row.
    int cellDay(int column, int row) const { return CellDay(m_grid, column, row); }
    QString cellText(int column, int row) const;
    QRect cellRect(int column, int row) const;
    // The cell under a point, a cell owning the grid lines right of and below it; {-1, -1} beyond the cells.
    GridCell cellAt(const QPoint& point) const;
    // The cell drawn as selected: the day's, or the one under the pointer while the button is held.
    GridCell selectedCell() const { return DayCell(m_grid, shownDay()); }

    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void takeDate(int year, int month, int day);
    int shownDay() const { return m_trackedDay ? m_trackedDay : m_day; }
    void track(const QPoint& point);
    void selectByUser(int day);
    GridCell keyTarget(const QKeyEvent* event) const;
    int columnWidth() const;
    int rowHeight() const;
    void paintCell(QPainter& painter, int column, int row) const;
    void announceSelection();

    int m_year = 0, m_month = 0, m_day = 0;
    MonthGrid m_grid;
    int m_trackedDay = 0;   // the day under the held left button, 0 while it is up
    DayNote m_dayNote;
};
