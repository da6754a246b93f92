// Sound generator: writes a sample buffer as a mono Ogg Vorbis file (libvorbisenc), the form
// the game ships its sounds in.
#pragma once

#include <filesystem>
#include <string>

#include "sample_buffer.h"

namespace tarvex::soundgen {

// Variable bit rate quality of the shipped sounds (-0.1 to 1): 0.6 is about 100 kbit/s for
// mono at 44.1 kHz, transparent for these synthesised sounds.
inline constexpr float oggQuality = 0.6f;

// Writes the buffer (samples clamped to -1..1) at sampleRate, with a fixed stream serial so
// that the same sound always gives the same bytes. Returns an empty string on success,
// otherwise a message naming the file and what went wrong.
std::string WriteOgg(const std::filesystem::path& path, const SampleBuffer& buffer);

}  // namespace tarvex::soundgen
