// The application in the background: no frames run while it is paused (game time, real time,
// routines and tweens stand still), the sound is silent, the components hear of each change
// once, and everything goes on from where it stopped when it comes back.
#include <fstream>

#include "platform/tween.h"
#include "support/engine_fixture.h"

using namespace testing_support;

namespace {

// Notes whether the sound was on when the pause hooks ran.
class SoundWatch : public eng::Component {
  public:
    std::vector<std::string> heard;
    // Reads the device at the moment of the call. "sounding" for both changes means that the hook
    // runs before the sound is silenced and after it is turned on again.
    void OnApplicationPause(bool paused) override {
        const bool silent = eng::Engine::Get().audio().recording()->silenced();
        heard.push_back(std::string(paused ? "pause" : "resume") + (silent ? " silent" : " sounding"));
    }
};

class ApplicationPauseTest : public EngineTest {
  protected:
    eng::RecordingAudioDevice& sound() { return *engine().audio().recording(); }
};

// Never ends by itself and writes through ticks after each full second, so the counter must
// outlive the frames that resume it.
eng::Routine CountSeconds(int* ticks) {
    for (;;) {
        co_await eng::WaitForSeconds(1.0);
        ++*ticks;
    }
}

}  // namespace

TEST_F(ApplicationPauseTest, NoFrameRunsWhilePausedAndTimeGoesOnFromWhereItStopped) {
    auto* r = eng::GameObject::Create("a")->AddComponent<Recorder>();
    int ticks = 0;
    r->StartCoroutine(CountSeconds(&ticks));
    eng::GameObject* moving = eng::GameObject::Create("moving");
    // Ten units in ten seconds at a constant pace, so x equals the seconds of game time that have
    // run.
    eng::DOMoveX(moving->transform(), 10.0f, 10.0f).SetEase(eng::Ease::Linear);
    Step(90);  // 1.5 s
    // A copy, not a reference: it must keep the values from before the pause while the engine's
    // own go on.
    const auto before = engine().time();
    const int updates = r->updates;
    const float x = moving->transform()->position().x;
    // One wait is over and the second is half done; the pause falls in the middle of it.
    ASSERT_EQ(ticks, 1);

    engine().SetApplicationPaused(true);
    Step(600);  // 10 s in the background
    EXPECT_EQ(r->updates, updates);
    EXPECT_EQ(engine().time().frameCount, before.frameCount);
    // Compared exactly, as even one frame during the pause would add to the clock.
    EXPECT_EQ(engine().time().realtime, before.realtime);
    EXPECT_EQ(engine().time().time, before.time);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(moving->transform()->position().x, x);

    engine().SetApplicationPaused(false);
    Step(30);  // 0.5 s more: the routine's second second is over
    EXPECT_EQ(ticks, 2);
    EXPECT_GT(r->updates, updates);
    // 600 steps were asked for while paused, yet the clock stands at 2.0 s, not 12.
    EXPECT_NEAR(engine().time().realtime, before.realtime + 0.5, 1e-9) << "the time away is not counted";
    EXPECT_NEAR(moving->transform()->position().x, 10.0f * static_cast<float>(engine().time().time) / 10.0f, 1e-4f);
}

TEST_F(ApplicationPauseTest, ComponentsHearOfEachChangeOnceWhileTheSoundIsOn) {
    auto* watch = eng::GameObject::Create("w")->AddComponent<SoundWatch>();
    eng::GameObject::Create("a")->AddComponent<Recorder>();
    // Drops what creating the Recorder may have logged, so the list below holds only the pause
    // calls.
    Calls().clear();
    // Six requests but four changes: the second true and the second false repeat the state already
    // set and must not reach the components.
    for (bool paused : {true, true, false, false, true, false}) engine().SetApplicationPaused(paused);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r:Pause", "r:Resume", "r:Pause", "r:Resume"}));
    EXPECT_EQ(watch->heard,
              (std::vector<std::string>{"pause sounding", "resume sounding", "pause sounding", "resume sounding"}));
}

TEST_F(ApplicationPauseTest, TheSoundIsSilentWhilePausedAndOnAgainAfter) {
    engine().SetApplicationPaused(true);
    EXPECT_TRUE(sound().silenced());
    engine().SetApplicationPaused(false);
    EXPECT_FALSE(sound().silenced());
    std::vector<std::string> actions;
    for (const eng::AudioRecord& a : sound().records()) actions.push_back(a.action);
    // The whole list is compared, so a second silence or any other sound action would fail here.
    EXPECT_EQ(actions, (std::vector<std::string>{"silence", "unsilence"}));
}

TEST_F(ApplicationPauseTest, EveryChangeIsATraceLine) {
    TempDir out;
    const std::string path = out.str() + "/t.jsonl";
    MakeTraced(path);
    Step(2);
    engine().SetApplicationPaused(true);
    // Repeats the current state, so three calls must leave two trace lines.
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(false);
    // Finish comes before the file is opened, so that the trace is complete when it is read.
    harness->Finish();
    std::ifstream in(path);
    std::vector<std::string> pauses;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"kind\":\"pause\"") != std::string::npos) pauses.push_back(line);
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_NE(pauses[0].find("\"paused\":true"), std::string::npos) << pauses[0];
    EXPECT_NE(pauses[1].find("\"paused\":false"), std::string::npos) << pauses[1];
}
