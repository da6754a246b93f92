// Sound generator: filtered noise bursts (whooshes, claps, hats, thuds, confetti).
#pragma once

#include <cstdint>

#include "envelope.h"
#include "sample_buffer.h"

namespace tarvex::soundgen {

enum class FilterMode { Low, Band, High };

struct NoiseHit {
    double start = 0.0;  // seconds into the buffer
    double gate = 0.05;  // seconds the burst is held
    float gain = 0.5f;   // amplitude before mixing
    Envelope env;
    FilterMode mode = FilterMode::Band;
    double cutoffStart = 2000.0;  // Hz at the burst's start
    double cutoffEnd = 0.0;       // Hz at its end (exponential sweep); 0 keeps the start value
    double q = 1.0;               // filter resonance
    std::uint32_t seed = 1;       // noise seed: equal seeds give identical bursts
};

void RenderNoiseHit(SampleBuffer& out, const NoiseHit& hit);

}  // namespace tarvex::soundgen
