#pragma once

#include "core/Color.h"

#include <string>

// How a text area shows its text: the main display's and the editor's, as the profile holds them
// under the keys <prefix>Color, <prefix>Font, <prefix>FontSize and <prefix>FontColor. The defaults
// are the profile's for a key it lacks.
struct TextStyle {
    TColor Color = 16777215;
    std::string Font = "Courier New";
    int FontSize = 10;
    TColor FontColor = 0;
};
