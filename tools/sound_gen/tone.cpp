/*
 * Adds a note to the buffer sample by sample: glide and vibrato set the pitch, the pitch advances
 * a running phase, and the partials read that phase before envelope and gain scale their sum.
 */
#include "tone.h"

#include <cmath>
#include <numbers>

namespace tarvex::soundgen {

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void RenderTone(SampleBuffer& out, const Tone& tone) {
    constexpr double twoPi = 2.0 * std::numbers::pi;
    const double nyquistGuard = 0.45 * sampleRate;
    const long first = std::lround(tone.start * sampleRate);
    const long count = std::lround(tone.env.Length(tone.gate) * sampleRate);
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double freq = tone.freq;
        if (tone.freqEnd > 0.0 && tone.glide > 0.0) {
            const double x = std::min(t / tone.glide, 1.0);
            // Equal ratios in equal times: 440 to 880 Hz passes 622 Hz halfway.
            freq = tone.freq * std::pow(tone.freqEnd / tone.freq, x);
        }
        if (tone.vibratoDepth > 0.0) {
            freq *= std::pow(2.0, tone.vibratoDepth * std::sin(twoPi * tone.vibratoRate * t) / 12.0);
        }
        // Summing steps keeps the wave continuous while freq moves; computing freq * t would make
        // it jump.
        phase += twoPi * freq / sampleRate;
        double value = tone.timbre.empty() ? std::sin(phase) : 0.0;
        for (const Partial& p : tone.timbre) {
            // Checked per sample, since a glide can carry a partial over the limit, towards
            // frequencies that fold back as false lower pitches.
            if (p.ratio * freq > nyquistGuard) continue;
            const double fade = p.decay > 0.0 ? std::exp(-t / p.decay) : 1.0;
            value += p.amp * fade * std::sin(p.ratio * phase);
        }
        const float level = tone.env.Level(t, tone.gate);
        out.Add(first + i, static_cast<float>(value) * level * tone.gain);
    }
}

}  // namespace tarvex::soundgen
