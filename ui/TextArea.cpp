#include "ui/TextArea.h"

#include "ui/Fonts.h"
#include "ui/Values.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>

QString keptFace(const QString& face)
{
    return face.left(31);
}

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
}

void TextArea::setFontFace(const QString& face)
{
    if (face.isEmpty())
        return;
    m_face = keptFace(face);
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
    applyFont(style);
}

void TextArea::applyFont(const TextStyle& style)
{
    setFontFace(fromBytes(style.Font));
    setFontColor(style.FontColor);
    setFontSize(style.FontSize);
}

// A font set as a whole names its own face.
void TextArea::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && font().family() != drawnFace(m_face))
        m_face = font().family();
    QPlainTextEdit::changeEvent(event);
}

// The viewport filled its background before the pair was refreshed: fill it again in the colour
// of the moment.
void TextArea::paintEvent(QPaintEvent* event)
{
    m_colors.refresh();
    QPainter(viewport()).fillRect(event->rect(), palette().color(QPalette::Base));
    QPlainTextEdit::paintEvent(event);
}
