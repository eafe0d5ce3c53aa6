#include "ui/Values.h"

#include "core/Colors.h"
#include "core/Encoding.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>

QColor systemColor(int index)
{
    // The platform's system colour indexes, each matched to the palette role closest to it.
    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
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
    const QPalette palette = QApplication::palette();
    return palette.color(roles[index].group, roles[index].role);
}

TColor fromQColor(const QColor& color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

TColor systemColorRgb(int index)
{
    return fromQColor(systemColor(index));
}

QColor toQColor(TColor color)
{
    const TColor rgb = ResolveColor(color, systemColorRgb);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString fromBytes(std::string_view bytes)
{
    const std::string utf8 = DecodeToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Where the interface has a name of its own for the colour, that one, whole; else the identifier
// without its "cl", cut to 12 letters.
QString colorBoxText(TColor color)
{
    const std::string text = ColorToText(color);
    const QString shown = QCoreApplication::translate("Color", text.c_str());
    return shown != QLatin1String(text.c_str()) ? shown : shown.mid(2, 12);
}

TColor boxTextColor(const QString& text)
{
    for (const TIdentMapEntry& entry : ColorIdents) {
        const QString name = QCoreApplication::translate("Color", entry.name.data());
        if (name != QLatin1String(entry.name) && name.compare(text, Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    return TextToColor("cl" + text.toStdString());
}
