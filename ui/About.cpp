#include "ui/About.h"

#include "core/Colors.h"
#include "core/Version.h"
#include "translations/Language.h"
#include "ui/Fonts.h"
#include "ui/Geometry.h"
#include "ui/Guards.h"
#include "ui/Panels.h"
#include "ui/TextArea.h"
#include "ui/Values.h"

#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

#include <optional>

namespace {
// The guide in the interface's language (Guide.es.txt), else the English one.
QString readGuide()
{
    const QString translated = QStringLiteral(":/Guide.%1.txt").arg(interfaceLanguage());
    QFile guide(QFile::exists(translated) ? translated : QStringLiteral(":/Guide.txt"));
    guide.open(QIODevice::ReadOnly);
    const QByteArray bytes = guide.readAll();
    return fromBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// On the button, the keys that scroll a text scroll the guide, as they do in the guide itself.
std::optional<QAbstractSlider::SliderAction> guideScroll(int key)
{
    static const std::pair<int, QAbstractSlider::SliderAction> scrolls[] = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},   {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub}, {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},     {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    for (const auto& [scrollKey, action] : scrolls)
        if (scrollKey == key)
            return action;
    return std::nullopt;
}

// A screen reader reads the panel by its text; what the text is goes in the description.
TPanel* createDescribedPanel(QWidget* parent, const char* name, const QString& description, const QRect& bounds)
{
    auto* panel = new TPanel(QString(), parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAccessibleDescription(description);
    panel->setGeometry(bounds);
    return panel;
}
}

TfrmAbout::TfrmAbout()
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(designedFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(designPx(490), designPx(217));
    createPanels();
    createOkButton();
    createGuide();
}

void TfrmAbout::createPanels()
{
    Panel1 = createDescribedPanel(this, "Panel1", tr("Program and version"), designRect(4, 4, 185, 21));
    Panel2 = createDescribedPanel(this, "Panel2", tr("Release date"), designRect(4, 28, 185, 21));
}

void TfrmAbout::createOkButton()
{
    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(tr("OK"));
    Button1->setGeometry(designRect(408, 24, 75, 25));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    Button1->installEventFilter(this);
}

void TfrmAbout::createGuide()
{
    // The guide is compiled into the static ui library, whose resources register only when asked.
    Q_INIT_RESOURCE(resources);
    Memo2 = new TextArea(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(tr("User guide"));
    Memo2->setGeometry(designRect(0, 54, 490, 163));
    Memo2->setReadOnly(true);
    Memo2->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab reaches the guide after the button, so that a screen reader can read it line by line;
    // in the guide, Tab and Shift+Tab go back to the button.
    Memo2->setFocusPolicy(Qt::StrongFocus);
    Memo2->setTabChangesFocus(true);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The button face's own text colour: black on a light desktop, as designed, and readable on a dark one.
    Memo2->setColor(TextToColor("clBtnFace"));
    Memo2->setFontColor(TextToColor("clBtnText"));
    // 13 design pixels high (8 points at 120 dpi): the size at which the guide's 59 columns fit.
    Memo2->setFontFace(QStringLiteral("Courier New"));
    QFont guideFont = Memo2->font();
    guideFont.setPixelSize(designPx(13));
    Memo2->setFont(guideFont);
    Memo2->setPlainText(readGuide());
    Memo2->installEventFilter(this);
}

void TfrmAbout::FormActivate()
{
    Panel1->setText(tr("Quillday 97 v%1").arg(QLatin1String(ProgramVersion)));
    Panel2->setText(tr(ProgramReleaseDate));
}

void TfrmAbout::Button1Click()
{
    reject();
}

// Enter in the guide does nothing at all: it is no line break there, nor a press of the button.
bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == Memo2 && (key == Qt::Key_Return || key == Qt::Key_Enter))
        return true;
    if (watched == Button1) {
        if (const auto scroll = guideScroll(key)) {
            Memo2->verticalScrollBar()->triggerAction(*scroll);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each opening activates the box; the panels are filled as it appears, so no window manager's
// refusal to hand it the focus can leave them empty.
void TfrmAbout::showEvent(QShowEvent* event)
{
    centreOnScreen(this);
    runGuarded([this] { FormActivate(); });
    // Each opening starts on OK, wherever the focus was when the box last closed.
    Button1->setFocus();
    QDialog::showEvent(event);
}

