/*
 * Finds an sRGB colour for a hue, chroma and target luminance, and measures the contrast between
 * finished colours. The search stays in linear RGB, where luminance is a weighted sum, and encodes
 * only the colour it returns. The contrast functions take encoded colours and decode them first.
 */
#include "accent_palette.h"

#include <algorithm>
#include <cmath>

namespace tarvex::levelgen {

namespace {

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
double Encode(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }

// Channels are linear and left unclamped, so a colour that sRGB cannot show is still recognisable
// by InGamut.
struct Rgb {
    double r, g, b;
    bool InGamut() const { return r >= 0 && r <= 1 && g >= 0 && g <= 1 && b >= 0 && b <= 1; }
    double Luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

// OKLab to linear sRGB.
Rgb FromOklch(double L, double C, double hueDeg) {
    const double h = hueDeg * 3.14159265358979 / 180.0;
    const double a = C * std::cos(h), b = C * std::sin(h);
    double l = L + 0.3963377774 * a + 0.2158037573 * b;
    double m = L - 0.1055613458 * a - 0.0638541728 * b;
    double s = L - 0.0894841775 * a - 1.2914855480 * b;
    // OKLab stores cube roots of the cone responses, so cubing must come before the matrix.
    l = l * l * l;
    m = m * m * m;
    s = s * s * s;
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

}  // namespace

float RelativeLuminance(const eng::Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ContrastRatio(const eng::Color& a, const eng::Color& b) {
    float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

eng::Color AccentFromHue(float hue, float chroma, float luminance) {
    for (double c = chroma; c >= 0.0; c -= 0.005) {
        // Luminance rises with OKLab lightness: bisect for the target.
        double lo = 0.2, hi = 1.0;
        // Forty halvings shrink the 0.8 wide range to below 1e-12.
        for (int i = 0; i < 40; ++i) {
            double mid = 0.5 * (lo + hi);
            (FromOklch(mid, c, hue).Luminance() < luminance ? lo : hi) = mid;
        }
        Rgb rgb = FromOklch(0.5 * (lo + hi), c, hue);
        // Lightness is searched again for each lower chroma, because luminance depends on both.
        if (!rgb.InGamut()) continue;
        auto q = [](double v) { return static_cast<float>(std::round(Encode(v) * 10000.0) / 10000.0); };
        return {q(rgb.r), q(rgb.g), q(rgb.b), 1.0f};
    }
    return {0.5f, 0.5f, 0.5f, 1.0f};
}

}  // namespace tarvex::levelgen
