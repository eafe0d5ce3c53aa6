#include "ui/TextArea.h"

#include "ui/Fonts.h"
#include "ui/Values.h"

#include <QEvent>
#include <QPalette>

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    applyColors();
}

void TextArea::setColor(TColor color)
{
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
    m_face = face.left(31);
    QFont f = font();
    f.setFamily(drawnFace(m_face));
    setFont(f);
}

QFont TextArea::designedFont() const
{
    QFont f = font();
    f.setFamily(face());
    return f;
}

void TextArea::setFontSize(int points)
{
    if (points <= 0)
        return;   // Qt has no font of that size; the display keeps the one it has.
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

void TextArea::apply(const TextStyle& style)
{
    setColor(style.Color);
    setFontFace(fromBytes(style.Font));
    setFontColor(style.FontColor);
    setFontSize(style.FontSize);
}

// A system colour follows the palette while the program runs. Qt announces a new application
// palette to top-level windows only, so the area listens at the window it is shown in.
void TextArea::showEvent(QShowEvent* event)
{
    if (window() != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    applyColors();
    QPlainTextEdit::showEvent(event);
}

// A font set as a whole names its own face.
void TextArea::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && font().family() != drawnFace(m_face))
        m_face = font().family();
    QPlainTextEdit::changeEvent(event);
}

bool TextArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::ApplicationPaletteChange)
        applyColors();
    return QPlainTextEdit::eventFilter(watched, event);
}

void TextArea::applyColors()
{
    QPalette p = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, toQColor(m_color));
        p.setColor(group, QPalette::Text, toQColor(m_fontColor));
    }
    if (p != palette() || p.resolveMask() != palette().resolveMask())
        setPalette(p);
}
