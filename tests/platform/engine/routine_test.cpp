/*
 * Checks when coroutines resume, how they end and what becomes of their memory. Small components
 * start routines that wait and then write to a log, and the tests step the engine a set number of
 * frames and read that log. The expected counts rest on a step of 1/60 s. A routine belongs to the
 * component that started it and ends when that component's object is deactivated or destroyed.
 */
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// Each entry pairs a label with a moment, and the routine decides the unit: scaled seconds, real
// seconds or, in Frames, a frame number. Entries are added after a wait ends, apart from f0, so a
// missing entry means that the routine is still waiting or was ended.
class Waiter : public eng::Component {
  public:
    std::vector<std::pair<std::string, double>> log;
    eng::Routine Scaled(double s) {
        co_await eng::WaitForSeconds(s);
        log.push_back({"scaled", eng::Time::TimeAsDouble()});
    }
    eng::Routine Real(double s) {
        co_await eng::WaitForSecondsRealtime(s);
        log.push_back({"real", eng::Time::RealtimeAsDouble()});
    }
    eng::Routine Frames() {
        log.push_back({"f0", eng::Time::FrameCount()});
        co_await eng::NextFrame();
        log.push_back({"f1", eng::Time::FrameCount()});
        co_await eng::WaitForFixedUpdate();
        log.push_back({"fixed", eng::Time::FrameCount()});
    }
    eng::Routine Child() {
        co_await eng::WaitForSeconds(0.5);
        log.push_back({"child", eng::Time::TimeAsDouble()});
    }
    eng::Routine Parent() {
        co_await Child();
        log.push_back({"parent", eng::Time::TimeAsDouble()});
    }
};

}  // namespace

using RoutineTest = EngineTest;

TEST_F(RoutineTest, ScaledWaitResumesInTheFirstFrameAtOrPastItsTime) {
    auto* w = GameObject::Create("a")->AddComponent<Waiter>();
    w->StartCoroutine(w->Scaled(0.2));
    // Eleven frames make 0.183 s, short of 0.2; the twelfth reaches it, and the log must show that
    // frame's time.
    Step(11);
    EXPECT_TRUE(w->log.empty());
    Step();
    ASSERT_EQ(w->log.size(), 1u);
    EXPECT_NEAR(w->log[0].second, 0.2, 1e-9);
}

TEST_F(RoutineTest, ZeroSecondWaitStillPassesOneFrame) {
    auto* w = GameObject::Create("a")->AddComponent<Waiter>();
    Step();
    w->StartCoroutine(w->Scaled(0.0));
    // Starting the routine must not run it past the wait, even though no time is asked for.
    EXPECT_TRUE(w->log.empty());
    Step();
    EXPECT_EQ(w->log.size(), 1u);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    auto* w = GameObject::Create("a")->AddComponent<Waiter>();
    eng::Time::SetTimeScale(0.0f);
    w->StartCoroutine(w->Scaled(0.5));
    w->StartCoroutine(w->Real(0.5));
    // Sixty frames are one real second, enough for the real wait, while the scaled clock stays at
    // 0. The 30 frames after the scale is restored give the scaled wait its full 0.5 s.
    Step(60);
    ASSERT_EQ(w->log.size(), 1u);
    EXPECT_EQ(w->log[0].first, "real");
    EXPECT_NEAR(w->log[0].second, 0.5, 1e-9);
    eng::Time::SetTimeScale(1.0f);
    Step(30);
    ASSERT_EQ(w->log.size(), 2u);
    EXPECT_EQ(w->log[1].first, "scaled");
}

TEST_F(RoutineTest, FrameAndFixedStepWaits) {
    auto* w = GameObject::Create("a")->AddComponent<Waiter>();
    Step();
    w->StartCoroutine(w->Frames());
    Step(3);
    ASSERT_EQ(w->log.size(), 3u);
    // NextFrame is exact, one frame on. The fixed-step wait is only held to a later frame, within
    // the three that are run.
    EXPECT_EQ(w->log[1].second, w->log[0].second + 1);
    EXPECT_GE(w->log[2].second, w->log[1].second + 1);
}

TEST_F(RoutineTest, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
    auto* w = GameObject::Create("a")->AddComponent<Waiter>();
    w->StartCoroutine(w->Parent());
    Step(30);
    ASSERT_EQ(w->log.size(), 2u);
    EXPECT_EQ(w->log[0].first, "child");
    EXPECT_EQ(w->log[1].first, "parent");
    // The parent goes on in the same frame in which the child ends, so the two times are equal and
    // not one frame apart.
    EXPECT_DOUBLE_EQ(w->log[0].second, w->log[1].second);
}

