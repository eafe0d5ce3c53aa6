#include "ui/Main.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/Verse.h"
#include "ui/About.h"
#include "ui/Cal.h"
#include "ui/Edit.h"
#include "ui/Fonts.h"
#include "ui/Geometry.h"
#include "ui/Guards.h"
#include "ui/Options.h"
#include "ui/Values.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <optional>

TfrmMain* frmMain = nullptr;

namespace {
template <typename Window, typename... Parts>
Window& madeOnFirstUse(std::unique_ptr<Window>& window, Parts&&... parts)
{
    if (!window)
        window = std::make_unique<Window>(std::forward<Parts>(parts)...);
    return *window;
}

void report(const char* what, const QString& detail)
{
    std::fprintf(stderr, "quillday97: %s%s\n", what, qPrintable(detail));
}
}

// A label asks for a new layout at each new text, and QStatusBar answers every such request by
// repainting the whole bar, which the clock would bring about every second. The layout itself
// still runs, and a panel that moves or changes is repainted all the same.
bool TStatusBar::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        return QWidget::event(event);
    return QStatusBar::event(event);
}

TfrmMain::TfrmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quillday97"));
    setGeometry(designRect(246, 142, 600, 199));
    setFont(designedFont(QStringLiteral("Arial"), 8));
    createDisplay();
    createStatusBar();
    createMenu();
    createClock();
    FormCreate();
    // The least size is fixed as built. The clock's text and the size grip, which a maximized window
    // hides, would change it after the first frame, and a Wayland compositor takes the change,
    // committed before that frame is drawn, for a broken first frame.
    setMinimumSize(minimumSizeHint());
}

TfrmMain::~TfrmMain() = default;

TfrmAbout& TfrmMain::aboutBox()
{
    return madeOnFirstUse(m_frmAbout);
}

TfrmCal& TfrmMain::calendarWindow()
{
    return madeOnFirstUse(m_frmCal, *Memo1, AppSettings);
}

TfrmOptions& TfrmMain::optionsDialog()
{
    // The dialog styles the editor's text once the editor is made.
    return madeOnFirstUse(
        m_frmOptions, AppSettings, *Memo1, [this] { return m_frmEdit ? m_frmEdit->RichEdit1 : nullptr; },
        [this] { saveSettings(); });
}

TfrmEdit& TfrmMain::textEditor()
{
    return madeOnFirstUse(m_frmEdit, AppSettings);
}

void TfrmMain::createDisplay()
{
    Memo1 = new TMemo(AppSettings, this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(tr("Verse"));
    Memo1->setFontFace(QStringLiteral("Courier New"));
    Memo1->setFontSize(10);
    Memo1->setPlainText(QStringLiteral("Memo1"));
    setCentralWidget(Memo1);
    // Tab skips the display, but it holds the focus from the start, so the keyboard scrolls the
    // verse and a screen reader reads it.
    Memo1->setFocus();
}

void TfrmMain::createStatusBar()
{
    static const char* const initialTexts[4] = {QT_TR_NOOP("Month"), QT_TR_NOOP("Day"), QT_TR_NOOP("Year"),
                                                QT_TR_NOOP("Time")};
    StatusBar1 = new TStatusBar(this);
    setStatusBar(StatusBar1);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAccessibleName(tr("Status"));
    StatusBar1->setFixedHeight(designPx(20));
    StatusBar1->setSizeGripEnabled(true);
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(tr(initialTexts[i]), StatusBar1);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        // A label without a name of its own is read by its text, and tells when that text changes;
        // its role word goes in the description.
        panel->setAccessibleDescription(tr(initialTexts[i]));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (i < 3)
            panel->setFixedWidth(designPx(100));
        StatusBar1->addWidget(panel, i < 3 ? 0 : 1);
        StatusPanels[i] = panel;
    }
    // Painting its own background, the clock repaints nothing behind it.
    StatusPanels[3]->setAutoFillBackground(true);
}

void TfrmMain::createMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setAccessibleName(tr("Menu"));
    const auto addItem = [this](QMenu* menu, const char* name, const QString& caption, void (TfrmMain::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, guarded([this, handler] { (this->*handler)(); }));
        return action;
    };

    QMenu* file1 = MainMenu1->addMenu(tr("&File"));
    file1->setObjectName(QStringLiteral("File1"));
    Options1 = addItem(file1, "Options1", tr("O&ptions..."), &TfrmMain::Options1Click);
    file1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Exit1 = addItem(file1, "Exit1", tr("E&xit"), &TfrmMain::Exit1Click);

    QMenu* verse1 = MainMenu1->addMenu(tr("&Verse"));
    verse1->setObjectName(QStringLiteral("Verse1"));
    Today1 = addItem(verse1, "Today1", tr("&Today"), &TfrmMain::Today1Click);
    verse1->addSeparator()->setObjectName(QStringLiteral("N4"));
    Calendar1 = addItem(verse1, "Calendar1", tr("&Calendar"), &TfrmMain::Calendar1Click);
    verse1->addSeparator()->setObjectName(QStringLiteral("N3"));
    EditVerses1 = addItem(verse1, "EditVerses1", tr("&Edit Verses..."), &TfrmMain::EditVerses1Click);

    QMenu* about1 = MainMenu1->addMenu(tr("&About"));
    about1->setObjectName(QStringLiteral("About1"));
    About2 = addItem(about1, "About2", tr("&About..."), &TfrmMain::About2Click);
}

