/*
 * Scales layout figures, shows message boxes and choosers, converts colours and places windows.
 * Boxes are reached through dialogs(), which returns the replacement set by setDialogs or else one
 * shared real object. Colours stay packed values until toQColor resolves them against the current
 * palette, which the text area repeats at each paint. Bounds set on a window without a frame are
 * also left with a helper object that applies them again once the frame is there.
 */
#include "ui/Forms.h"

#include "core/Colors.h"
#include "core/Encoding.h"
#include "ui/FontChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMargins>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

int designPx(int px)
{
    // Without a screen the scale falls back to 96 dpi. The result is rounded, not cut: 7 design
    // pixels at 96 dpi give 5.6, so 6.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return qRound(px * dpi / 120.0);
}

QRect designRect(int left, int top, int width, int height)
{
    // Position and size are rounded separately, so an edge can differ by a pixel from its own
    // scaled figure: at 96 dpi, left 3 and width 3 end at 2 + 2 = 4, while designPx(6) is 5.
    return QRect(designPx(left), designPx(top), designPx(width), designPx(height));
}

namespace {
// Returns a reference to the pointer itself, so that setDialogs can assign through it; null means
// the real boxes.
Dialogs*& installedDialogs()
{
    static Dialogs* replacement = nullptr;
    return replacement;
}

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

// The editor's filter lists every file under "All Files (*.*)", names without a dot included,
// which Qt's own reading of "*.*" would hide.
std::optional<QString> runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& initialName,
                                     QString& filter)
{
    QFileDialog dialog(parent);
    // The filter handling below reaches into the QFileSystemModel of Qt's own dialog, which a
    // native dialog would not offer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An existing file's name is accepted without a question; a caller that wants one has to ask
    // it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);   // a typed name of a missing file is accepted; the load reports it
    const QStringList filters{QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*.*)")};
    dialog.setNameFilters(filters);
    // Replaces the patterns in the dialog's file model after Qt has set its own, so it has to run
    // after each change of filter.
    const auto useFilter = [&dialog](const QString& chosen) {
        if (chosen.startsWith(QLatin1String("All Files")))
            if (auto* model = dialog.findChild<QFileSystemModel*>())
                model->setNameFilters({QStringLiteral("*")});
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
    // A filter that is not one of the two, such as an empty string, falls back to the text files.
    dialog.selectNameFilter(filters.contains(filter) ? filter : filters.first());
    // The filterSelected signal reports a choice made by the user, so the filter set in code is
    // applied by hand.
    useFilter(dialog.selectedNameFilter());
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Written after acceptance only; a cancel leaves the caller's filter as it was.
    filter = dialog.selectedNameFilter();
    const QString chosen = dialog.selectedFiles().first();
    // This moves the working directory of the whole process: relative paths used afterwards
    // resolve against the chosen file's folder.
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return chosen;
}
}

void Dialogs::showError(const QString& message)
{
    // The full stop is added here, so messages are passed without one.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quillday97"), message + QLatin1Char('.'), QMessageBox::Ok,
                    dialogParent());
    box.exec();
}

ConfirmAnswer Dialogs::confirm(const QString& message)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), message, QMessageBox::NoButton, dialogParent());
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    // For buttons added with their own text, the value exec() returns is opaque, so the answer is
    // found by comparing the clicked button. Whatever is neither Yes nor No counts as Cancel.
    if (box.clickedButton() == yes)
        return ConfirmAnswer::Yes;
    if (box.clickedButton() == no)
        return ConfirmAnswer::No;
    return ConfirmAnswer::Cancel;
}

std::optional<QString> Dialogs::openFileName(QWidget* parent, const QString& initialName, QString& filter)
{
    return runFileDialog(parent, QFileDialog::AcceptOpen, initialName, filter);
}

std::optional<QString> Dialogs::saveFileName(QWidget* parent, const QString& initialName, QString& filter)
{
    return runFileDialog(parent, QFileDialog::AcceptSave, initialName, filter);
}

FontChoice Dialogs::chooseFont(QWidget* parent, const FontChoice& initial)
{
    FontChooser chooser(parent, initial);
    // The result of exec() is not needed: outcome() already gives the initial font after a cancel.
    chooser.exec();
    return chooser.outcome();
}