TEST_F(RoutineTest, RoutineEndsSilentlyWhenItsObjectIsDeactivatedOrDestroyed) {
    GameObject* a = GameObject::Create("a");
    auto* w = a->AddComponent<Waiter>();
    auto h = w->StartCoroutine(w->Scaled(0.1));
    EXPECT_TRUE(h.IsRunning());
    // Switching the object off ends the routine for good; switching it on again straight away does
    // not bring it back, and the handle reports that it is over.
    a->SetActive(false);
    a->SetActive(true);
    Step(20);
    EXPECT_TRUE(w->log.empty());
    EXPECT_FALSE(h.IsRunning());

    GameObject* b = GameObject::Create("b");
    auto* w2 = b->AddComponent<Waiter>();
    w2->StartCoroutine(w2->Scaled(0.1));
    eng::Destroy(b);
    Step(20);
    // The count takes in both halves of the test: neither the deactivated nor the destroyed object
    // may leave an entry behind.
    EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, StopOneAndStopAll) {
    auto* w = GameObject::Create("a")->AddComponent<Waiter>();
    auto h1 = w->StartCoroutine(w->Scaled(0.1));
    w->StartCoroutine(w->Real(0.1));
    w->StopCoroutine(h1);
    // Ten frames are 0.167 s, past the 0.1 s wait, so the stopped routine would have logged by
    // now.
    Step(10);
    ASSERT_EQ(w->log.size(), 1u);
    EXPECT_EQ(w->log[0].first, "real");
    w->StartCoroutine(w->Scaled(0.1));
    w->StartCoroutine(w->Real(0.1));
    w->StopAllCoroutines();
    Step(10);
    // The one entry is from the first half; neither of the two routines started after it may add
    // another.
    EXPECT_EQ(w->log.size(), 1u);
}

namespace {

// A routine that fails after one frame: with bad content, or with an ordinary error.
class Failer : public eng::Component {
  public:
    eng::Routine Fail(bool content) {
        // The wait comes first so that the error is thrown when the engine resumes the routine in
        // a later frame, not inside StartCoroutine.
        co_await eng::NextFrame();
        if (content) throw eng::ContentError("CONTENT: templates/x.json: expected a number");
        throw std::runtime_error("out of coins");
    }
};

}  // namespace

TEST_F(RoutineTest, AContentErrorEndingARoutineStopsTheGameWithExitCode2) {
    struct Case {
        bool content;
        bool quits;
        const char* logged;
    } cases[] = {{true, true, "templates/x.json: expected a number"}, {false, false, "out of coins"}};
    for (const Case& c : cases) {
        Make();
        std::vector<std::string> errors;
        // The subscription is made on the current engine's log, so it has to follow Make() in each
        // turn of the loop.
        engine().log().Subscribe([&](eng::LogLevel l, const std::string& t) {
            if (l == eng::LogLevel::Error) errors.push_back(t);
        });
        auto* f = GameObject::Create("a")->AddComponent<Failer>();
        f->StartCoroutine(f->Fail(c.content));
        Step(3);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        // Both kinds of error are logged once, but only the content error asks the game to quit.
        // An ordinary one ends its routine and leaves the exit code at 0.
        EXPECT_EQ(engine().quitRequested(), c.quits) << c.logged;
        EXPECT_EQ(engine().exitCode(), c.quits ? 2 : 0) << c.logged;
    }
}

// Routine frames and their bookkeeping come from the block pool and go back to it: a game
// that starts and ends routines all the time reuses the same blocks.
TEST_F(RoutineTest, RoutinesStartedAndEndedOverAndOverReuseTheirBlocks) {
    auto* w = GameObject::Create("a")->AddComponent<Waiter>();
    // Eight parents with a child each set the peak demand: the heap size is noted only after this
    // batch has ended, and later rounds never have more running at once.
    for (int i = 0; i < 8; ++i) w->StartCoroutine(w->Parent());
    Step(40);
    ASSERT_EQ(w->log.size(), 16u);
    const size_t reserved = eng::BlockPool::HeapBytes();
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < 8; ++i) w->StartCoroutine(w->Parent());
        // The child's 0.5 s wait takes about 30 frames, so 32 let a round finish before the next
        // starts. Rounds that overlapped would need more blocks than the first batch did.
        Step(32);
    }
    // Two entries for each parent, 16 a round, make 16 + 3200 = 3216. The log itself grows
    // meanwhile, yet the pool's heap size must not change.
    EXPECT_EQ(w->log.size(), 16u + 200u * 16u) << "every routine ran to its end";
    EXPECT_EQ(eng::BlockPool::HeapBytes(), reserved);
}