void TfrmMain::createClock()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    Timer1->start();
    if (!Timer1->isActive())
        throw EOutOfResources(QT_TRANSLATE_NOOP("Exception", "Not enough timers available"), std::string());
}

void TfrmMain::FormCreate()
{
    LoadSettings(AppSettings);
    ApplyMainSettings();
}

void TfrmMain::ApplyMainSettings()
{
    setPlace(AppSettings.MainPlace);
    Memo1->apply(AppSettings.Main);
}

void TfrmMain::FormActivate()
{
    if (StartedOnce)
        return;
    ShowDate();
    ShowTime();
    Memo1->ShowVerse(Now());
    StartedOnce = true;
}

void TfrmMain::FormClose()
{
    if (AppSettings.SaveOnExit)
        saveSettings();
}

void TfrmMain::saveSettings()
{
    SaveSettings(AppSettings, this, m_frmCal.get());
}

void TfrmMain::closeForSignal()
{
    if (m_frmEdit) {
        const bool unsaved = m_frmEdit->RichEdit1->document()->isModified();
        if (const std::optional<QString> kept = m_frmEdit->keepUnsavedText())
            report("unsaved text kept in ", *kept);
        else if (unsaved)
            report("could not keep the unsaved text of ", m_frmEdit->CurFile);
    }
    try {
        FormClose();
    } catch (const std::exception& error) {
        report(error.what(), QStringLiteral("."));
    }
}

void TfrmMain::Timer1Timer()
{
    ShowTime();
    followDate();
}

// Comparing the date at each tick also catches a resume from suspend and a clock set anew.
void TfrmMain::followDate()
{
    const TDateTime today = Now();
    if (!StartedOnce || IsSameDate(today, m_dateShown))
        return;
    const TDateTime was = m_dateShown;
    ShowDate();
    if (m_frmCal)
        m_frmCal->followToday(was, today);
    // The display moves on with the date while it shows the day that was today; a calendar
    // that followed has shown the new day already.
    if (Memo1->showsDay(was))
        Memo1->ShowVerse(today);
}

void TfrmMain::Today1Click()
{
    followDate();
    Memo1->ShowVerse(Now());
}

void TfrmMain::Calendar1Click()
{
    calendarWindow().exec();
}

void TfrmMain::EditVerses1Click()
{
    textEditor().exec();
}

void TfrmMain::Options1Click()
{
    optionsDialog().exec();
}

void TfrmMain::About2Click()
{
    aboutBox().exec();
}

void TfrmMain::Exit1Click()
{
    close();
}

void TfrmMain::ShowDate()
{
    const TDateTime today = Now();
    m_dateShown = today;
    StatusPanels[0]->setText(MonthName(today.month));
    StatusPanels[1]->setText(QString::number(today.day));
    StatusPanels[2]->setText(QString::number(today.year));
}

void TfrmMain::ShowTime()
{
    const TDateTime now = Now();
    StatusPanels[3]->setText(formatTime(m_timeFormat, now.hour, now.minute, now.second));
}

bool TfrmMain::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        runGuarded([this] { FormActivate(); });
    else if (event->type() == QEvent::Show && !StartedOnce)
        // A desktop that keeps a program started at log-on from taking the focus never activates
        // the window: the start-up then runs once it is on screen.
        QTimer::singleShot(0, this, guarded([this] { FormActivate(); }));
    else if (event->type() == QEvent::LocaleChange)
        m_timeFormat = localeTimeFormat();
    return QMainWindow::event(event);
}

// A save that fails keeps the window open.
void TfrmMain::closeEvent(QCloseEvent* event)
{
    event->setAccepted(runGuarded([this] { FormClose(); }));
}

QString MonthName(unsigned month)
{
    static const char* const names[12] = {
        QT_TRANSLATE_NOOP("TfrmMain", "January"), QT_TRANSLATE_NOOP("TfrmMain", "February"),
        QT_TRANSLATE_NOOP("TfrmMain", "March"),   QT_TRANSLATE_NOOP("TfrmMain", "April"),
        QT_TRANSLATE_NOOP("TfrmMain", "May"),     QT_TRANSLATE_NOOP("TfrmMain", "June"),
        QT_TRANSLATE_NOOP("TfrmMain", "July"),    QT_TRANSLATE_NOOP("TfrmMain", "August"),
        QT_TRANSLATE_NOOP("TfrmMain", "September"), QT_TRANSLATE_NOOP("TfrmMain", "October"),
        QT_TRANSLATE_NOOP("TfrmMain", "November"), QT_TRANSLATE_NOOP("TfrmMain", "December"),
    };
    if (month < 1 || month > 12)
        return TfrmMain::tr("Error");
    return TfrmMain::tr(names[month - 1]);
}
