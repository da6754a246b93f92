// Sound generator: the game's short sound effects, in the order of the game's SoundFX values
// (listed in sound_list.h).
#pragma once

#include <string>
#include <vector>

#include "sample_buffer.h"

namespace tarvex::soundgen {

struct SoundEffect {
    std::string name;      // file name without ".wav"; equals the SoundFX name
    double seconds = 0.2;  // length of the file, seconds
    float peak = 0.7f;     // loudest sample after normalising (0..1): the mix level
    void (*render)(SampleBuffer&) = nullptr;
};

// All effects; index i is the sound for SoundFX value i.
const std::vector<SoundEffect>& SoundEffects();

// Renders one effect into a fresh buffer, normalised to its peak.
SampleBuffer RenderEffect(const SoundEffect& effect);

}  // namespace tarvex::soundgen
