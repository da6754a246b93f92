/*
 * Runs scripted input through the headless harness and checks what the game and the trace see of
 * it. ParseScript turns text into timed steps, SetScript hands them to the backend, and the
 * harness delivers them as their times come, for a component or the test to read from Input. The
 * script must be set before the run reaches its times, and the trace is read back only after
 * Finish.
 */
#include "support/engine_fixture.h"

using namespace testing_support;

namespace {
class TapCounter : public eng::Component {
  public:
    // Each rises by at most one a frame, however many presses that frame holds.
    int downs = 0, keys = 0;
    void Update() override {
        if (eng::GetInput().GetMouseButtonDown(0)) ++downs;
        if (eng::GetInput().GetKeyDown("space")) ++keys;
    }
};
}  // namespace

using HarnessTest = EngineTest;

TEST_F(HarnessTest, ScriptStepsArriveAtTheirTimesAndTheTraceRecordsThem) {
    TempDir out;
    const std::string tracePath = out.str() + "/t.jsonl";
    {
        MakeTraced(tracePath);
        harness->backend().SetScript(
            eng::ParseScript("at 0.5 tap 0.25 0.80\nat 1.0 key space # jump\nat 2 quit\n", "s"));
        auto* c = eng::GameObject::Create("c")->AddComponent<TapCounter>();
        eng::Debug::Log("hello");
        // Asks for 10 s, but the script's quit ends the run at 2 s.
        harness->RunSeconds(10);
        EXPECT_EQ(c->downs, 1);
        EXPECT_EQ(c->keys, 1);
        EXPECT_NEAR(harness->realtime(), 2.0, 1e-6);
        harness->Finish();
    }
    std::ifstream in(tracePath);
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front()["kind"], "log");
    EXPECT_EQ(lines.front()["text"], "hello");
    EXPECT_EQ(lines.back()["kind"], "end");
    auto down =
        std::find_if(lines.begin(), lines.end(), [](auto& j) { return j["kind"] == "input" && j["what"] == "down"; });
    ASSERT_NE(down, lines.end());
    // 0.25 x 1080 = 270. The script counts y from the top and the trace from the bottom: (1 -
    // 0.80) x 1920 = 384.
    EXPECT_FLOAT_EQ((*down)["x"].get<float>(), 270.0f);
    EXPECT_FLOAT_EQ((*down)["y"].get<float>(), 384.0f);
    EXPECT_NEAR((*down)["rt"].get<double>(), 0.5, 1.0 / 60);
    for (auto& j : lines) {
        EXPECT_TRUE(j.contains("frame") && j.contains("t") && j.contains("rt"));
    }
}

TEST(ScriptParse, BadLinesNameFileAndLine) {
    const char* bad[] = {"at x tap",
                         "tap",
                         "at 1 fly",
                         "at 1 tap 2 3",
                         "at 1 key",
                         "at 1 click",
                         "at nan tap",
                         "at inf quit",
                         "at 1 tap nan 0.5",
                         "at 1 tap 0.5x 0.5",
                         "at 1 press 0.5 0.5.5"};
    for (const char* b : bad) {
        try {
            eng::ParseScript(std::string("# ok\n") + b, "demo.txt");
            ADD_FAILURE() << b;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("demo.txt, line 2"), std::string::npos) << e.what();
        }
    }
    // Steps are ordered by time, not by their place in the text.
    EXPECT_EQ(eng::ParseScript("at 2 quit\nat 1 tap\n", "s").steps.front().verb, "tap");
}

TEST_F(HarnessTest, ManyTapsAtOneInstantPressInOneFrameAndReleaseInTheNext) {
    // Taps at two places, in turn, so that the order of the releases shows.
    std::string text;
    // Odd taps land at x = 270 and even ones at 810, which the loop below checks by index.
    for (int i = 0; i < 3000; ++i) text += i % 2 ? "at 0.5 tap 0.25 0.5\n" : "at 0.5 tap 0.75 0.5\n";
    harness->backend().SetScript(eng::ParseScript(text, "taps"));
    // Stops just short of 0.5 s, so the next Step delivers the presses.
    harness->RunSeconds(0.49);
    auto count = [&](eng::PointerEvent e) {
        const auto& ev = eng::GetInput().pointerEvents();
        return std::count_if(ev.begin(), ev.end(), [e](const eng::Input::PointerRecord& r) { return r.e == e; });
    };
    harness->Step();
    EXPECT_EQ(count(eng::PointerEvent::Down), 3000);
    EXPECT_EQ(count(eng::PointerEvent::Up), 0);
    harness->Step();
    EXPECT_EQ(count(eng::PointerEvent::Down), 0);
    ASSERT_EQ(count(eng::PointerEvent::Up), 3000);
    const auto& ev = eng::GetInput().pointerEvents();
    for (size_t i = 0; i < ev.size(); ++i) EXPECT_FLOAT_EQ(ev[i].pos.x, i % 2 ? 270.0f : 810.0f) << i;
    harness->Step();
    EXPECT_EQ(count(eng::PointerEvent::Up), 0);
}
