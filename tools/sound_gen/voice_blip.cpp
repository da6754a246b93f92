/*
 * Sums the harmonics of a gliding voice pitch, weighting each by how near it lies to three
 * resonances, and mixes the result into the buffer. The resonances follow the vowel points and not
 * the pitch, so a vowel holds its colour while the pitch slides.
 */
#include "voice_blip.h"

#include <cmath>
#include <numbers>

namespace tarvex::soundgen {

namespace {

VowelPoint VowelAt(const std::vector<VowelPoint>& points, double t) {
    if (points.empty()) return {};
    if (t <= points.front().time) return points.front();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const VowelPoint& a = points[i - 1];
        const VowelPoint& b = points[i];
        if (t <= b.time) {
            // Here t is past a.time, so b.time is larger and the divisor is above zero, even when
            // two points share a time.
            const double x = (t - a.time) / (b.time - a.time);
            const double s = x * x * (3.0 - 2.0 * x);  // ease between mouth shapes
            return {t, a.f1 + (b.f1 - a.f1) * s, a.f2 + (b.f2 - a.f2) * s, a.f3 + (b.f3 - a.f3) * s};
        }
    }
    return points.back();
}

// Gain of a resonance centred on centre with the given bandwidth, at freq.
double Resonance(double freq, double centre, double bandwidth) {
    // x is 1 at half the bandwidth from the centre, where the gain is 0.5: 55 Hz away for a width
    // of 110.
    const double x = (freq - centre) / (0.5 * bandwidth);
    return 1.0 / (1.0 + x * x);
}

}  // namespace

void RenderVoiceBlip(SampleBuffer& out, const VoiceBlip& blip) {
    constexpr double twoPi = 2.0 * std::numbers::pi;
    constexpr double topFreq = 6000.0;  // harmonics above this add only hiss
    const long first = std::lround(blip.start * sampleRate);
    const long count = std::lround(blip.env.Length(blip.gate) * sampleRate);
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Stops at 1, so pitchEnd holds for any samples after the gate.
        const double x = std::min(t / blip.gate, 1.0);
        double f0 = blip.pitchStart * std::pow(blip.pitchEnd / blip.pitchStart, x);
        f0 *= std::pow(2.0, 0.25 * std::sin(twoPi * 5.5 * t) / 12.0);  // a little natural wobble
        phase += twoPi * f0 / sampleRate;
        const VowelPoint v = VowelAt(blip.vowels, t);
        const double s = blip.formantScale;
        double value = 0.0;
        // Needs f0 above zero to end; at 260 Hz it adds 23 harmonics, as 24 * 260 is 6240.
        for (int k = 1; k * f0 < topFreq; ++k) {
            const double f = k * f0;
            const double shape = Resonance(f, v.f1 * s, 110.0) + 0.7 * Resonance(f, v.f2 * s, 150.0) +
                                 0.35 * Resonance(f, v.f3 * s, 220.0);
            value += shape / k * std::sin(k * phase);
        }
        out.Add(first + i, static_cast<float>(value) * blip.env.Level(t, blip.gate) * blip.gain);
    }
}

}  // namespace tarvex::soundgen
