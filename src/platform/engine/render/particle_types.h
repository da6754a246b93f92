// Value types of the particle system: one particle, an emission burst, a random range and
// a colour gradient, with the content forms they are read from.
#pragma once

#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/field_codec.h"

namespace eng {

struct Particle {
    glm::vec3 position{0.0f};  // in the system's simulation space
    glm::vec3 velocity{0.0f};  // simulation-space units per second
    Color color = Color::White();
    Color tint = Color::White();       // the start colour it was given
    float size = 1.0f;                 // world units, as drawn now
    float startSize = 1.0f;            // world units, at birth
    float age = 0.0f;                  // seconds
    float lifetime = 1.0f;             // seconds
    glm::vec3 axis{0.0f, 0.0f, 1.0f};  // simulation space: what it tumbles about
    float angle = 0.0f;                // degrees about axis
    float spin = 0.0f;                 // degrees per second
};

// Emits `count` particles `time` seconds into each cycle, `cycles` times `repeatInterval` apart.
struct ParticleBurst {
    float time = 0.0f;             // seconds into the cycle
    int count = 10;                // particles per burst
    int cycles = 1;                // bursts
    float repeatInterval = 0.01f;  // seconds
};

// A value picked uniformly between min and max (content: a number or [min, max]).
struct MinMaxFloat {
    float min = 1.0f;  // in the unit of the field it sets
    float max = 1.0f;  // same unit
    float Pick(std::minstd_rand& rng) const {
        if (max <= min) return min;
        return min + (max - min) * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
    }
};

struct GradientKey {
    float time = 0.0f;  // 0..1 of the particle's life
    Color color = Color::White();
};

// Colour over a particle's life, linear between keys (content: a list of colours spread
// evenly, or of {"time": t, "color": c}). Empty = white.
struct ColorGradient {
    std::vector<GradientKey> keys;
    Color Evaluate(float t) const;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Sphere, Cone };

template <>
struct FieldCodec<ParticleBurst> {
    static void Read(ParticleBurst& v, ContentValue j, const LinkContext& c);
};
template <>
struct FieldCodec<MinMaxFloat> {
    static void Read(MinMaxFloat& v, ContentValue j, const LinkContext& c);
};
template <>
struct FieldCodec<ColorGradient> {
    static void Read(ColorGradient& v, ContentValue j, const LinkContext& c);
};
template <>
struct FieldCodec<ParticleSimulationSpace> {
    static void Read(ParticleSimulationSpace& v, ContentValue j, const LinkContext& c);
};
template <>
struct FieldCodec<ParticleShape> {
    static void Read(ParticleShape& v, ContentValue j, const LinkContext& c);
};

}  // namespace eng
