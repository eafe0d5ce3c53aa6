/*
 * Draws a month as a grid, lets mouse and keys pick a day in it, and presents each cell to screen
 * readers. The date setters all lead to takeDate, which checks the date, lays the grid out again,
 * repaints, announces the selection and emits changed(). A held mouse button only moves a
 * provisional day in m_trackedDay; the release commits it through selectByUser, which the keys use
 * too. The accessible classes store no date of their own: they ask the calendar at each query, so
 * they cannot fall behind it.
 */
#include "ui/CalGrid.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "translations/Language.h"
#include "ui/AccessibleParts.h"
#include "ui/Geometry.h"
#include "ui/Guards.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDate>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <qdrawutil.h>

#include <array>

namespace {
constexpr GridCell noCell{-1, -1};

QString weekdayName(int weekday)   // Sunday 0
{
    static const std::array<const char*, 7> fallback = {
        QT_TRANSLATE_NOOP("TCalendar", "Sun"), QT_TRANSLATE_NOOP("TCalendar", "Mon"),
        QT_TRANSLATE_NOOP("TCalendar", "Tue"), QT_TRANSLATE_NOOP("TCalendar", "Wed"),
        QT_TRANSLATE_NOOP("TCalendar", "Thu"), QT_TRANSLATE_NOOP("TCalendar", "Fri"),
        QT_TRANSLATE_NOOP("TCalendar", "Sat"),
    };
    // QLocale numbers the days Monday 1 to Sunday 7, so only Sunday's 0 needs changing.
    const QString name = interfaceLocale().dayName(weekday == 0 ? 7 : weekday, QLocale::ShortFormat);
    return name.isEmpty() ? TCalendar::tr(fallback[weekday]) : name;
}

// A dotted rectangle in the selection's text colour, seen on any highlight colour.
void paintFocusRect(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.save();
    painter.setPen(QPen(color, 1, Qt::DotLine));
    painter.drawRect(rect);
    painter.restore();
}

// Numbers the cells row by row: column 3 of row 2 is 2 * 7 + 3 = 17, and child() undoes it with 17
// % 7 = 3 and 17 / 7 = 2. Both directions must stay in step, as announcements name cells by this
// number.
int cellIndex(int column, int row)
{
    return row * GridColumns + column;
}

// One cell of the grid for screen readers: a column header or a day cell.
class CalendarCellAccessible : public AccessiblePart {
public:
    CalendarCellAccessible(TCalendar* calendar, int column, int row)
        : m_calendar(calendar), m_column(column), m_row(row)
    {
    }

    bool isValid() const override { return !m_calendar.isNull(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_calendar); }

    // A day cell shows its number; its description is the whole date, which the screen shows
    // around the grid in the month tab and the year field, and the chosen day's note after it.
    QString text(QAccessible::Text t) const override
    {
        if (!m_calendar)
            return {};
        if (t == QAccessible::Name)
            return m_calendar->cellText(m_column, m_row);
        const int day = m_calendar->cellDay(m_column, m_row);
        // Headers and blank cells have day 0 and get no description, so the date built below is a
        // real one.
        if (t != QAccessible::Description || !day)
            return {};
        const QString date =
            interfaceLocale().toString(QDate(m_calendar->Year(), m_calendar->Month(), day), QLocale::LongFormat);
        // The note belongs to the stored date, so during a drag the day under the pointer gets
        // none.
        const QString note = day == m_calendar->Day() ? m_calendar->dayNote() : QString();
        return note.isEmpty() ? date : date + QStringLiteral(". ") + note;
    }

    QRect rect() const override
    {
        if (!m_calendar)
            return {};
        // Cell rectangles are relative to the widget, while accessibility clients expect screen
        // coordinates.
        const QRect local = m_calendar->cellRect(m_column, m_row);
        return QRect(m_calendar->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return m_row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_calendar || m_calendar->cellDay(m_column, m_row) == 0)
            return s;
        const GridCell selected = m_calendar->selectedCell();
        s.selectable = true;
        s.focusable = true;
        // selectedCell() follows the pointer during a drag, so the state matches what is painted,
        // not the stored day.
        s.selected = selected.column == m_column && selected.row == m_row;
        s.focused = s.selected && m_calendar->hasFocus();
        return s;
    }

    int column() const { return m_column; }
    int row() const { return m_row; }

private:
    // A client may still hold a cell after the calendar is destroyed; the pointer is then null,
    // which isValid() reports and the other queries check.
    QPointer<TCalendar> m_calendar;
    int m_column, m_row;
};

// The grid as a table of 49 cells.
class CalendarAccessible : public QAccessibleWidget {
public:
    explicit CalendarAccessible(TCalendar* calendar) : QAccessibleWidget(calendar, QAccessible::Table) {}

