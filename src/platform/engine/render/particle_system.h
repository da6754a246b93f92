// Particle system: emits particles by rate and bursts over a cycle of `duration` seconds
// (repeated when looping), moves them with their start speed and gravity and colours them
// over their life. Stepped once a frame after LateUpdate by scaled time (or real time);
// particles live in a buffer allocated once. Play() does nothing while already playing;
// after Stop() the living particles finish their lives; Clear() removes them.
#pragma once

#include <random>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/particle_types.h"
#include "platform/engine/system_membership.h"

namespace eng {

class RenderSystem;

class ParticleSystem : public Component {
  public:
    ~ParticleSystem() override;

    // ---- authored settings ----
    float duration = 5.0f;  // seconds per emission cycle
    bool looping = true;
    bool playOnAwake = true;                // plays whenever the component is enabled
    MinMaxFloat startLifetime{5.0f, 5.0f};  // seconds
    MinMaxFloat startSpeed{5.0f, 5.0f};     // world units per second
    MinMaxFloat startSize{1.0f, 1.0f};      // world units
    float endSizeScale = 1.0f;              // size at the end of a life, times the start size (eased linearly)
    Color startColor = Color::White();
    std::vector<Color> startColors;         // when given, each particle takes one of these instead of startColor
    ColorGradient colorOverLifetime;        // multiplies the start colour
    MinMaxFloat startRotation{0.0f, 0.0f};  // degrees about a random axis (squares: about the view axis)
    MinMaxFloat rotationSpeed{0.0f, 0.0f};  // degrees per second: pieces tumble
    float drag = 0.0f;                      // 1/s: how fast a particle loses its speed (paper in air)
    float gravityModifier = 0.0f;           // times 9.81 units/s^2 downwards (world -y)
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;    // degrees, cone half angle around the node's +z
    float shapeRadius = 0.0f;    // world units, spawn area radius
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;  // particles alive at most
    bool useUnscaledTime = false;
    unsigned randomSeed = 0;  // 0 = from the object's identity
    MeshPtr mesh;             // drawn per particle; null = a camera-facing square

    // ---- control ----
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits count particles now (even when not playing).
    void Emit(int count);
    // Advances the system by dt seconds (the engine calls this every frame).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || count_ > 0; }
    int particleCount() const { return count_; }
    float time() const { return time_; }
    const Particle* particles() const { return particles_.data(); }
    // Simulation space to world (identity for world simulation).
    glm::mat4 simulationToWorld() const;

    // Make room for maxParticles as the scene loads (OnBuilt, also for a system that starts
    // inactive) or, for one added from code, when it wakes, so that its first play allocates
    // nothing.
    void OnBuilt() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<ParticleSystem>& t);

  private:
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);
    void EmitInterval(float from, float to);
    void EmitOne();
    void EnsureBuffer();

    std::vector<Particle> particles_;
    int count_ = 0;           // particles alive
    float time_ = 0.0f;       // seconds into the current cycle
    float rateCarry_ = 0.0f;  // fraction of a particle owed by the emission rate
    bool playing_ = false;
    bool emitting_ = false;
    SystemMembership<RenderSystem> membership_;
    bool seeded_ = false;
    std::minstd_rand rng_;
};

}  // namespace eng
