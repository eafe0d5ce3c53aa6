/*
 * Draws two widgets by hand: a sunken caption panel coloured from its palette, and a two-tone
 * groove along one edge of an otherwise unpainted widget.
 */
#include "ui/Panels.h"

#include "core/Colors.h"
#include "ui/Values.h"

#include <QPainter>

TPanel::TPanel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent),
      m_colors(this, QPalette::Window, QPalette::WindowText, TextToColor("clBtnFace"), TextToColor("clWindowText"))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
}

void TPanel::paintEvent(QPaintEvent*)
{
    // Comes before the palette is read, so fill and text use the colours it leaves there.
    m_colors.refresh();
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    drawFrame(&painter);
    painter.setPen(palette().color(QPalette::WindowText));
    // Drawn as plain text, so markup in a caption shows literally.
    painter.drawText(contentsRect(), int(alignment()), text());
}

TBevel::TBevel(Edge edge, QWidget* parent) : QWidget(parent), m_edge(edge)
{
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor shadow = toQColor(TextToColor("clBtnShadow"));
    const QColor highlight = toQColor(TextToColor("clBtnHighlight"));
    if (m_edge == Edge::Left) {
        painter.fillRect(0, 0, 1, height(), shadow);
        painter.fillRect(1, 0, 1, height(), highlight);
    } else {
        // At height 9 the shadow takes row 7 and the highlight row 8, the last.
        painter.fillRect(0, height() - 2, width(), 1, shadow);
        painter.fillRect(0, height() - 1, width(), 1, highlight);
    }
}
