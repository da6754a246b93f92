// Test support: reads a PCM WAV file into its format fields and 16-bit samples.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

// Reads the whole file into memory, walks its RIFF chunks in file order and returns the result by
// value. Failures are reported through error instead of an exception, so callers check that first.
// Parsing ends at the first data chunk, which is why the format chunk has to come before it.
struct WavData {
    std::string error;  // empty when the file was read
    int format = 0;     // 1 = integer PCM
    int channels = 0;
    int sampleRate = 0;  // Hz
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;  // all channels interleaved (16-bit files only)

    double Seconds() const {
        // The sample count covers all channels: 88200 stereo samples at 44100 Hz last one second.
        // Unset header fields give 0 instead of a division by zero.
        return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
    }
};

inline WavData ReadWav(const std::filesystem::path& path) {
    WavData wav;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        wav.error = path.string() + ": cannot open";
        return wav;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Little-endian and unchecked, so callers bound the offset first; bytes 0x44 0xAC give 0xAC44,
    // or 44100.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        wav.error = path.string() + ": not a RIFF/WAVE file";
        return wav;
    }
    bool hasFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) {
            wav.error = path.string() + ": chunk at byte " + std::to_string(at) + " runs past the end";
            return wav;
        }
        // Sixteen bytes are needed because the last field read ends at body + 15.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            wav.format = static_cast<int>(u16(body));
            wav.channels = static_cast<int>(u16(body + 2));
            wav.sampleRate = static_cast<int>(u32(body + 4));
            wav.bitsPerSample = static_cast<int>(u16(body + 14));
            hasFormat = true;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (!hasFormat || wav.bitsPerSample != 16) {
                wav.error = path.string() + ": data before a 16-bit format chunk";
                return wav;
            }
            // An odd last byte is dropped: a size of 5 yields two samples.
            for (std::size_t i = body; i + 1 < body + size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(u16(i)));
            }
            return wav;
        }
        // RIFF pads chunks to even length, so a size of 5 advances by 6.
        at = body + size + (size & 1u);
    }
    wav.error = path.string() + ": no data chunk";
    return wav;
}

}  // namespace testing_support
