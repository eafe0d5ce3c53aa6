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
