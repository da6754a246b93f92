/*
 * Simulates particles in a preallocated array whose first count_ entries are the living ones. Play
 * and Stop only switch flags; Simulate does the work, first ageing and moving the living
 * particles, then emitting for the time the step covers, so a new particle first moves in the next
 * step. EmitInterval turns rate and bursts into EmitOne calls, which fill the next free entry.
 * EnsureBuffer has to run before any emission, because EmitOne does not grow the array.
 */
#include "platform/engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/render_codecs.h"
#include "platform/engine/render/render_system.h"

namespace eng {

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColors", &ParticleSystem::startColors)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("drag", &ParticleSystem::drag)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("mesh", &ParticleSystem::mesh);
}

ParticleSystem::~ParticleSystem() { membership_.Leave(this); }

void ParticleSystem::OnBuilt() { EnsureBuffer(); }
void ParticleSystem::Awake() { EnsureBuffer(); }

void ParticleSystem::OnEnable() {
    membership_.Join(this);
    // Plays this system alone; a child system follows its own playOnAwake when it is enabled.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Clearing both flags and particles lets the next enable start afresh, as Play returns early
    // while still emitting.
    Stop(false, true);
    membership_.Leave(this);
}

namespace {

// The particle systems of an active tree in GetComponentsInChildren order, without a list.
template <class Fn>
void ForEachActiveSystem(const Transform* t, const ParticleSystem* skip, Fn& fn) {
    // An inactive object ends the walk for its whole subtree.
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (const auto& c : go->components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && p != skip && !c->IsDestroyPending()) fn(*p);
    const auto& kids = t->children();
    for (size_t i = 0; i < kids.size(); ++i) ForEachActiveSystem(kids[i], skip, fn);
}

}  // namespace

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    // The system itself comes first, even if its object is inactive; the walk then skips it so
    // that fn does not run on it twice.
    fn(*this);
    if (!withChildren || !gameObject()) return;
    ForEachActiveSystem(transform(), this, fn);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Still emitting: nothing to do. A finished cycle whose particles still live starts
        // a new cycle (the runner's trail plays every 0.1 s while its puffs last longer).
        if (p.playing_ && p.emitting_) return;
        p.EnsureBuffer();
        p.playing_ = p.emitting_ = true;
        p.time_ = 0.0f;
        // Drops the fraction owed from the last cycle. Living particles stay, as count_ is
        // untouched.
        p.rateCarry_ = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& p) {
        // Without clear, isPlaying() turns false at once while IsAlive() stays true until Simulate
        // has aged out the last particle.
        p.playing_ = p.emitting_ = false;
        if (clear) p.count_ = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.count_ = 0; });
}

void ParticleSystem::EnsureBuffer() {
    const auto cap = static_cast<size_t>(std::max(maxParticles, 0));
    // Only grows, so the living particles at the front are kept.
    if (particles_.size() < cap) particles_.resize(cap);
    if (!seeded_) {
        // Seeded once: a later play continues the random sequence instead of repeating it.
        rng_.seed(randomSeed ? randomSeed : static_cast<unsigned>(InstanceId() * 2654435761u + 1u));
        seeded_ = true;
    }
}

void ParticleSystem::Emit(int count) {
    EnsureBuffer();
    for (int i = 0; i < count; ++i) EmitOne();
}

glm::mat4 ParticleSystem::simulationToWorld() const {
    if (simulationSpace == ParticleSimulationSpace::World || !gameObject()) return glm::mat4(1.0f);
    return transform()->localToWorldMatrix();
}

