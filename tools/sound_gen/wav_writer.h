// Sound generator: writes a sample buffer as a 16-bit mono PCM WAV file.
#pragma once

#include <filesystem>
#include <string>

#include "sample_buffer.h"

namespace tarvex::soundgen {

// Writes the buffer (samples clamped to -1..1) at sampleRate. Returns an empty string on
// success, otherwise a message naming the file and what went wrong.
std::string WriteWav(const std::filesystem::path& path, const SampleBuffer& buffer);

}  // namespace tarvex::soundgen
