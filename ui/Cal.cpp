#include "ui/Cal.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/Verse.h"
#include "ui/CalGrid.h"
#include "ui/Fonts.h"
#include "ui/Geometry.h"
#include "ui/Guards.h"
#include "ui/SpinEdit.h"
#include "ui/TabControl.h"
#include "ui/VerseDisplay.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <string>

namespace {
constexpr int februaryTab = 1;
}

TfrmCal::TfrmCal(TMemo& display, const TAppSettings& settings) : m_display(display), m_settings(settings)
{
    setObjectName(QStringLiteral("frmCal"));
    setWindowTitle(tr("Calendar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(designedFont(QStringLiteral("MS Sans Serif"), 8));
    createTabs();
    createYearPanel();
    createCalendar();
    setTabOrder(TabControl1, SpinEdit2);
    setTabOrder(SpinEdit2, Calendar1);
    FormCreate();
}

void TfrmCal::createTabs()
{
    const QStringList months{
        tr("Jan"), tr("Feb"), tr("Mar"), tr("Apr"), tr("May"), tr("Jun"),
        tr("Jul"), tr("Aug"), tr("Sep"), tr("Oct"), tr("Nov"), tr("Dec"),
    };
    TabControl1 = new TTabControl(months, 35, this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setAccessibleName(tr("Month"));
    TabControl1->tabBar()->setAccessibleName(TabControl1->accessibleName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabControl1);
    connect(TabControl1, &TTabControl::changed, this, guarded([this] { TabControl1Change(); }));
}

void TfrmCal::createYearPanel()
{
    Panel1 = new QWidget(TabControl1->page());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(tr("Year and Today"));
    Panel1->setFixedHeight(designPx(34));

    SpinEdit2 = new TSpinEdit(1800, 3000, Panel1);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setAccessibleName(tr("Year"));
    SpinEdit2->setGeometry(designRect(4, 4, 121, 26));
    connect(SpinEdit2, &TSpinEdit::changed, this, guarded([this] { SpinEdit2Change(); }));

    Button6 = new QPushButton(tr("&Today"), Panel1);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setToolTip(tr("Show today's verse"));
    Button6->setFocusPolicy(Qt::NoFocus);
    // Enter in the window must not press it.
    Button6->setAutoDefault(false);
    Button6->setGeometry(designRect(132, 4, 77, 26));
    connect(Button6, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
    // Today is no tab stop: a screen reader says this when the window opens, with the key that
    // the caption underlines in the interface's language.
    setAccessibleDescription(tr("%1 shows today's date and verse.")
                                 .arg(QKeySequence::mnemonic(Button6->text()).toString(QKeySequence::NativeText)));
}

void TfrmCal::createCalendar()
{
    Calendar1 = new TCalendar(TabControl1->page());
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setAccessibleName(tr("Calendar"));
    // The display behind the modal window is out of a screen reader's reach: the chosen day says
    // its verse itself, in one line.
    Calendar1->setDayNote([this](int, int month, int day) {
        TDateTime date;
        date.month = static_cast<unsigned short>(month);
        date.day = static_cast<unsigned short>(day);
        return m_display.verseLinesOf(date).join(QLatin1Char(' ')).simplified();
    });
    auto* page = new QVBoxLayout(TabControl1->page());
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(Panel1);
    page->addWidget(Calendar1, 1);
    connect(Calendar1, &TCalendar::changed, this, guarded([this] { Calendar1Change(); }));
}

void TfrmCal::FormCreate()
{
    setPlace(m_settings.CalendarPlace);
}

void TfrmCal::FormActivate()
{
    SpinEdit2->setValue(Calendar1->Year());
    TabControl1->setTabIndex(Calendar1->Month() - 1);
}

void TfrmCal::TabControl1Change()
{
    try {
        Calendar1->setMonth(TabControl1->TabIndex() + 1);
    } catch (const EConvertError&) {
        lowerDayForMonth(TabControl1->TabIndex());
        Calendar1->setMonth(TabControl1->TabIndex() + 1);
    }
}

void TfrmCal::SpinEdit2Change()
{
    try {
        Calendar1->setYear(SpinEdit2->Value());
    } catch (const EConvertError&) {
        lowerDayForMonth(TabControl1->TabIndex());
        Calendar1->setYear(SpinEdit2->Value());
    }
}

// The way out of a day the new month or year lacks: February always goes to the 28th, even in a
// leap year; every other month needs only one day less.
void TfrmCal::lowerDayForMonth(int tabIndex)
{
    Calendar1->setDay(tabIndex == februaryTab ? 28 : Calendar1->Day() - 1);
}

// The grid takes the focus, so a screen reader announces the date (and its verse) from wherever
// the focus was.
void TfrmCal::Button6Click()
{
    showDate(Now());
    Calendar1->setFocus(Qt::ShortcutFocusReason);
}

void TfrmCal::followToday(const TDateTime& was, const TDateTime& today)
{
    if (Calendar1->Year() == was.year && Calendar1->Month() == was.month && Calendar1->Day() == was.day)
        showDate(today);
}

void TfrmCal::showDate(const TDateTime& date)
{
    Calendar1->setDate(date.year, date.month, date.day);
    TabControl1->setTabIndex(Calendar1->Month() - 1);
    SpinEdit2->setValue(Calendar1->Year());
}

void TfrmCal::Calendar1Change()
{
    TDateTime day;
    day.month = static_cast<unsigned short>(Calendar1->Month());
    day.day = static_cast<unsigned short>(Calendar1->Day());
    m_display.ShowVerse(day);
}

bool TfrmCal::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        runGuarded([this] { FormActivate(); });
    return GeometryWindow<QDialog>::event(event);
}

// Only the close box closes the window: Esc does not.
void TfrmCal::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    GeometryWindow<QDialog>::keyPressEvent(event);
}