Dialogs& dialogs()
{
    static Dialogs real;
    return installedDialogs() ? *installedDialogs() : real;
}

void setDialogs(Dialogs* replacement)
{
    // The pointer is not owned: the replacement must outlive its use here, and the caller resets
    // it before destroying it.
    installedDialogs() = replacement;
}

void showException(const std::exception& error)
{
    dialogs().showError(QString::fromUtf8(error.what()));
}

QColor systemColor(int index)
{
    // The platform's system colour indexes, each matched to the palette role closest to it.
    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    // The index is the position in this table, so the order of the rows must not change: index 5
    // gives the active Base colour, index 17 the disabled Text colour.
    static constexpr Role roles[25] = {
        {QPalette::Active, QPalette::Button},            // scroll bar
        {QPalette::Active, QPalette::Dark},              // desktop background
        {QPalette::Active, QPalette::Highlight},         // active caption
        {QPalette::Inactive, QPalette::Mid},             // inactive caption
        {QPalette::Active, QPalette::Window},            // menu
        {QPalette::Active, QPalette::Base},              // window
        {QPalette::Active, QPalette::Shadow},            // window frame
        {QPalette::Active, QPalette::WindowText},        // menu text
        {QPalette::Active, QPalette::Text},              // window text
        {QPalette::Active, QPalette::HighlightedText},   // caption text
        {QPalette::Active, QPalette::Window},            // active border
        {QPalette::Inactive, QPalette::Window},          // inactive border
        {QPalette::Active, QPalette::Mid},               // application workspace
        {QPalette::Active, QPalette::Highlight},         // highlight
        {QPalette::Active, QPalette::HighlightedText},   // highlight text
        {QPalette::Active, QPalette::Button},            // button face
        {QPalette::Active, QPalette::Dark},              // button shadow
        {QPalette::Disabled, QPalette::Text},            // grey text
        {QPalette::Active, QPalette::ButtonText},        // button text
        {QPalette::Inactive, QPalette::WindowText},      // inactive caption text
        {QPalette::Active, QPalette::Light},             // button highlight
        {QPalette::Active, QPalette::Shadow},            // 3-D dark shadow
        {QPalette::Active, QPalette::Midlight},          // 3-D light
        {QPalette::Active, QPalette::ToolTipText},       // tooltip text
        {QPalette::Active, QPalette::ToolTipBase},       // tooltip background
    };
    if (index < 0 || index >= 25)
        return QColor(Qt::black);
    // Read anew at each call, so a changed application palette shows in the next colour asked for.
    const QPalette palette = QApplication::palette();
    return palette.color(roles[index].group, roles[index].role);
}

