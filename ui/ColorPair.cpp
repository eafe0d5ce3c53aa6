/*
 * Keeps two palette roles of a widget equal to a pair of colour values.
 */
#include "ui/ColorPair.h"

#include "ui/Values.h"

#include <QWidget>

ColorPair::ColorPair(QWidget* owner, QPalette::ColorRole background, QPalette::ColorRole text, TColor color,
                     TColor fontColor)
    : m_owner(owner), m_background(background), m_text(text), m_color(color), m_fontColor(fontColor)
{
    refresh();
}

void ColorPair::setColor(TColor color)
{
    m_color = color;
    refresh();
}

void ColorPair::setFontColor(TColor color)
{
    m_fontColor = color;
    refresh();
}

void ColorPair::refresh()
{
    QPalette p = m_owner->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, m_background, toQColor(m_color));
        p.setColor(group, m_text, toQColor(m_fontColor));
    }
    // Setting an unchanged palette at each paint would ask for yet another paint. The mask is
    // compared as well, because palette equality ignores whether a colour is set or inherited.
    if (p != m_owner->palette() || p.resolveMask() != m_owner->palette().resolveMask())
        m_owner->setPalette(p);
}
