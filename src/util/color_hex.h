// ColorHex: hexadecimal colour texts ("RRGGBB" or "RRGGBBAA", no leading '#') to colours.
// Malformed text throws FormatError.
//
// Depends on eng::Color.
#pragma once

#include <string_view>

#include "platform/engine.h"
#include "util/format_error.h"

namespace tarvex {

class ColorHex {
  public:
    // 1 to 8 hexadecimal digits (either case) as a 32-bit value; 8 digits from 80000000 up
    // read as negative (two's complement).
    static int HexToDec(std::string_view hex);
    // HexToDec(hex) / 255.
    static float HexToNormalizedFloat(std::string_view hex);
    // Red, green and blue from the first three pairs; alpha from the fourth pair when the
    // text is exactly 8 characters long, otherwise 1. Shorter than 6 characters throws.
    static eng::Color GetColorFromString(std::string_view value);
};

}  // namespace tarvex
