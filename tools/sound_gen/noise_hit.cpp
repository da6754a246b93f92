/*
 * Shapes seeded white noise with a filter whose cutoff moves at each sample, then with the
 * envelope, and adds it to the buffer.
 */
#include "noise_hit.h"

#include <cmath>

#include "svf.h"

namespace tarvex::soundgen {

void RenderNoiseHit(SampleBuffer& out, const NoiseHit& hit) {
    const long first = std::lround(hit.start * sampleRate);
    const double length = hit.env.Length(hit.gate);
    const long count = std::lround(length * sampleRate);
    const double cutoffEnd = hit.cutoffEnd > 0.0 ? hit.cutoffEnd : hit.cutoffStart;
    WhiteNoise noise(hit.seed);
    Svf filter;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Equal times give equal frequency ratios: a sweep from 1800 to 250 Hz passes about 671 Hz
        // halfway. The start cutoff must be above 0.
        filter.Set(hit.cutoffStart * std::pow(cutoffEnd / hit.cutoffStart, t / length), hit.q);
        const Svf::Output f = filter.Process(noise.Next());
        const float v = hit.mode == FilterMode::Low ? f.low : hit.mode == FilterMode::High ? f.high : f.band;
        out.Add(first + i, v * hit.env.Level(t, hit.gate) * hit.gain);
    }
}

}  // namespace tarvex::soundgen
