#pragma once

#include "core/Color.h"
#include "ui/ColorPair.h"

#include <QLabel>

// A panel with a lowered inner bevel and a centred caption. Its background and text colours are
// colour values, which follow the palette when they name system colours.
class TPanel : public QLabel {
public:
    TPanel(const QString& caption, QWidget* parent);

    void setColor(TColor color) { m_colors.setColor(color); }
    TColor color() const { return m_colors.color(); }
    void setFontColor(TColor color) { m_colors.setFontColor(color); }
    TColor fontColor() const { return m_colors.fontColor(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorPair m_colors;
};

// A line drawn lowered along one edge of its box. A decoration: it has no name, so a screen
// reader passes over it.
class TBevel : public QWidget {
public:
    enum class Edge { Left, Bottom };
    TBevel(Edge edge, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Edge m_edge;
};
