/*
 * Builds the whole file in memory, a 44-byte header and then the samples, and writes it in one
 * call, replacing any existing file. The sizes in the header come from the sample count, so they
 * are worked out before the first byte is added.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace tarvex::soundgen {

namespace {

// Low byte first, as WAV needs on any machine: 0x1234 goes out as 34 12.
void Put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::string WriteWav(const std::filesystem::path& path, const SampleBuffer& buffer) {
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bitsPerSample = 16;
    constexpr std::uint16_t blockAlign = channels * bitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(buffer.Size() * blockAlign);

    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // This size leaves out the tag before it and its own four bytes: 44 - 8 = 36. For 100 samples
    // that is 200 data bytes, 236 here and a 244-byte file.
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // integer PCM
    Put16(bytes, channels);
    Put32(bytes, sampleRate);
    Put32(bytes, sampleRate * blockAlign);
    Put16(bytes, blockAlign);
    Put16(bytes, bitsPerSample);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (float s : buffer.Samples()) {
        // Scaling by 32767 keeps +1.0 within 16 bits, where 32768 would wrap to the lowest value;
        // -1.0 becomes -32767.
        const long q = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path.string() + " for writing";
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) return "failed writing " + path.string();
    return {};
}

}  // namespace tarvex::soundgen