TColor fromQColor(const QColor& color)
{
    // Red goes into the lowest byte and blue into the third; alpha is dropped. Red 255, green 128,
    // blue 0 become 0x0080FF.
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

TColor systemColorRgb(int index)
{
    return fromQColor(systemColor(index));
}

QColor toQColor(TColor color)
{
    // ResolveColor gets systemColorRgb as the source of system colours; the result is then
    // unpacked in the byte order fromQColor uses, and bits above the third byte are ignored.
    const TColor rgb = ResolveColor(color, systemColorRgb);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString fromBytes(std::string_view bytes)
{
    const std::string utf8 = DecodeToUtf8(bytes);
    // The length is passed along, so a zero byte inside the text does not end it.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

TBounds outerBounds(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

namespace {
QMargins frameMarginsOf(const QWidget* window)
{
    // All four margins are zero while the window has no frame. QRect's right() is left + width -
    // 1, but the 1 cancels out: a frame at 100, 808 wide, around a client area at 104, 800 wide,
    // gives 907 - 903 = 4 on the right.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// A window's position is that of its frame; its size is that of its client area.
void placeOuter(QWidget* window, const TBounds& bounds, const QMargins& frame)
{
    window->move(bounds.left, bounds.top);
    window->resize(bounds.width - frame.left() - frame.right(), bounds.height - frame.top() - frame.bottom());
}

// The frame of a window is known only once the window system has put one around it, after the
// window is first shown: until then, each change of the frame places the window again, so its
// bounds stay outer bounds. A window shown maximized is placed when it is first restored.
class PlaceWhenFramed : public QObject {
public:
    PlaceWhenFramed(QWidget* window, const TBounds& bounds) : QObject(window), m_bounds(bounds)
    {
        // The window is this object's parent as well, so a helper still waiting is destroyed with
        // it.
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const QMargins frame = frameMarginsOf(window);
        if (frame != m_frame && stateOf(window) == TWindowState::Normal) {
            // Stored before placing, because move and resize can send events that re-enter this
            // filter; with the frame already noted, the nested call does not place the window
            // again.
            m_frame = frame;
            placeOuter(window, m_bounds, frame);
        }
        // A real frame in the normal state ends the job. The object is inside its own method here,
        // hence deleteLater() rather than delete.
        if (!frame.isNull() && stateOf(window) == TWindowState::Normal) {
            window->removeEventFilter(this);
            deleteLater();
        }
        // The event is only observed and goes on to the window.
        return false;
    }

private:
    TBounds m_bounds;
    QMargins m_frame;
};
}

void setOuterBounds(QWidget* window, const TBounds& bounds)
{
    const QMargins frame = frameMarginsOf(window);
    placeOuter(window, bounds, frame);
    // A helper left from an earlier call would bring back the old bounds, so it is removed. The
    // loop runs over a copy of the list, since deleting a child changes the window's own.
    const QObjectList children = window->children();
    for (QObject* child : children)
        if (auto* pending = dynamic_cast<PlaceWhenFramed*>(child))
            delete pending;
    if (frame.isNull())
        new PlaceWhenFramed(window, bounds);
}

void centreOnScreen(QWidget* window)
{
    const QScreen* onScreen = window->screen();
    if (!onScreen)
        return;
    // Uses the frame's present size, so the window should have its final size first. The centre is
    // that of the full screen, panels included.
    QRect frame = window->frameGeometry();
    frame.moveCenter(onScreen->geometry().center());
    window->move(frame.topLeft());
}

TWindowState stateOf(const QWidget* window)
{
    // Minimized is tested first because a window can carry both flags; a maximized window that is
    // minimized reports Minimized.
    if (window->isMinimized())
        return TWindowState::Minimized;
    if (window->isMaximized())
        return TWindowState::Maximized;
    return TWindowState::Normal;
}

void setStateOf(QWidget* window, TWindowState state)
{
    // Both flags are cleared before one is set, so they never combine here, and Normal is what
    // remains with neither. Other flags, such as full screen, are kept.
    Qt::WindowStates states = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == TWindowState::Maximized)
        states |= Qt::WindowMaximized;
    else if (state == TWindowState::Minimized)
        states |= Qt::WindowMinimized;
    window->setWindowState(states);
}

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    applyColors();
}

void TextArea::setColor(TColor color)
{
    // The value is kept unresolved, so a system colour can be looked up again when the palette
    // changes.
    m_color = color;
    applyColors();
}

void TextArea::setFontColor(TColor color)
{
    m_fontColor = color;
    applyColors();
}

void TextArea::setFontFace(const QString& face)
{
    if (face.isEmpty())
        return;
    // Starting from a copy of the current font keeps its size and style.
    QFont f = font();
    f.setFamily(face.left(31));
    setFont(f);
}

void TextArea::setFontSize(int points)
{
    if (points <= 0)
        return;   // Qt has no font of that size; the display keeps the one it has.
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

void TextArea::paintEvent(QPaintEvent* event)
{
    // A system colour follows the palette while the program runs: it is resolved at each paint,
    // and a change shows from the next one.
    applyColors();
    QPlainTextEdit::paintEvent(event);
}

void TextArea::applyColors()
{
    QPalette p = palette();
    // Set for all three groups, so the area keeps its colours when it is inactive or disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, toQColor(m_color));
        p.setColor(group, QPalette::Text, toQColor(m_fontColor));
    }
    // Setting a palette asks for another paint, and this runs inside paintEvent, so an unchanged
    // palette must not be set again. The resolve mask tells which roles were set explicitly:
    // colours that merely equal the inherited ones still have to be set once, or a new application
    // palette would replace them.
    if (p != palette() || p.resolveMask() != palette().resolveMask())
        setPalette(p);
}
