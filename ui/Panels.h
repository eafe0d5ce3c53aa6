#pragma once

#include "core/Color.h"

#include <QLabel>

// A panel with a lowered inner bevel and a centred caption. Its background and text colours are
// colour values, resolved at each paint so that system colours follow the palette.
class TPanel : public QLabel {
public:
    TPanel(const QString& caption, QWidget* parent);

    void setColor(TColor color);
    TColor color() const { return m_color; }
    void setFontColor(TColor color);
    TColor fontColor() const { return m_fontColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color;
    TColor m_fontColor;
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
