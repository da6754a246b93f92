// The effects pool: world-space effects are moved and replayed at their recorded scale (or
// a given one), and the confetti comes with exactly four pops 0.1 s apart.
#include "feedback/effect_manager.h"

#include "feedback/audio_fixture.h"

using namespace testing_support;
using namespace feedback_testing;
using tarvex::EffectManager;

namespace {

// Plays effects through the manager that SetUp builds and reads the outcome back from the burst's
// transform and particles, the confetti's active flag and the recorded one-shot sounds. SetUp
// stops before the first frame, so every test calls Step() before it plays anything: that frame
// fills listStartSizePS with the scales that later plays return to.
class EffectManagerTest : public EngineTest {
  protected:
    // An effects pool with one world-space burst (effect 0) under a moved parent, and an
    // inactive confetti object. The burst emits 12 still particles at its node, living 1 s.
    void SetUp() override {
        EngineTest::SetUp();
        eng::GameObject* go = eng::GameObject::Create("EffectManager");
        effects = go->AddComponent<EffectManager>();
        eng::GameObject* holder = eng::GameObject::Create("FxHolder");
        holder->transform()->SetParent(go->transform());
        // The parent is off the origin so that local and world positions differ: (1, 2, 3) written
        // as a local position would put the burst at (11, 2, 3).
        holder->transform()->SetPosition({10.0f, 0.0f, 0.0f});
        eng::GameObject* fx = eng::GameObject::Create("KeyBurst");
        fx->transform()->SetParent(holder->transform(), false);
        fx->transform()->SetLocalScale(kRecorded);
        fx->SetActive(false);  // configured before it wakes, as content would be
        burst = fx->AddComponent<eng::ParticleSystem>();
        burst->playOnAwake = false;
        burst->looping = false;
        burst->duration = 0.5f;
        burst->startLifetime = {1.0f, 1.0f};
        burst->startSpeed = {0.0f, 0.0f};
        // With no continuous rate the burst is the only source of particles, which lets the tests
        // expect a count of exactly 12.
        burst->rateOverTime = 0.0f;
        burst->shapeRadius = 0.0f;
        burst->bursts = {eng::ParticleBurst{0.0f, 12, 1, 0.01f}};
        // In world space, living particles stay where they were emitted when the node moves, so
        // leftovers of a first burst are not counted at the second position.
        burst->simulationSpace = eng::ParticleSimulationSpace::World;
        fx->SetActive(true);
        confetti = eng::GameObject::Create("Confetti");
        confetti->SetActive(false);
        effects->goConfetti = confetti;
        effects->listWorldSpacePS = {burst};
    }

    // Living particles within 0.01 of a world point.
    int ParticlesAt(glm::vec3 p) const {
        int n = 0;
        // Each comparison adds 1 or 0. The two positions used in the restart test are about 2.06
        // apart, so a particle can never count for both.
        for (int i = 0; i < burst->particleCount(); ++i) n += glm::distance(burst->particles()[i].position, p) < 0.01f;
        return n;
    }

    // Differs from the default scale of 1, so a play that merely reset the node to 1 would be
    // noticed.
    static inline const glm::vec3 kRecorded{2.0f, 2.0f, 2.0f};
    EffectManager* effects = nullptr;
    eng::ParticleSystem* burst = nullptr;
    eng::GameObject* confetti = nullptr;
};

}  // namespace

TEST_F(EffectManagerTest, TheFirstFrameRecordsTheScaleOfEveryEffect) {
    EXPECT_TRUE(effects->listStartSizePS.empty());
    Step();
    ASSERT_EQ(effects->listStartSizePS.size(), 1u);
    EXPECT_EQ(effects->listStartSizePS[0], kRecorded);
}

TEST_F(EffectManagerTest, AKeyBurstPlaysAtAWorldPositionAtItsRecordedScale) {
    Step();
    const glm::vec3 at{1.0f, 2.0f, 3.0f};
    effects->PlayFXWorldSpace(0, at);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_NEAR(glm::distance(burst->transform()->position(), at), 0.0f, 1e-5f) << "a world position";
    EXPECT_EQ(burst->transform()->localScale(), kRecorded);
    Step();
    EXPECT_EQ(ParticlesAt(at), 12);
}

