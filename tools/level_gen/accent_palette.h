// Accent colours for the level records: varied, bright but soft hues at a lightness where
// both white and dark UI text stay readable on them. Colours are built in the OKLCH space
// (perceptual lightness, chroma, hue) and converted to sRGB.
#pragma once

#include "platform/engine/color.h"

namespace tarvex::levelgen {

// WCAG relative luminance of an sRGB colour (0 = black, 1 = white).
float RelativeLuminance(const eng::Color& c);
// WCAG contrast ratio of two colours (1 .. 21).
float ContrastRatio(const eng::Color& a, const eng::Color& b);

inline constexpr eng::Color darkText{0.125f, 0.125f, 0.125f, 1.0f};  // #202020
inline constexpr float minWhiteContrast = 3.0f;                      // large bold UI text
inline constexpr float minDarkContrast = 4.0f;

// The sRGB colour of hue (degrees), chroma and a target relative luminance; the chroma is
// lowered until the colour fits the sRGB gamut.
eng::Color AccentFromHue(float hue, float chroma, float luminance);

}  // namespace tarvex::levelgen
