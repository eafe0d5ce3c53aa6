/*
 * Turns colours into text and back through one table of names, and turns system colours into RGB.
 * ColorToText and TextToColor both search the table first and fall back to a number, so a named
 * colour keeps its name on the way out and in. The sign of a TColor tells the two kinds apart:
 * system colours have the top bit set and are negative.
 */
#include "core/Colors.h"

#include "core/Ascii.h"
#include "core/Errors.h"
#include "core/Integer.h"

#include <cstdio>

namespace {
// The bit is set in unsigned arithmetic because 0x80000000 does not fit a signed 32-bit integer.
// Index 5 becomes 0x80000005.
constexpr TColor systemColor(std::int32_t index)
{
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
}

// The names are identifiers, read and written as they are; the options dialog shows their translations.
const std::array<TIdentMapEntry, 42> ColorIdents = {{
    {UserText("Color", "clBlack"), 0x000000},
    {UserText("Color", "clMaroon"), 0x000080},
    {UserText("Color", "clGreen"), 0x008000},
    {UserText("Color", "clOlive"), 0x008080},
    {UserText("Color", "clNavy"), 0x800000},
    {UserText("Color", "clPurple"), 0x800080},
    {UserText("Color", "clTeal"), 0x808000},
    {UserText("Color", "clGray"), 0x808080},
    {UserText("Color", "clSilver"), 0xC0C0C0},
    {UserText("Color", "clRed"), 0x0000FF},
    {UserText("Color", "clLime"), 0x00FF00},
    {UserText("Color", "clYellow"), 0x00FFFF},
    {UserText("Color", "clBlue"), 0xFF0000},
    {UserText("Color", "clFuchsia"), 0xFF00FF},
    {UserText("Color", "clAqua"), 0xFFFF00},
    {UserText("Color", "clWhite"), 0xFFFFFF},
    {UserText("Color", "clScrollBar"), systemColor(0)},
    {UserText("Color", "clBackground"), systemColor(1)},
    {UserText("Color", "clActiveCaption"), systemColor(2)},
    {UserText("Color", "clInactiveCaption"), systemColor(3)},
    {UserText("Color", "clMenu"), systemColor(4)},
    {UserText("Color", "clWindow"), systemColor(5)},
    {UserText("Color", "clWindowFrame"), systemColor(6)},
    {UserText("Color", "clMenuText"), systemColor(7)},
    {UserText("Color", "clWindowText"), systemColor(8)},
    {UserText("Color", "clCaptionText"), systemColor(9)},
    {UserText("Color", "clActiveBorder"), systemColor(10)},
    {UserText("Color", "clInactiveBorder"), systemColor(11)},
    {UserText("Color", "clAppWorkSpace"), systemColor(12)},
    {UserText("Color", "clHighlight"), systemColor(13)},
    {UserText("Color", "clHighlightText"), systemColor(14)},
    {UserText("Color", "clBtnFace"), systemColor(15)},
    {UserText("Color", "clBtnShadow"), systemColor(16)},
    {UserText("Color", "clGrayText"), systemColor(17)},
    {UserText("Color", "clBtnText"), systemColor(18)},
    {UserText("Color", "clInactiveCaptionText"), systemColor(19)},
    {UserText("Color", "clBtnHighlight"), systemColor(20)},
    {UserText("Color", "cl3DDkShadow"), systemColor(21)},
    {UserText("Color", "cl3DLight"), systemColor(22)},
    {UserText("Color", "clInfoText"), systemColor(23)},
    {UserText("Color", "clInfoBk"), systemColor(24)},
    {UserText("Color", "clNone"), 0x1FFFFFFF},
}};

std::string ColorToText(TColor color)
{
    for (const auto& entry : ColorIdents) {
        if (entry.value == color)
            return std::string(entry.name);
    }
    // Exactly the room needed: the $, eight digits and the closing zero. A colour of 0x123456
    // reads "$00123456".
    char text[10];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(static_cast<std::uint32_t>(color)));
    return text;
}

TColor TextToColor(std::string_view text)
{
    for (const auto& entry : ColorIdents) {
        // Names are tried before numbers, and the case of A-Z is ignored, so "CLRED" gives
        // 0x0000FF.
        if (EqualsIgnoringAsciiCase(entry.name, text))
            return entry.value;
    }
    if (const auto value = ParseInteger(text))
        return *value;
    throw EConvertError(UserText("Exception", "'%1' is not a valid integer value"), std::string(text));
}

TColor ResolveColor(TColor color, const SystemColorLookup& systemColor)
{
    // clNone, 0x1FFFFFFF, has its top bit clear and so passes through unchanged, without a lookup.
    if (color >= 0)
        return color;
    // Here systemColor is the caller's lookup, which hides the function of that name above. The
    // mask leaves just the index: 0x8000000F asks for 15.
    return systemColor(color & 0xFF);
}
