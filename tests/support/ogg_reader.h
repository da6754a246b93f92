// Test support: decodes an Ogg Vorbis file (libvorbisfile) into the same fields and 16-bit
// samples as a PCM WAV file read by wav_reader.h.
#pragma once

#include <vorbis/vorbisfile.h>

#include <filesystem>
#include <string>

#include "support/wav_reader.h"

namespace testing_support {

inline WavData ReadOgg(const std::filesystem::path& path) {
    WavData wav;
    OggVorbis_File file;
    if (ov_fopen(path.string().c_str(), &file) != 0) {
        wav.error = path.string() + ": not an Ogg Vorbis file (or cannot open)";
        return wav;
    }
    const vorbis_info* info = ov_info(&file, -1);
    wav.format = 1;
    wav.channels = info->channels;
    wav.sampleRate = static_cast<int>(info->rate);
    wav.bitsPerSample = 16;
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == 0) break;
        if (n < 0) {
            wav.error = path.string() + ": damaged Vorbis stream";
            break;
        }
        for (long i = 0; i + 1 < n; i += 2)
            wav.samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(buffer[i]) |
                                                            static_cast<unsigned char>(buffer[i + 1]) << 8));
    }
    ov_clear(&file);
    return wav;
}

}  // namespace testing_support
