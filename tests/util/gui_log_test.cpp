// GUILog: keeps the latest 21 plain and error lines while enabled and draws them in the top
// strip of the screen.
#include "util/gui_log.h"

#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace testing_support;
using tarvex::GUILog;

namespace {

const char* const kStart = "---------------GUI Log Start----------------";
const char* const kEnd = "---------------GUI Log End----------------";

class GUILogTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Subscribed before the overlay is added, so this record also holds the start line. It
        // takes every level and goes on while the overlay is disabled, which lets tests tell lines
        // written from lines kept.
        engine().log().Subscribe([this](eng::LogLevel, const std::string& text) { written.push_back(text); });
        go = eng::GameObject::Create("GUILog");
        overlay = go->AddComponent<GUILog>();
    }
    // Copies the overlay's queue, oldest line first, so that it can be compared with a vector.
    std::vector<std::string> Kept() const { return {overlay->myLogQueue.begin(), overlay->myLogQueue.end()}; }
    // The overlay's label in the frame just drawn; null when it drew none.
    static const eng::UITextRun* DrawnLabel() {
        // Text of ordinary widgets carries the object it belongs to; the overlay's does not, and
        // that is how it is recognised. If several commands matched, the last one would be
        // returned.
        const eng::UITextRun* found = nullptr;
        for (const eng::UIDrawCommand& c : eng::UISystem::Find()->drawList().commands)
            if (c.text() && !c.object) found = c.text();
        return found;
    }

    std::vector<std::string> written;
    eng::GameObject* go = nullptr;
    GUILog* overlay = nullptr;
};

}  // namespace

TEST_F(GUILogTest, AfterTwentyFiveMessagesItShowsTheLastTwentyOne) {
    EXPECT_EQ(Kept(), std::vector<std::string>{kStart}) << "enabling writes the start line, and keeps it";
    // With the start line, 26 lines arrive for 21 places, so the five oldest drop out: the start
    // line and messages 1 to 4.
    for (int i = 1; i <= 25; ++i) eng::Debug::Log("message " + std::to_string(i));
    std::vector<std::string> expected;
    std::string text;
    for (int i = 5; i <= 25; ++i) {
        expected.push_back("message " + std::to_string(i));
        text += "message " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(Kept(), expected);
    EXPECT_EQ(overlay->myLog, text);
}

TEST_F(GUILogTest, KeepsPlainAndErrorLinesAndIgnoresWarnings) {
    eng::Debug::Log("plain");
    eng::Debug::LogWarning("warning");
    eng::Debug::LogError("error");
    EXPECT_EQ(Kept(), (std::vector<std::string>{kStart, "plain", "error"}));
    // The joined text ends every line with a newline, the last one included.
    EXPECT_EQ(overlay->myLog, std::string(kStart) + "\nplain\nerror\n");
}

TEST_F(GUILogTest, CollectsOnlyWhileEnabledAndKeepsItsListThroughADisable) {
    eng::Debug::Log("before");
    overlay->SetEnabled(false);
    // The end line does reach the log, but the overlay does not keep it, as the list checked below
    // shows.
    EXPECT_EQ(written.back(), kEnd);
    eng::Debug::Log("while off");
    // Enabling again writes a second start line, which is added after the lines kept from before.
    overlay->SetEnabled(true);
    eng::Debug::Log("after");
    EXPECT_EQ(Kept(), (std::vector<std::string>{kStart, "before", kStart, "after"}))
        << "the end line and the lines while disabled are not kept";
    // Deactivating the object stops the collecting just as disabling the component does.
    go->SetActive(false);
    eng::Debug::Log("object off");
    EXPECT_EQ(Kept().back(), "after");
}

TEST_F(GUILogTest, DrawsTheTextInTheTopStripUpperRightInDarkBlue) {
    struct ScreenCase {
        glm::ivec2 screen;
        float strip;  // pixels: (height x 2) / 120, whole
    };
    // The strip is cut to whole pixels: 1299 x 2 / 120 is 21.65 and gives 21, while 1920 gives
    // exactly 32.
    for (const ScreenCase c :
         {ScreenCase{{1080, 1920}, 32.0f}, ScreenCase{{540, 960}, 16.0f}, ScreenCase{{720, 1299}, 21.0f}}) {
        SCOPED_TRACE(c.screen.y);
        // The backend and the input system each hold a screen size, so both are changed together.
        harness->backend().SetScreen(c.screen);
        engine().input().SetScreen(c.screen, 160.0f);
        eng::Debug::Log("shown line");
        Step();
        const eng::UITextRun* label = DrawnLabel();
        ASSERT_NE(label, nullptr);
        // The draw list counts from the bottom left: the strip sits at the top.
        EXPECT_FLOAT_EQ(label->rect.x, 0.0f);
        EXPECT_FLOAT_EQ(label->rect.width, static_cast<float>(c.screen.x));
        EXPECT_FLOAT_EQ(label->rect.height, c.strip);
        // The strip's lower edge is the screen height less the strip: 1920 - 32 = 1888 in the
        // first case.
        EXPECT_FLOAT_EQ(label->rect.y, static_cast<float>(c.screen.y) - c.strip);
        EXPECT_FLOAT_EQ(label->fontSize, c.strip);
        EXPECT_EQ(label->alignment, eng::TextAnchor::UpperRight);
        EXPECT_EQ(label->color, eng::Color(0.0f, 0.0f, 0.5f, 1.0f));
        EXPECT_NE(label->text.find("shown line"), std::string::npos);
    }
    overlay->SetEnabled(false);
    // A new frame is needed because the draw list still holds what the previous one drew.
    Step();
    EXPECT_EQ(DrawnLabel(), nullptr) << "a disabled overlay draws nothing";
}
