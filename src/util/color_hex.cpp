/*
 * Reads colour text two digits at a time: each pair becomes an integer, then a fraction of 255,
 * then one channel.
 */
#include "util/color_hex.h"

#include <cstdint>
#include <string>

namespace tarvex {

int ColorHex::HexToDec(std::string_view hex) {
    auto fail = [&] {
        throw FormatError("ColorHex.HexToDec: \"" + std::string(hex) + "\" is not a hexadecimal 32-bit number");
    };
    // Eight digits fill 32 bits exactly, so this limit keeps the accumulation below from losing
    // high digits.
    if (hex.empty() || hex.size() > 8) fail();
    uint32_t value = 0;
    for (char c : hex) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            fail();
        // Shifts the earlier digits up one place: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    return static_cast<int>(value);
}

float ColorHex::HexToNormalizedFloat(std::string_view hex) { return static_cast<float>(HexToDec(hex)) / 255.0f; }

eng::Color ColorHex::GetColorFromString(std::string_view value) {
    if (value.size() < 6)
        throw FormatError("ColorHex.GetColorFromString: \"" + std::string(value) +
                          "\" is shorter than the 6 characters of RRGGBB");
    const float r = HexToNormalizedFloat(value.substr(0, 2));
    const float g = HexToNormalizedFloat(value.substr(2, 2));
    const float b = HexToNormalizedFloat(value.substr(4, 2));
    // With 7 characters, or more than 8, alpha stays 1 and the characters after the sixth are not
    // read.
    const float a = value.size() == 8 ? HexToNormalizedFloat(value.substr(6, 2)) : 1.0f;
    return {r, g, b, a};
}

}  // namespace tarvex
