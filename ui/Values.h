#pragma once

#include "core/Color.h"

#include <QColor>
#include <QString>

#include <string_view>

// Core's values as Qt shows them: colours and texts.

// The 25 system colours, from the application palette.
QColor systemColor(int index);
// A colour value as Qt shows it; system colours are resolved against the current palette.
QColor toQColor(TColor color);
TColor fromQColor(const QColor& color);
// The resolver that core's ResolveColor takes.
TColor systemColorRgb(int index);

QString fromBytes(std::string_view bytes);   // UTF-8 when valid, else Windows-1252

// The colour text a combo box shows: the colour's name in the interface's language; in English,
// ColorToText less its first two characters, at most 12.
QString colorBoxText(TColor color);
// The colour a text typed in the box names: a name in the interface's language, else the English
// name (or an integer) after "cl", as TextToColor reads it; EConvertError for anything else.
TColor boxTextColor(const QString& text);