    int childCount() const override { return GridColumns * GridRows; }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return m_cells.part(index, [this, index] {
            return new CalendarCellAccessible(calendar(), index % GridColumns, index / GridColumns);
        });
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* cell = dynamic_cast<const CalendarCellAccessible*>(child);
        // A cell of another calendar has another parent and gives -1, although its column and row
        // would fit here.
        return cell && cell->parent() == this ? cellIndex(cell->column(), cell->row()) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const GridCell cell = calendar()->cellAt(calendar()->mapFromGlobal(QPoint(x, y)));
        // Only -1 means no cell: the header, row 0, has accessible cells as well.
        return cell.row < 0 ? nullptr : child(cellIndex(cell.column, cell.row));
    }

private:
    TCalendar* calendar() const { return static_cast<TCalendar*>(widget()); }

    mutable AccessibleParts m_cells;
};

// Qt offers objects of all kinds to a factory; a null answer leaves the object to the others. The
// widget check comes before the cast.
QAccessibleInterface* calendarAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TCalendar::staticMetaObject.className()) && object && object->isWidgetType())
        return new CalendarAccessible(static_cast<TCalendar*>(object));
    return nullptr;
}
}

TCalendar::TCalendar(QWidget* parent) : QWidget(parent)
{
    // The static makes the first calendar install the factory once for all later ones; the comma
    // expression gives the void call a value to store.
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(calendarAccessibleFactory), true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so paintEvent must cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The clock is read once, so year, month and day cannot come from either side of midnight.
    const TDateTime now = Now();
    m_year = now.year;
    m_month = now.month;
    m_day = now.day;
    m_grid = LayOutMonth(m_year, m_month, StartOfWeek);
}

void TCalendar::setYear(int year)
{
    if (year < 1 || year == m_year)
        return;
    // The day goes along unchanged: from 29 February 2024, setYear(2023) asks for a date that does
    // not exist and throws.
    takeDate(year, m_month, m_day);
}

void TCalendar::setMonth(int month)
{
    if (month < 1 || month > 12 || month == m_month)
        return;
    // Nothing is clamped here either: on 31 January, setMonth(2) throws, so a caller that wants
    // the move must lower the day first.
    takeDate(m_year, month, m_day);
}

void TCalendar::setDay(int day)
{
    if (day < 1 || day > m_grid.days || day == m_day)
        return;
    takeDate(m_year, m_month, day);
}

void TCalendar::setDate(int year, int month, int day)
{
    // Staying silent on the same date also lets a changed() handler write the date back without
    // starting a loop.
    if (year == m_year && month == m_month && day == m_day)
        return;
    takeDate(year, month, day);
}

void TCalendar::takeDate(int year, int month, int day)
{
    // The check precedes all assignments, so a throw leaves date and grid matching each other and
    // emits nothing.
    if (!DateExists(year, month, day))
        throw EConvertError(QT_TRANSLATE_NOOP("Exception", "Invalid argument to date encode"), std::string());
    m_year = year;
    m_month = month;
    m_day = day;
    // The new layout must be in place before the announcement and the signal, since both can lead
    // to cell lookups in m_grid.
    m_grid = LayOutMonth(year, month, StartOfWeek);
    update();
    announceSelection();
    emit changed();
}

QString TCalendar::cellText(int column, int row) const
{
    if (row == 0)
        return weekdayName(WeekdayOfColumn(column, StartOfWeek));
    const int day = cellDay(column, row);
    return day ? QString::number(day) : QString();
}

int TCalendar::columnWidth() const
{
    // Seven columns have six lines between them. A width of 428 gives (428 - 6) / 7 = 60, and the
    // 2 pixels left over stay at the right edge.
    return (width() - 6 * GridLineWidth) / GridColumns;
}

int TCalendar::rowHeight() const
{
    return (height() - 6 * GridLineWidth) / GridRows;
}

QRect TCalendar::cellRect(int column, int row) const
{
    return QRect(column * (columnWidth() + GridLineWidth), row * (rowHeight() + GridLineWidth), columnWidth(),
                 rowHeight());
}

GridCell TCalendar::cellAt(const QPoint& point) const
{
    // Negative coordinates are refused first because integer division rounds towards zero: -5 / 61
    // is 0 and would hit the first column.
    if (point.x() < 0 || point.y() < 0 || columnWidth() <= 0 || rowHeight() <= 0)
        return noCell;
    // With columns 60 wide the step is 61: x = 60, the line, still gives column 0, and x = 61
    // gives column 1.
    const int column = point.x() / (columnWidth() + GridLineWidth);
    const int row = point.y() / (rowHeight() + GridLineWidth);
    // The leftover pixels end up here: in a width of 428, x = 427 gives 427 / 61 = 7, one past the
    // last column.
    if (column >= GridColumns || row >= GridRows)
        return noCell;
    return {column, row};
}

QSize TCalendar::sizeHint() const
{
    return designRect(4, 61, 428, 182).size();
}

void TCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // White covers the strips that the rounding of the cell sizes leaves at the right and bottom.
    painter.fillRect(rect(), Qt::white);
    const QRect lines(0, 0, GridColumns * (columnWidth() + GridLineWidth), GridRows * (rowHeight() + GridLineWidth));
    // The grid lines are not drawn one by one: this fill shows through the gaps between the cells
    // painted over it.
    painter.fillRect(lines, palette().color(QPalette::Mid));
    for (int row = 0; row < GridRows; ++row)
        for (int column = 0; column < GridColumns; ++column)
            paintCell(painter, column, row);
}

