/*
 * Collects the mix by addition. Nothing is clamped on the way, so sums may pass 1 until Normalise
 * scales them.
 */
#include "sample_buffer.h"

#include <algorithm>
#include <cmath>

namespace tarvex::soundgen {

SampleBuffer::SampleBuffer(double seconds, bool looping)
    : samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f), isLooping(looping) {}

void SampleBuffer::Add(long index, float value) {
    const long size = static_cast<long>(samples.size());
    // Also keeps the remainder below from dividing by zero.
    if (size == 0) return;
    if (isLooping) {
        index %= size;
        // The remainder keeps the sign in C++: with 100 samples, index -30 stays -30 and becomes
        // 70 here.
        if (index < 0) index += size;
    } else if (index < 0 || index >= size) {
        return;
    }
    samples[static_cast<std::size_t>(index)] += value;
}

void SampleBuffer::Scale(float gain) {
    for (float& s : samples) s *= gain;
}

void SampleBuffer::Normalise(float peak) {
    const float current = Peak();
    if (current > 0.0f) Scale(peak / current);
}

float SampleBuffer::Peak() const {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace tarvex::soundgen
