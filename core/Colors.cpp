#include "core/Colors.h"

#include "core/Ascii.h"
#include "core/Errors.h"
#include "core/Integer.h"

#include <cstdio>

namespace {
constexpr TColor systemColor(std::int32_t index)
{
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
}

const std::array<TIdentMapEntry, 42> ColorIdents = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clScrollBar", systemColor(0)},
    {"clBackground", systemColor(1)},
    {"clActiveCaption", systemColor(2)},
    {"clInactiveCaption", systemColor(3)},
    {"clMenu", systemColor(4)},
    {"clWindow", systemColor(5)},
    {"clWindowFrame", systemColor(6)},
    {"clMenuText", systemColor(7)},
    {"clWindowText", systemColor(8)},
    {"clCaptionText", systemColor(9)},
    {"clActiveBorder", systemColor(10)},
    {"clInactiveBorder", systemColor(11)},
    {"clAppWorkSpace", systemColor(12)},
    {"clHighlight", systemColor(13)},
    {"clHighlightText", systemColor(14)},
    {"clBtnFace", systemColor(15)},
    {"clBtnShadow", systemColor(16)},
    {"clGrayText", systemColor(17)},
    {"clBtnText", systemColor(18)},
    {"clInactiveCaptionText", systemColor(19)},
    {"clBtnHighlight", systemColor(20)},
    {"cl3DDkShadow", systemColor(21)},
    {"cl3DLight", systemColor(22)},
    {"clInfoText", systemColor(23)},
    {"clInfoBk", systemColor(24)},
    {"clNone", 0x1FFFFFFF},
}};

std::string ColorToText(TColor color)
{
    for (const auto& entry : ColorIdents) {
        if (entry.value == color)
            return std::string(entry.name);
    }
    char text[10];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(static_cast<std::uint32_t>(color)));
    return text;
}

TColor TextToColor(std::string_view text)
{
    for (const auto& entry : ColorIdents) {
        if (EqualsIgnoringAsciiCase(entry.name, text))
            return entry.value;
    }
    if (const auto value = ParseInteger(text))
        return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

TColor ResolveColor(TColor color, const SystemColorLookup& systemColor)
{
    if (color >= 0)
        return color;
    return systemColor(color & 0xFF);
}
