/*
 * Drives particle systems through simulated time and checks how many particles live and whether
 * the system still plays. Burst gives a stopped one-cycle system; a test calls Play, advances the
 * harness and then reads the counts. Two clocks matter throughout: the cycle, which decides when
 * particles are emitted, and the particle lifetime, which decides how long the system goes on
 * playing after the cycle has ended.
 */
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

namespace {

eng::ParticleSystem* Burst(int count, float lifetime) {
    auto* ps = GameObject::Create("fx")->AddComponent<eng::ParticleSystem>();
    // Stopped and cleared first, so that nothing is emitted with the default settings before the
    // fields below are set.
    ps->Stop(true, true);
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0.0f;
    ps->startLifetime = {lifetime, lifetime};
    // The burst fields are time, count, cycles and interval. With one cycle the interval has no
    // effect.
    ps->bursts = {{0.0f, count, 1, 0.01f}};
    return ps;
}

}  // namespace

using ParticleTest = EngineTest;

TEST_F(ParticleTest, BurstEmitsItsCountOnceAndTheSystemStopsWhenAllHaveDied) {
    eng::ParticleSystem* ps = Burst(12, 0.3f);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Step();
    EXPECT_EQ(ps->particleCount(), 12);
    // At 0.2 s the particles, which live 0.3 s, are still there. The next 0.5 s passes both their
    // lifetime and the 0.5 s cycle.
    harness->RunSeconds(0.2);
    EXPECT_EQ(ps->particleCount(), 12) << "no second burst";
    harness->RunSeconds(0.5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a finished one-cycle system stops by itself";
}

TEST_F(ParticleTest, PlayAfterTheCycleEndsStartsANewOneWhileOldParticlesStillLive) {
    eng::ParticleSystem* ps = Burst(5, 2.0f);  // a 0.5 s cycle, particles live 2 s
    ps->Play();
    // At 0.6 s the cycle is over but the particles have 1.4 s left: the system plays without
    // emitting. Play then adds 5 to the 5 still alive.
    harness->RunSeconds(0.6);
    ASSERT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    ps->Play();
    Step();
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, PlayWhilePlayingDoesNotRestartButPlayAfterStopDoes) {
    eng::ParticleSystem* ps = Burst(5, 2.0f);
    ps->Play();
    Step();
    // The cycle is still running, so this call is ignored and the count stays at 5.
    ps->Play();
    Step();
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5) << "stopping leaves living particles to finish";
    ps->Play();
    Step();
    // The 5 survivors of the stopped cycle plus 5 from the new one.
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, RepeatedBurstCyclesAndRateOverTimeWhileLooping) {
    struct Case {
        int count, cycles;
        float interval, rate, duration, seconds;
        int expected;
    };
    const Case cases[] = {
        {4, 3, 0.1f, 0.0f, 5.0f, 0.35f, 12},   // three bursts 0.1 s apart
        {0, 1, 0.01f, 20.0f, 5.0f, 1.0f, 20},  // 20 per second for a second
        {2, 1, 0.01f, 0.0f, 0.5f, 1.05f, 6},   // looping 0.5 s cycle: bursts at 0, 0.5 and 1.0
    };
    for (const Case& c : cases) {
        // Every case starts with a fresh engine, so systems of earlier cases do not run along.
        Make();
        auto* ps = GameObject::Create("fx")->AddComponent<eng::ParticleSystem>();
        ps->Stop(true, true);
        ps->duration = c.duration;
        ps->looping = true;
        // Ten seconds outlast the longest run, so nothing dies and the count equals the total
        // emitted.
        ps->startLifetime = {10.0f, 10.0f};
        ps->rateOverTime = c.rate;
        ps->bursts = {{0.0f, c.count, c.cycles, c.interval}};
        ps->Play();
        harness->RunSeconds(c.seconds);
        // A particle due right at the end may fall on either side of the last frame, hence the
        // tolerance of 1.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1)
            << "burst " << c.count << " x " << c.cycles << " rate " << c.rate;
    }
}

TEST_F(ParticleTest, ParticlesFallWithGravityInWorldSpaceAndTakeTheGradientColour) {
    auto* ps = Burst(3, 2.0f);
    ps->simulationSpace = eng::ParticleSimulationSpace::World;
    // Without a start speed only gravity moves the particles, so x has to stay at 5.
    ps->startSpeed = {0.0f, 0.0f};
    ps->gravityModifier = 1.0f;
    ps->colorOverLifetime.keys = {{0.0f, eng::Color(1, 1, 1, 1)}, {1.0f, eng::Color(1, 1, 1, 0)}};
    ps->transform()->SetPosition({5, 5, 0});
    ps->Play();
    // This step gives birth to the particles at (5, 5, 0) before the system is moved away.
    Step();
    ps->transform()->SetPosition({0, 0, 0});  // world particles stay where they were born
    harness->RunSeconds(1.0);
    const eng::Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 5.0f, 1e-4f);
    EXPECT_LT(p.position.y, 1.0f);
    // About 1 s of the 2 s lifetime has passed, so alpha is halfway from 1 to 0.
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);

    auto* sys = &engine().render();
    const eng::RenderList& list = sys->Collect();
    ASSERT_EQ(list.particles.size(), 1u);
    EXPECT_EQ(list.particles[0].count, 3);
}

TEST_F(ParticleTest, EnablingAPlayOnAwakeSystemPlaysItAndScaledTimeFreezesIt) {
    const auto tree = nlohmann::json::parse(R"({"name": "Confetti", "active": false, "components": [
        {"type": "ParticleSystem", "looping": false, "duration": 1, "rateOverTime": 0, "startLifetime": [1, 2],
         "startSpeed": [2, 4], "startColor": "#FFCC00", "colorOverLifetime": ["#FFFFFF", "#FFFFFF00"],
         "simulationSpace": "world", "bursts": [{"time": 0, "count": 30}]}]})");
    GameObject* go = engine().scenes().BuildTree(tree, "confetti.json", nullptr, 0);
    auto* ps = go->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    Step();
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // The system counts as playing, but with the time scale at 0 even a burst due at time 0 waits.
    // One step at normal speed releases all 30.
    eng::Time::SetTimeScale(0.0f);
    Step(5);
    EXPECT_EQ(ps->particleCount(), 0) << "frozen with the game clock";
    eng::Time::SetTimeScale(1.0f);
    Step();
    EXPECT_EQ(ps->particleCount(), 30);
}