TEST_F(EffectManagerTest, ASecondKeyMovesTheBurstAndRestartsItThereAtTheRecordedScale) {
    // The second key comes while the first burst is still alive, or after it has ended.
    for (const double gap : {0.2, 0.6, 2.0}) {
        SCOPED_TRACE(testing::Message() << "second key " << gap << " s later");
        // Runs again for each gap, so effects and burst point at a new manager and a new particle
        // system on every pass.
        SetUp();
        Step();
        const glm::vec3 a{1.0f, 0.0f, 0.0f}, b{-1.0f, 0.0f, 0.5f};
        effects->PlayFXWorldSpace(0, a);
        Step();
        ASSERT_EQ(ParticlesAt(a), 12);
        // The burst lasts 0.5 s and its particles live 1 s: after 0.2 s the system is still
        // running, after 0.6 s only its particles remain, and after 2.0 s both are over.
        harness->RunSeconds(gap);
        effects->PlayFXWorldSpace(0, b);
        EXPECT_NEAR(glm::distance(burst->transform()->position(), b), 0.0f, 1e-5f);
        EXPECT_EQ(burst->transform()->localScale(), kRecorded);
        EXPECT_TRUE(burst->isPlaying());
        // A play that let a running system carry on would show about 0.2 s here on the first pass.
        EXPECT_FLOAT_EQ(burst->time(), 0.0f) << "the effect starts over";
        Step();
        EXPECT_EQ(ParticlesAt(b), 12) << "a whole new burst at the second key";
    }
}

TEST_F(EffectManagerTest, AGivenScaleIsUsedAsItIsAndTheNextPlayWithoutOneIsBackAtTheRecordedScale) {
    Step();
    // Multiplied by the recorded scale this would come out as (1, 0.5, 2), so the two readings
    // cannot be confused.
    const glm::vec3 given{0.5f, 0.25f, 1.0f};
    effects->PlayFXWorldSpace(0, {0.0f, 0.0f, 0.0f}, given);
    EXPECT_EQ(burst->transform()->localScale(), given) << "not multiplied by the recorded scale";
    harness->RunSeconds(2.0);
    // The node still carries the given scale at this point, so this play must itself put the
    // recorded one back.
    effects->PlayFXWorldSpace(0, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(burst->transform()->localScale(), kRecorded);
}

TEST_F(EffectManagerTest, AnUnknownEffectIdIsReportedAndChangesNothing) {
    Step();
    std::vector<std::string> warnings;
    const int sub = eng::Debug::Logger().Subscribe([&](eng::LogLevel l, const std::string& t) {
        if (l == eng::LogLevel::Warning) warnings.push_back(t);
    });
    const glm::vec3 before = burst->transform()->position();
    // The list holds one effect, so 0 is the only valid id; 3 lies past the end and -1 before the
    // start.
    effects->PlayFXWorldSpace(3, {5.0f, 5.0f, 5.0f});
    effects->PlayFXWorldSpace(-1, {5.0f, 5.0f, 5.0f});
    EXPECT_EQ(burst->transform()->position(), before);
    EXPECT_FALSE(burst->isPlaying());
    // The subscriber writes to a local vector, so it is removed ahead of the ASSERT below, which
    // leaves the test early when it fails.
    eng::Debug::Logger().Unsubscribe(sub);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("id 3"), std::string::npos) << warnings[0];
}

TEST_F(EffectManagerTest, ConfettiSwitchesOnWithExactlyFourPopsATenthOfASecondApart) {
    MakeAudioController();
    Step();
    const double start = harness->realtime();
    effects->PlayConfettiEffect();
    EXPECT_TRUE(confetti->activeSelf());
    EXPECT_EQ(OneShotsOf("PopConfesti"), 0) << "the first pop waits 0.1 s";
    // Runs far past the last pop, due at 0.4 s, so that a fifth one would show up in the count.
    harness->RunSeconds(3.0);
    const auto shots = Recording().Find("oneshot");
    ASSERT_EQ(shots.size(), 4u);
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].clip, "PopConfesti");
        // Index 0 is due 0.1 s after the start and index 3 after 0.4 s; the first pop does not
        // coincide with the call.
        EXPECT_NEAR(shots[i].time - start, 0.1 * static_cast<double>(i + 1), 1e-6) << "pop " << i + 1;
    }
    EXPECT_TRUE(confetti->activeSelf()) << "the confetti stays on";
}

TEST_F(EffectManagerTest, ConfettiPopsCountGameTime) {
    MakeAudioController();
    Step();
    // At half speed 0.1 s of game time takes 0.2 s of real time, which moves the first pop to 0.2
    // s and the fourth to 0.8 s on the real clock.
    eng::Time::SetTimeScale(0.5f);
    const double start = harness->realtime();
    effects->PlayConfettiEffect();
    harness->RunSeconds(3.0);
    const auto shots = Recording().Find("oneshot");
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_NEAR(shots[0].time - start, 0.2, 1e-6);
    EXPECT_NEAR(shots[3].time - start, 0.8, 1e-6);
}
