// Sound generator: additive tones (partials under one envelope) for every pitched sound.
#pragma once

#include <vector>

#include "envelope.h"
#include "sample_buffer.h"

namespace tarvex::soundgen {

// One sine component of a timbre.
struct Partial {
    double ratio = 1.0;  // frequency as a multiple of the note's pitch (need not be whole)
    float amp = 1.0f;    // relative amplitude
    double decay = 0.0;  // seconds, extra exponential fade of this partial alone; 0 = none
};

using Timbre = std::vector<Partial>;

struct Tone {
    double start = 0.0;         // seconds into the buffer
    double gate = 0.1;          // seconds the note is held
    double freq = 440.0;        // Hz at the start
    double freqEnd = 0.0;       // Hz reached after glide seconds; 0 keeps the pitch
    double glide = 0.0;         // seconds of the exponential pitch glide
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // semitones either side
    float gain = 0.5f;          // peak amplitude before mixing
    Envelope env;
    Timbre timbre;  // empty: a pure sine
};

// Mixes the tone into the buffer; partials above the audible band are left out.
void RenderTone(SampleBuffer& out, const Tone& tone);

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double MidiToHz(double note);

}  // namespace tarvex::soundgen