void TCalendar::paintCell(QPainter& painter, int column, int row) const
{
    const QRect cell = cellRect(column, row);
    // Day cells are white whatever the palette, so their numbers are black whatever it says of text.
    QColor textColor = Qt::black;
    if (row == 0) {
        qDrawShadePanel(&painter, cell, palette(), false, 1, &palette().brush(QPalette::Button));
        textColor = palette().color(QPalette::ButtonText);
    } else {
        const GridCell selected = selectedCell();
        const bool isSelected = selected.column == column && selected.row == row;
        painter.fillRect(cell, isSelected ? palette().color(QPalette::Highlight) : QColor(Qt::white));
        if (isSelected) {
            textColor = palette().color(QPalette::HighlightedText);
            // drawRect with a one-pixel pen reaches one pixel past the rectangle's right and
            // bottom, so taking 2 off there and 1 at the left and top leaves an even margin.
            if (hasFocus())
                paintFocusRect(painter, cell.adjusted(1, 1, -2, -2), textColor);
        }
    }
    painter.setPen(textColor);
    painter.drawText(cell, Qt::AlignCenter, cellText(column, row));
}

void TCalendar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The header row is fixed: a press there selects nothing and starts no selection.
    const GridCell cell = cellAt(event->position().toPoint());
    if (cell.row < 1)
        return;
    // Tracking starts from the current day, so a press on a blank cell still begins a drag;
    // released there, it commits the same day, which setDay ignores.
    m_trackedDay = m_day;
    track(event->position().toPoint());
}

void TCalendar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_trackedDay)
        track(event->position().toPoint());
}

void TCalendar::mouseReleaseEvent(QMouseEvent* event)
{
    // A release whose press was on the header, or outside the cells, has no tracked day and
    // commits nothing.
    if (event->button() != Qt::LeftButton || !m_trackedDay)
        return;
    track(event->position().toPoint());
    const int day = m_trackedDay;
    // Cleared before the commit, so that changed() handlers and the announcement see the stored
    // day, and the old day shows again if the commit fails.
    m_trackedDay = 0;
    update();
    selectByUser(day);
}

void TCalendar::track(const QPoint& point)
{
    const GridCell cell = cellAt(point);
    const int day = cell.row < 0 ? 0 : cellDay(cell.column, cell.row);
    // Over blank cells, the header or the outside, the last day stays highlighted; the same day
    // again is not announced twice.
    if (day == 0 || day == m_trackedDay)
        return;
    m_trackedDay = day;
    update();
    announceSelection();
}

void TCalendar::selectByUser(int day)
{
    // setDay runs the changed() handlers, and an exception from them must not pass through Qt's
    // event handling.
    runGuarded([this, day] { setDay(day); });
}

void TCalendar::keyPressEvent(QKeyEvent* event)
{
    const GridCell target = keyTarget(event);
    if (target.row < 0) {
        // Keys without a target go on to the base class, which leaves them for the parent widgets.
        QWidget::keyPressEvent(event);
        return;
    }
    // While the button is held the key is swallowed, so the date does not change under a drag.
    if (m_trackedDay)
        return;
    // A blank target leaves the date alone: Home in a first week that starts with blanks does
    // nothing.
    if (const int day = cellDay(target.column, target.row))
        selectByUser(day);
}

// Moves by cells, not by dates: Right in the last column stays there rather than going on to the
// next week. The target may be blank, which the caller checks.
GridCell TCalendar::keyTarget(const QKeyEvent* event) const
{
    const GridCell from = DayCell(m_grid, m_day);
    const bool control = event->modifiers() & Qt::ControlModifier;
    constexpr int firstDayRow = 1, lastDayRow = GridRows - 1, lastColumn = GridColumns - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        return {std::max(from.column - 1, 0), from.row};
    case Qt::Key_Right:
        return {std::min(from.column + 1, lastColumn), from.row};
    case Qt::Key_Up:
        return {from.column, std::max(from.row - 1, firstDayRow)};
    case Qt::Key_Down:
        return {from.column, std::min(from.row + 1, lastDayRow)};
    case Qt::Key_Home:
        return {0, control ? firstDayRow : from.row};
    case Qt::Key_End:
        return {lastColumn, control ? lastDayRow : from.row};
    case Qt::Key_PageUp:
        return {from.column, firstDayRow};
    case Qt::Key_PageDown:
        return {from.column, lastDayRow};
    default:
        return noCell;
    }
}

// Qt announces the grid itself once this handler returns, and a reader speaks the last focus it
// hears: the chosen day's announcement is queued to follow it.
void TCalendar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // With this as the context object, the queued call is dropped if the calendar is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { announceSelection(); });
}

void TCalendar::announceSelection()
{
    if (!QAccessible::isActive())
        return;
    const GridCell cell = selectedCell();
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(cellIndex(cell.column, cell.row));
    QAccessible::updateAccessibility(&selection);
    // Without this test, a date changed from another control would draw the reader's focus away
    // from that control.
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(cellIndex(cell.column, cell.row));
        QAccessible::updateAccessibility(&focus);
    }
}
