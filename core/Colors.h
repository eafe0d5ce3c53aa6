#pragma once

#include "core/Color.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct TIdentMapEntry {
    std::string_view name;
    TColor value;
};

extern const std::array<TIdentMapEntry, 42> ColorIdents;

// The colour's name from ColorIdents, else "$" and 8 upper-case hex digits of its bit pattern.
std::string ColorToText(TColor color);

// A ColorIdents name (A-Z matched without case), else an integer; else EConvertError
// "'<text>' is not a valid integer value".
TColor TextToColor(std::string_view text);

// The current RGB (0x00BBGGRR) of system colour index 0..255.
using SystemColorLookup = std::function<TColor(int index)>;

// A colour with its top bit clear: itself, or the current RGB of the system colour it names.
TColor ResolveColor(TColor color, const SystemColorLookup& systemColor);
