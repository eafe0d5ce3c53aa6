#pragma once

#include <cstdint>

// A colour: 0x00BBGGRR with the top bit clear; with it set, the low 8 bits name a system colour.
using TColor = std::int32_t;
