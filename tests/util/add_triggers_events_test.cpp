// ToolUtils::AddTriggersEvents: every call adds a new event trigger to the widget's object,
// with one entry for the asked kind of pointer event when an action is given.
#include <string>
#include <vector>

#include "support/ui_fixture.h"
#include "util/tool_utils.h"

using namespace ui_testing;
using eng::EventTriggerType;
using tarvex::ToolUtils;

namespace {

// Drives AddTriggersEvents against a real button on a canvas, using simulated pointer input. The
// fixture builds the widget and counts its ordinary clicks, so tests can tell the added triggers'
// actions from the button's own listener. The parameterised tests cover one event kind each; the
// others cover repeated calls and calls without a usable widget.
class AddTriggersEventsTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        // The counter's address is handed over here, so it is a fixture member that lasts as long
        // as the test body.
        widget = MakeButton("btnWidget", canvas, {0, 0}, {300, 200}, &buttonClicks);
        Step();
    }
    int Triggers() const {
        std::vector<eng::EventTrigger*> all;
        widget->gameObject()->GetComponents(all);
        return static_cast<int>(all.size());
    }

    eng::GameObject* canvas = nullptr;
    eng::Button* widget = nullptr;
    int buttonClicks = 0;
};

struct KindCase {
    const char* name;
    EventTriggerType type;
    std::vector<std::string> heard;  // what a press and release on the widget ran, in order
};

// Adds a parameter to the same fixture, leaving the base class usable by the plain TEST_F cases.
class AddTriggersEventsKindTest : public AddTriggersEventsTest, public ::testing::WithParamInterface<KindCase> {};

}  // namespace

TEST_P(AddTriggersEventsKindTest, TheActionRunsOnlyForItsKindOfEventWithTheEventData) {
    const KindCase c = GetParam();
    std::vector<std::string> heard;
    std::vector<glm::vec2> positions;
    eng::EventTrigger* trigger = ToolUtils::AddTriggersEvents(widget, c.type, [&](const eng::PointerEventData& e) {
        heard.push_back(c.name);
        positions.push_back(e.position);
    });
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->gameObject(), widget->gameObject());
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(trigger->triggers.size(), 1u);
    EXPECT_EQ(trigger->triggers[0].eventID, c.type);

    // Pressing and releasing at the same point also makes a click, so this one gesture raises all
    // three kinds under test.
    const glm::vec2 at = Centre(widget->gameObject());
    Down(at);
    Up(at);
    // Comparing whole lists catches a second run as well as an absent one.
    EXPECT_EQ(heard, c.heard);
    for (const glm::vec2& p : positions) EXPECT_NEAR(glm::distance(p, at), 0.0f, 0.5f);
    EXPECT_EQ(buttonClicks, 1) << "the widget's own listeners still run";
}

INSTANTIATE_TEST_SUITE_P(Kinds, AddTriggersEventsKindTest,
                         ::testing::Values(KindCase{"PointerDown", EventTriggerType::PointerDown, {"PointerDown"}},
                                           KindCase{"PointerUp", EventTriggerType::PointerUp, {"PointerUp"}},
                                           KindCase{"PointerClick", EventTriggerType::PointerClick, {"PointerClick"}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AddTriggersEventsTest, EveryCallAddsANewTriggerAndWithoutAnActionItHasNoEntry) {
    int clicks = 0;
    // A null action still creates the trigger component, only with an empty entry list.
    eng::EventTrigger* first = ToolUtils::AddTriggersEvents(widget, EventTriggerType::PointerClick, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->triggers.empty());
    eng::EventTrigger* second = ToolUtils::AddTriggersEvents(widget, EventTriggerType::PointerClick,
                                                             [&](const eng::PointerEventData&) { ++clicks; });
    eng::EventTrigger* third = ToolUtils::AddTriggersEvents(widget, EventTriggerType::PointerClick,
                                                            [&](const eng::PointerEventData&) { ++clicks; });
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(Triggers(), 3);
    Click(Centre(widget->gameObject()));
    // Three triggers exist but the first has no entry, so one click counts twice.
    EXPECT_EQ(clicks, 2) << "each added trigger runs its own entry";
}

TEST_F(AddTriggersEventsTest, WithoutAWidgetNothingIsAddedAndTheCallSaysSo) {
    std::vector<std::string> errors;
    engine().log().Subscribe([&](eng::LogLevel level, const std::string& text) {
        if (level == eng::LogLevel::Error) errors.push_back(text);
    });
    EXPECT_EQ(ToolUtils::AddTriggersEvents(nullptr, EventTriggerType::PointerDown,
                                           [](const eng::PointerEventData&) { FAIL() << "never runs"; }),
              nullptr);
    // No Step follows, so the next call meets the widget in the same frame as its destruction.
    eng::Destroy(widget);
    EXPECT_EQ(ToolUtils::AddTriggersEvents(widget, EventTriggerType::PointerDown, nullptr), nullptr)
        << "a widget destroyed this frame gets nothing";
    // Counted through the game object, which outlives this check because only the button component
    // was destroyed.
    EXPECT_EQ(Triggers(), 0);
    // One error per refused call: the null widget, then the destroyed one. The assertion also
    // guards the index below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("AddTriggersEvents"), std::string::npos) << errors[0];
}
