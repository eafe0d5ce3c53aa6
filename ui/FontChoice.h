#pragma once

#include "core/Color.h"

#include <QFont>

// A font and its colour, which the font chooser takes and hands back.
struct FontChoice {
    QFont font;
    TColor color = 0;
};
