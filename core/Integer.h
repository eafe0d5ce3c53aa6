#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Leading spaces, an optional sign and decimal digits in -2147483647..2147483647, or "$" and at most
// 32 bits of hex digits taken as a bit pattern; nothing else. nullopt when the text does not read.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// The profile file's reading: as ParseInteger, with "0x"/"0X" in front of a longer text read as "$".
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);
