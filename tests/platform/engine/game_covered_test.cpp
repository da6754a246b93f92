// A platform screen that covers the game (a full-screen ad): from the next frame on the game
// stands still as in the background (no game time, no Update, routine, tween or physics step,
// its sounds paused, the components told once) while real time, the canvases' input and the
// services' hooks go on, so the covering screen runs and can be closed.
#include <fstream>

#include "platform/tween.h"
#include "support/ui_fixture.h"

using namespace testing_support;

namespace {

// What the game polls of the input each frame.
class InputPoll : public eng::Component {
  public:
    int presses = 0;
    void Update() override {
        if (eng::GetInput().anyKeyDown()) ++presses;
    }
};

// Notes whether the sound was on when the pause hooks ran.
class PauseWatch : public eng::Component {
  public:
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override {
        const bool silent = eng::Engine::Get().audio().recording()->silenced();
        heard.push_back(std::string(paused ? "pause" : "resume") + (silent ? " silent" : " sounding"));
    }
};

// Counts the frames a system's hook ran in (a service beside the game).
class FrameCounter : public eng::EngineSystem {
  public:
    explicit FrameCounter(int* frames) : frames_(frames) {}
    void OnFrameBegin() override { ++*frames_; }

  private:
    int* frames_;
};

eng::Routine CountSeconds(int* ticks) {
    for (;;) {
        co_await eng::WaitForSeconds(1.0);
        ++*ticks;
    }
}

class GameCoveredTest : public ui_testing::UITest {};

}  // namespace

TEST_F(GameCoveredTest, NoGameTimePassesAndNothingOfTheGameRunsWhileRealTimeGoesOn) {
    auto* r = eng::GameObject::Create("a")->AddComponent<Recorder>();
    int ticks = 0;
    r->StartCoroutine(CountSeconds(&ticks));
    eng::GameObject* moving = eng::GameObject::Create("moving");
    eng::DOMoveX(moving->transform(), 10.0f, 10.0f).SetEase(eng::Ease::Linear);
    int serviceFrames = 0;
    engine().AddSystem(std::make_unique<FrameCounter>(&serviceFrames));
    Step(90);  // 1.5 s
    const eng::TimeState before = engine().time();
    const int updates = r->updates, lateUpdates = r->lateUpdates, fixedUpdates = r->fixedUpdates;
    const float x = moving->transform()->position().x;
    ASSERT_EQ(ticks, 1);

    engine().SetGameCovered(true);
    EXPECT_FALSE(engine().gameCovered()) << "taken up at the next frame";
    Step(600);  // 10 s under the covering screen
    EXPECT_TRUE(engine().gameCovered());
    EXPECT_EQ(r->updates, updates);
    EXPECT_EQ(r->lateUpdates, lateUpdates);
    EXPECT_EQ(r->fixedUpdates, fixedUpdates);
    EXPECT_EQ(engine().time().time, before.time) << "no game time passes";
    EXPECT_NEAR(engine().time().realtime, before.realtime + 10.0, 1e-6) << "real time goes on";
    EXPECT_EQ(engine().time().frameCount, before.frameCount + 600);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(moving->transform()->position().x, x);
    EXPECT_EQ(serviceFrames, 690) << "the services run every frame";

    engine().SetGameCovered(false);
    Step(30);  // 0.5 s more: the routine's second second is over
    EXPECT_FALSE(engine().gameCovered());
    EXPECT_EQ(ticks, 2);
    EXPECT_GT(r->updates, updates);
    EXPECT_NEAR(engine().time().time, before.time + 0.5, 1e-6) << "game time goes on from where it stopped";
    EXPECT_NEAR(moving->transform()->position().x, x + 0.5f, 1e-4f);
}

TEST_F(GameCoveredTest, ComponentsHearOfItOnceEachWhileTheSoundIsOnAndABackgroundPauseAddsNothing) {
    auto* watch = eng::GameObject::Create("w")->AddComponent<PauseWatch>();
    Step();
    engine().SetGameCovered(true);
    Step();
    EXPECT_TRUE(engine().audio().recording()->silenced()) << "the game's sounds pause";
    engine().SetApplicationPaused(true);  // the window goes to the background meanwhile
    Step(10);
    engine().SetApplicationPaused(false);
    Step(10);
    EXPECT_TRUE(engine().audio().recording()->silenced());
    engine().SetGameCovered(false);
    Step();
    EXPECT_FALSE(engine().audio().recording()->silenced());
    EXPECT_EQ(watch->heard, (std::vector<std::string>{"pause sounding", "resume sounding"}));
    // Covered and uncovered within one frame: nothing to hear.
    engine().SetGameCovered(true);
    engine().SetGameCovered(false);
    Step(3);
    EXPECT_EQ(watch->heard.size(), 2u);
}

TEST_F(GameCoveredTest, TheCoveringScreensButtonsTakeClicksAndTheGameHearsNoPress) {
    auto* poll = eng::GameObject::Create("poll")->AddComponent<InputPoll>();
    eng::GameObject* canvas = MakeCanvas("Cover");
    int clicks = 0;
    MakeButton("btnClose", canvas, {0, 0}, {400, 400}, &clicks);
    Step();
    engine().SetGameCovered(true);
    Step();
    Click({540, 960});  // the covering screen's button
    Click({100, 100});  // beside it
    engine().input().QueueKey("space", true);
    Step();
    engine().input().QueueKey("space", false);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(poll->presses, 0) << "no input reaches the game";
    engine().SetGameCovered(false);
    Step();
    Click({100, 100});
    EXPECT_EQ(poll->presses, 1) << "uncovered, a press beside the canvas is the game's again";
}

TEST_F(GameCoveredTest, EachChangeIsAPauseTraceLineThatSaysItIsACover) {
    TempDir out;
    const std::string path = out.str() + "/t.jsonl";
    MakeTraced(path);
    Step(2);
    engine().SetGameCovered(true);
    Step(2);
    engine().SetGameCovered(false);
    Step(2);
    harness->Finish();
    std::ifstream in(path);
    std::vector<std::string> pauses;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"kind\":\"pause\"") != std::string::npos) pauses.push_back(line);
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_NE(pauses[0].find("\"paused\":true"), std::string::npos) << pauses[0];
    EXPECT_NE(pauses[0].find("\"covered\":true"), std::string::npos) << pauses[0];
    EXPECT_NE(pauses[1].find("\"paused\":false"), std::string::npos) << pauses[1];
}
