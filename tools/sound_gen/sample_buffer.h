// Sound generator: a mono float sample buffer that instruments mix into.
// Depends on nothing but the standard library.
#pragma once

#include <cstddef>
#include <vector>

namespace tarvex::soundgen {

inline constexpr int sampleRate = 44100;  // samples per second of every generated file

// Mono samples in the range -1..1. A looping buffer wraps writes past its end back to its
// start, so a note that rings over the loop point is heard at the beginning instead.
class SampleBuffer {
  public:
    SampleBuffer(double seconds, bool isLooping);

    // Adds value to the sample at index; out-of-range indices are dropped (or wrapped).
    void Add(long index, float value);
    void Scale(float gain);
    // Scales so that the loudest sample reaches peak (0..1); a silent buffer stays silent.
    void Normalise(float peak);
    float Peak() const;

    std::size_t Size() const { return samples.size(); }
    const std::vector<float>& Samples() const { return samples; }
    float At(std::size_t index) const { return samples[index]; }

  private:
    std::vector<float> samples;
    bool isLooping = false;
};

}  // namespace tarvex::soundgen
