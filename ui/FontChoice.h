#pragma once

#include "core/Color.h"

#include <QFont>

// A font and its colour, which the font chooser takes and hands back.
struct FontChoice {
    QFont font;
    TColor color = 0;
    // What the font is drawn on, its display's background: the chooser's sample shows the pair.
    TColor background = 0x00FFFFFF;
};
