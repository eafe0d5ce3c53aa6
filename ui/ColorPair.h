#pragma once

#include "core/Color.h"

#include <QPalette>

class QWidget;

// A widget's background and text colours as colour values, held in two roles of its palette. A
// system colour follows the application palette while the program runs: the widget refreshes the
// pair at each paint, so what it draws is the palette of the moment.
class ColorPair {
public:
    ColorPair(QWidget* owner, QPalette::ColorRole background, QPalette::ColorRole text, TColor color,
              TColor fontColor);

    void setColor(TColor color);
    TColor color() const { return m_color; }
    void setFontColor(TColor color);
    TColor fontColor() const { return m_fontColor; }
    // Sets the two roles to the colours as they resolve now, when that changes them.
    void refresh();

private:
    QWidget* m_owner;
    QPalette::ColorRole m_background;
    QPalette::ColorRole m_text;
    TColor m_color;
    TColor m_fontColor;
};
