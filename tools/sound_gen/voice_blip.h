// Sound generator: short voiced syllables from a harmonic source shaped by moving formants.
#pragma once

#include <vector>

#include "envelope.h"
#include "sample_buffer.h"

namespace tarvex::soundgen {

// Formant frequencies (Hz) the mouth reaches at a moment of the syllable.
struct VowelPoint {
    double time = 0.0;  // seconds from the syllable start
    double f1 = 700.0;
    double f2 = 1200.0;
    double f3 = 2600.0;
};

struct VoiceBlip {
    double start = 0.0;          // seconds into the buffer
    double gate = 0.3;           // seconds of voicing
    double pitchStart = 260.0;   // Hz of the voice at the start
    double pitchEnd = 220.0;     // Hz at the end of the gate (exponential glide)
    double formantScale = 1.15;  // >1 shortens the vocal tract: a younger, brighter voice
    float gain = 0.5f;
    Envelope env;
    std::vector<VowelPoint> vowels;  // in time order; held at both ends
};

void RenderVoiceBlip(SampleBuffer& out, const VoiceBlip& blip);

}  // namespace tarvex::soundgen
