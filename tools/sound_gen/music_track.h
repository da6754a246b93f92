// Sound generator: the background music, a seamless 16-bar loop in C major.
#pragma once

#include <string>
#include <vector>

#include "sample_buffer.h"

namespace tarvex::soundgen {

inline constexpr double musicTempo = 120.0;  // beats per minute
inline constexpr int musicBars = 16;         // of four beats each: 32 seconds

// Renders the whole loop. Notes that ring past the end are folded onto the start, so the
// last sample leads into the first like any two neighbouring samples.
SampleBuffer RenderMusicLoop();

struct MusicTrack {
    std::string name;  // file name without ".wav"
    SampleBuffer (*render)() = nullptr;
};

// Every music track the generator writes (listed in sound_list.h).
const std::vector<MusicTrack>& MusicTracks();

}  // namespace tarvex::soundgen
