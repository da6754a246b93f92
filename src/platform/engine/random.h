// Uniform random generator, seedable so that tests and runs repeat.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class RandomSource {
  public:
    void Seed(uint32_t s) { gen_.seed(s); }
    float Value();                      // [0, 1]
    float Range(float min, float max);  // [min, max]
    int Range(int min, int max);        // [min, max)
    std::mt19937& generator() { return gen_; }

  private:
    std::mt19937 gen_{5489u};
};

class Random {
  public:
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static void InitState(uint32_t seed);
};

}  // namespace eng
