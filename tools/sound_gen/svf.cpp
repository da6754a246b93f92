/*
 * Turns a cutoff and q into filter coefficients and runs samples through them one by one; ic1 and
 * ic2 carry over between calls, so one object serves one stream.
 */
#include "svf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sample_buffer.h"

namespace tarvex::soundgen {

void Svf::Set(double cutoff, double q) {
    // The tangent below runs to infinity at half the sample rate, so the cutoff stops short of it.
    cutoff = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
    const double g = std::tan(std::numbers::pi * cutoff / sampleRate);
    k = 1.0 / std::max(q, 0.05);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

Svf::Output Svf::Process(float input) {
    const double v3 = input - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    Output out;
    out.low = static_cast<float>(v2);
    out.band = static_cast<float>(v1);
    out.high = static_cast<float>(input - k * v1 - v2);
    return out;
}

}  // namespace tarvex::soundgen
