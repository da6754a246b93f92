/*
 * Computes the level at any moment directly from the time, with no state kept between calls.
 */
#include "envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::soundgen {

namespace {

// The level while the gate is held open.
float Held(const Envelope& env, double t) {
    // The squared sine has zero slope at both ends. An attack of 0 never gets here, so nothing
    // divides by it.
    if (t < env.attack) {
        const double x = std::sin(0.5 * std::numbers::pi * t / env.attack);
        return static_cast<float>(x * x);
    }
    const double fall = env.decay > 0.0 ? std::exp(-(t - env.attack) / env.decay) : 0.0;
    return static_cast<float>(env.sustain + (1.0 - env.sustain) * fall);
}

}  // namespace

float Envelope::Level(double t, double gate) const {
    if (t < 0.0) return 0.0f;
    if (t < gate) return Held(*this, t);
    if (release <= 0.0 || t >= gate + release) return 0.0f;
    const double fade = 0.5 * (1.0 + std::cos(std::numbers::pi * (t - gate) / release));
    // The fade scales the level reached when the gate closed, so a note released during its attack
    // does not jump.
    return static_cast<float>(Held(*this, std::min(t, gate)) * fade);
}

}  // namespace tarvex::soundgen
