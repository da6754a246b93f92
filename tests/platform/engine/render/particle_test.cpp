/*
 * Runs particle systems frame by frame on the test engine and checks how many particles live,
 * where they are and how they look. Most tests take a stopped one-burst system from a helper,
 * change its settings, call Play and then step the clock. Particles appear only once a frame has
 * run, so counts are read after a step. Lifetimes are picked against the time run, so that a count
 * shows either what was emitted or what has already died.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/render/mesh_library.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// Gives back a stopped system whose only source of particles is one burst at time 0; the caller
// adds settings and calls Play. The two ends of the lifetime range are equal, so the particles of
// a burst all die at the same age and counts can be exact. The burst's four values are time,
// count, cycles and interval.
eng::ParticleSystem* Burst(int count, float lifetime) {
    auto* ps = GameObject::Create("fx")->AddComponent<eng::ParticleSystem>();
    ps->Stop(true, true);
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0.0f;
    ps->startLifetime = {lifetime, lifetime};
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
    // At about 0.22 s the particles, which live 0.3 s, are all still there, so a second burst
    // would show as 24.
    harness->RunSeconds(0.2);
    EXPECT_EQ(ps->particleCount(), 12) << "no second burst";
    // By about 0.7 s both the 0.5 s cycle and the last particle's life are over; the system counts
    // as playing until both have ended.
    harness->RunSeconds(0.5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a finished one-cycle system stops by itself";
}

TEST_F(ParticleTest, PlayAfterTheCycleEndsStartsANewOneWhileOldParticlesStillLive) {
    eng::ParticleSystem* ps = Burst(5, 2.0f);  // a 0.5 s cycle, particles live 2 s
    ps->Play();
    harness->RunSeconds(0.6);
    ASSERT_TRUE(ps->isPlaying());
    // At 0.6 s the 0.5 s cycle has finished emitting, but five living particles keep the system
    // playing. Play has to go by the emission and start a new cycle: 5 old + 5 new = 10.
    EXPECT_FALSE(ps->isEmitting());
    ps->Play();
    Step();
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, PlayWhilePlayingDoesNotRestartButPlayAfterStopDoes) {
    eng::ParticleSystem* ps = Burst(5, 2.0f);
    ps->Play();
    Step();
    // The cycle is still emitting here, so this call must change nothing; a restart would fire the
    // burst again and give 10.
    ps->Play();
    Step();
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5) << "stopping leaves living particles to finish";
    // After Stop the cycle starts again from time 0, so its burst fires once more beside the five
    // particles left alive.
    ps->Play();
    Step();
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
    // The first row fires at 0, 0.1 and 0.2, all before 0.35 s: 3 x 4 = 12. The last row comes
    // round three times by 1.05 s: 3 x 2 = 6.
    const Case cases[] = {
        {4, 3, 0.1f, 0.0f, 5.0f, 0.35f, 12},   // three bursts 0.1 s apart
        {0, 1, 0.01f, 20.0f, 5.0f, 1.0f, 20},  // 20 per second for a second
        {2, 1, 0.01f, 0.0f, 0.5f, 1.05f, 6},   // looping 0.5 s cycle: bursts at 0, 0.5 and 1.0
    };
    for (const Case& c : cases) {
        Make();
        auto* ps = GameObject::Create("fx")->AddComponent<eng::ParticleSystem>();
        ps->Stop(true, true);
        ps->duration = c.duration;
        ps->looping = true;
        // Ten seconds outlasts the longest row, so no particle dies and the count equals the
        // number emitted.
        ps->startLifetime = {10.0f, 10.0f};
        ps->rateOverTime = c.rate;
        ps->bursts = {{0.0f, c.count, c.cycles, c.interval}};
        ps->Play();
        harness->RunSeconds(c.seconds);
        // One particle either way is allowed, for where the frame boundary falls against the
        // emission times.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1)
            << "burst " << c.count << " x " << c.cycles << " rate " << c.rate;
    }
}

TEST_F(ParticleTest, ParticlesFallWithGravityInWorldSpaceAndTakeTheGradientColour) {
    auto* ps = Burst(3, 2.0f);
    ps->simulationSpace = eng::ParticleSimulationSpace::World;
    // With no speed at birth, gravity alone moves the particles, and x must stay exactly where
    // they were born.
    ps->startSpeed = {0.0f, 0.0f};
    ps->gravityModifier = 1.0f;
    ps->colorOverLifetime.keys = {{0.0f, eng::Color(1, 1, 1, 1)}, {1.0f, eng::Color(1, 1, 1, 0)}};
    ps->transform()->SetPosition({5, 5, 0});
    ps->Play();
    Step();
    ps->transform()->SetPosition({0, 0, 0});  // world particles stay where they were born
    harness->RunSeconds(1.0);
    const eng::Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 5.0f, 1e-4f);
    EXPECT_LT(p.position.y, 1.0f);
    // Alpha runs from 1 to 0 over a 2 s life, so after about 1 s it is near 0.5. The tolerance
    // takes in the extra frame run before the wait.
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);

    auto* sys = &engine().render();
    const eng::RenderList& list = sys->Collect();
    // A system goes into the render list as one entry that carries its particle count, not as one
    // entry for each particle.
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
    // A frame passes while the object is inactive, to show that loading the tree alone does not
    // start the system.
    Step();
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    // Activation starts the system within the call itself; no frame has run yet.
    EXPECT_TRUE(ps->isPlaying());
    eng::Time::SetTimeScale(0.0f);
    Step(5);
    // The system is playing, but its own clock stands at 0, and even a burst set for time 0 waits
    // for a frame in which time moves on.
    EXPECT_EQ(ps->particleCount(), 0) << "frozen with the game clock";
    eng::Time::SetTimeScale(1.0f);
    Step();
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleTest, ConfettiPiecesTakeColoursOfThePaletteTumbleAtTheirSpinAndSlowDownInTheAir) {
    eng::ParticleSystem* ps = Burst(60, 2.0f);
    // A set seed makes the random draws repeat from run to run, so the palette count below does
    // not depend on luck: 60 pieces over 3 colours average 20 each, and more than 5 is asked.
    ps->randomSeed = 3;
    ps->startSpeed = {1.0f, 1.0f};
    ps->mesh = eng::MeshLibrary::Get("box:1:0.5:0.05");
    const std::vector<eng::Color> palette = {eng::Color(1, 0, 0), eng::Color(0, 1, 0), eng::Color(0, 0, 1)};
    ps->startColors = palette;
    ps->rotationSpeed = {200.0f, 400.0f};
    ps->drag = 2.0f;
    ps->Play();
    Step();
    ASSERT_EQ(ps->particleCount(), 60);
    std::vector<int> used(palette.size(), 0);
    std::vector<float> angles;
    for (int i = 0; i < ps->particleCount(); ++i) {
        const eng::Particle& p = ps->particles()[i];
        // The match is exact: a tint is picked from the palette, not blended between two of its
        // colours.
        const auto it = std::find(palette.begin(), palette.end(), p.tint);
        ASSERT_NE(it, palette.end()) << "particle " << i << " has a colour of its own";
        ++used[static_cast<size_t>(it - palette.begin())];
        // The sign of the spin is the direction of turning, so only its size is held to the range.
        EXPECT_GE(std::abs(p.spin), 200.0f);
        EXPECT_LE(std::abs(p.spin), 400.0f);
        EXPECT_NEAR(glm::length(p.axis), 1.0f, 1e-4f) << "a mesh tumbles about a unit axis";
        // The angles are kept by particle index and compared half a second later. That works
        // because the particles live 2 s: none dies in between to upset the order.
        angles.push_back(p.angle);
    }
    for (int n : used) EXPECT_GT(n, 5) << "every colour of the palette is used";
    const float speedBefore = glm::length(ps->particles()[0].velocity);
    harness->RunSeconds(0.5);
    for (int i = 0; i < ps->particleCount(); ++i) {
        const eng::Particle& p = ps->particles()[i];
        // A spin of 300 should add 150 in 0.5 s. The allowance of 2 % of the spin, here 6, equals
        // 0.02 s of turning, a little more than one frame.
        EXPECT_NEAR(p.angle - angles[static_cast<size_t>(i)], p.spin * 0.5f, std::abs(p.spin) * 0.02f)
            << "angle advances by spin x time";
    }
    // Speed falls as exp(-drag t): after 0.5 s about 37 % of what it was.
    EXPECT_NEAR(glm::length(ps->particles()[0].velocity) / speedBefore, std::exp(-1.0f), 0.03f);
}

TEST_F(ParticleTest, WithoutAPaletteOrSpinEveryParticleKeepsTheStartColourAndStaysUnturned) {
    eng::ParticleSystem* ps = Burst(10, 1.0f);
    ps->startColor = eng::Color(0.2f, 0.4f, 0.6f);
    ps->Play();
    harness->RunSeconds(0.3);
    for (int i = 0; i < ps->particleCount(); ++i) {
        EXPECT_EQ(ps->particles()[i].tint, ps->startColor);
        EXPECT_EQ(ps->particles()[i].angle, 0.0f);
    }
}

TEST_F(ParticleTest, ParticlesShrinkTowardsTheirEndSizeOverTheirLife) {
    // A trail's puffs taper: each starts at its own size and ends at endSizeScale of it.
    struct Case {
        float endSizeScale;
        float atHalfLife;  // times the start size
    };
    // At half life the factor is 1 + (end - 1) x 0.5: an end scale of 0.2 gives 0.6, 0 gives 0.5
    // and 2 gives 1.5, so growth follows the same rule as shrinking.
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.2f, 0.6f}, Case{0.0f, 0.5f}, Case{2.0f, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << "end scale " << c.endSizeScale);
        auto* ps = Burst(4, 1.0f);
        ps->startSize = {0.1f, 0.3f};
        ps->endSizeScale = c.endSizeScale;
        ps->Play();
        Step();
        const float born = static_cast<float>(eng::Time::TimeAsDouble());
        std::vector<float> start;
        for (int i = 0; i < ps->particleCount(); ++i)
            start.push_back(ps->particles()[static_cast<size_t>(i)].startSize);
        // The small slack absorbs rounding in the summed clock and in born, which is a float, so
        // that the wait does not run one frame too long.
        harness->RunUntil([&] { return eng::Time::TimeAsDouble() - born >= 0.5 - 1e-6; }, 1.0);
        ASSERT_EQ(ps->particleCount(), 4);
        for (int i = 0; i < ps->particleCount(); ++i) {
            const eng::Particle& p = ps->particles()[static_cast<size_t>(i)];
            EXPECT_FLOAT_EQ(p.startSize, start[static_cast<size_t>(i)]);
            EXPECT_GE(p.startSize, 0.1f);
            EXPECT_LE(p.startSize, 0.3f);
            const float share = 1.0f + (c.endSizeScale - 1.0f) * p.age / p.lifetime;
            // This checks the size against the particle's own age, hence the tight limit. The next
            // check uses the fixed half-life factor and allows the age to be off by 3 % of the
            // life; its added 0.01 leaves some room when the end scale is 1.
            EXPECT_NEAR(p.size, p.startSize * share, 1e-5f);
            EXPECT_NEAR(p.size / p.startSize, c.atHalfLife, (std::abs(c.endSizeScale - 1.0f) + 0.01f) * 0.03f);
        }
        // The rows share one engine, so the old system is destroyed and a frame run before the
        // next row makes its own.
        eng::Destroy(ps->gameObject());
        Step();
    }
}