void ParticleSystem::EmitOne() {
    // With a full buffer the new particle is dropped, not postponed.
    if (count_ >= static_cast<int>(particles_.size())) return;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    glm::vec3 dir, pos(0.0f);
    if (shape == ParticleShape::Sphere) {
        // A uniform z with a uniform angle spreads directions evenly over the sphere. r completes
        // the unit vector: z = 0.6 gives r = 0.8.
        const float z = 2.0f * u(rng_) - 1.0f, a = glm::two_pi<float>() * u(rng_);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        pos = dir * (shapeRadius * u(rng_));
    } else {
        const float half = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f));
        const float cosMax = std::cos(half);
        // Drawing the cosine, not the angle, keeps the density even across the cone. A half angle
        // of 60 degrees gives z between 0.5 and 1; 0 degrees gives straight +z.
        const float z = cosMax + (1.0f - cosMax) * u(rng_), a = glm::two_pi<float>() * u(rng_);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        // The square root spreads the points evenly over the disc: a draw of 0.25 lands at half
        // the radius. Sharing the angle a with dir makes particles lean away from the centre.
        const float pr = shapeRadius * std::sqrt(u(rng_));
        pos = {pr * std::cos(a), pr * std::sin(a), 0.0f};
    }
    Particle& p = particles_[static_cast<size_t>(count_++)];
    const float speed = startSpeed.Pick(rng_);
    // World particles are placed once at emission and no longer follow the object. Velocity takes
    // only the rotation, so the object's scale does not change the speed.
    if (simulationSpace == ParticleSimulationSpace::World && gameObject()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->rotation() * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.startSize = startSize.Pick(rng_);
    p.size = p.startSize;
    // Kept above 0 because Simulate divides the age by it.
    p.lifetime = std::max(startLifetime.Pick(rng_), 1e-4f);
    p.age = 0.0f;
    // Further draws only for the settings that ask for them, so systems without them keep
    // their random sequence.
    p.tint = startColor;
    // With 3 colours a draw of 0.5 gives 1.5, so index 1. The min keeps a draw that rounds up to
    // the size inside the list.
    if (!startColors.empty())
        p.tint = startColors[std::min(static_cast<size_t>(u(rng_) * static_cast<float>(startColors.size())),
                                      startColors.size() - 1)];
    p.axis = {0.0f, 0.0f, 1.0f};
    p.angle = startRotation.Pick(rng_);
    p.spin = rotationSpeed.Pick(rng_);
    if (mesh && (p.spin != 0.0f || p.angle != 0.0f)) {
        const float z = 2.0f * u(rng_) - 1.0f, a = glm::two_pi<float>() * u(rng_);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        p.axis = {r * std::cos(a), r * std::sin(a), z};
    }
    // About half the pieces turn the other way: a speed of 90 becomes 90 or -90.
    if (p.spin != 0.0f && u(rng_) < 0.5f) p.spin = -p.spin;
    const Color g = colorOverLifetime.Evaluate(0.0f);
    p.color = Color(p.tint.vec() * g.vec());
}

void ParticleSystem::EmitInterval(float from, float to) {
    // Whole particles are emitted and the fraction carried on, so the rate holds at any frame
    // length. At 10 per second and 0.016 s steps, 0.16 is added each time; the seventh step
    // reaches 1.12, emits one and keeps 0.12.
    rateCarry_ += rateOverTime * (to - from);
    const int n = static_cast<int>(std::floor(rateCarry_));
    rateCarry_ -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) EmitOne();
    for (const ParticleBurst& b : bursts)
        for (int k = 0; k < b.cycles; ++k) {
            // The interval includes its start but not its end, so a burst on the border of two
            // steps fires once. Time 0.5 with 3 cycles every 0.2 fires at 0.5, 0.7 and 0.9.
            const float at = b.time + static_cast<float>(k) * b.repeatInterval;
            if (at >= from && at < to && at < duration)
                for (int i = 0; i < b.count; ++i) EmitOne();
        }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Age and move the living particles.
    glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // Local particles move in the object's frame, so world-down gravity is turned into that frame.
    if (simulationSpace == ParticleSimulationSpace::Local && gameObject())
        gravity = glm::inverse(transform()->rotation()) * gravity;
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap, and i stays put so that it is updated too.
            // Order in the buffer is therefore not stable.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        p.velocity += gravity * dt;
        // Exponential decay gives the same loss however the time is split: drag 2 over 0.5 s
        // leaves about 37% of the speed.
        if (drag > 0.0f) p.velocity *= std::exp(-drag * dt);
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        p.color = Color(p.tint.vec() * colorOverLifetime.Evaluate(p.age / p.lifetime).vec());
        if (endSizeScale != 1.0f) p.size = p.startSize * (1.0f + (endSizeScale - 1.0f) * p.age / p.lifetime);
        ++i;
    }
    // Emit over [time, time + dt), wrapping the cycle when looping.
    if (emitting_) {
        float left = dt;
        // The lower bound makes each pass use up time, so a duration of 0 cannot loop for ever.
        const float cycle = std::max(duration, 1e-3f);
        // One step may cross cycle ends. Looping with duration 1, time 0.9 and dt 0.3, it emits
        // over 0.9 to 1, wraps, then emits over 0 to 0.2.
        while (emitting_) {
            const float end = std::min(time_ + left, cycle);
            EmitInterval(time_, end);
            left -= end - time_;
            time_ = end;
            if (time_ < cycle) break;
            if (looping) {
                time_ = 0.0f;
                if (left <= 0.0f) break;
            } else {
                emitting_ = false;
            }
        }
    }
    // A finished cycle still counts as playing until its last particle dies.
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

}  // namespace eng
