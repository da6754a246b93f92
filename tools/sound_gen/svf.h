// Sound generator: a state-variable filter and a repeatable white-noise source.
#pragma once

#include <cstdint>

namespace tarvex::soundgen {

// Zero-delay-feedback state-variable filter; the cutoff may change every sample.
class Svf {
  public:
    struct Output {
        float low = 0.0f;
        float band = 0.0f;
        float high = 0.0f;
    };

    void Set(double cutoff, double q);  // cutoff in Hz, q > 0
    Output Process(float input);

  private:
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;
    double k = 1.0;
    double ic1 = 0.0;
    double ic2 = 0.0;
};

// xorshift white noise in -1..1; the same seed always gives the same sound.
class WhiteNoise {
  public:
    explicit WhiteNoise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

  private:
    std::uint32_t state = 1;
};

}  // namespace tarvex::soundgen
