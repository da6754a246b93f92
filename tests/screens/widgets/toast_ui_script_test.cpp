// The toast: one message line at a time, each new message shown for a full 2.5 s of real
// time, logged with "ToastUI: "; one toast per process.
#include "screens/widgets/toast_ui_script.h"

#include "support/ui_fixture.h"

using namespace ui_testing;
using tarvex::ToastUIScript;

namespace {

// Sends messages through the static ShowToast() and watches the panel, its label and the engine
// log. SetUp() subscribes to the log and TearDown() has to drop that subscription, because the
// callback writes into this fixture's own list. MakeToast() wires a toast to a hidden panel and
// hands panel and label back through its reference parameters; the toast becomes Instance as soon
// as its component is added, provided there is none yet. Hide times are checked in frames of 1/60
// s, so 2.5 s is 150 frames.
class ToastTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        log.clear();
        logSub = eng::Debug::Logger().Subscribe([this](eng::LogLevel, const std::string& t) { log.push_back(t); });
        canvas = MakeCanvas();
    }
    void TearDown() override { eng::Debug::Logger().Unsubscribe(logSub); }

    // A toast with its hidden panel and message label.
    ToastUIScript* MakeToast(const std::string& name, eng::GameObject*& holder, eng::RichText*& label) {
        eng::GameObject* go = eng::CreateUIObject(name, canvas->transform());
        auto* toast = go->AddComponent<ToastUIScript>();
        holder = MakeBox("goHolder", go, {0, -600}, {800, 120});
        label = eng::CreateUIObject("txtContent", holder->transform())->AddComponent<eng::RichText>();
        label->SetText("old");
        holder->SetActive(false);
        toast->goHolder = holder;
        toast->txtContent = label;
        return toast;
    }
    std::vector<std::string> ToastLines() const {
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.rfind("ToastUI: ", 0) == 0) out.push_back(l);
        return out;
    }

    eng::GameObject* canvas = nullptr;
    std::vector<std::string> log;
    int logSub = 0;
};

}  // namespace

TEST_F(ToastTest, AMessageIsShownLoggedAndHiddenAfterTwoAndAHalfSecondsOfRealTime) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        // The test framework has already run SetUp() once. Unsubscribing comes first because
        // SetUp() overwrites logSub, after which the old subscription could no longer be dropped.
        TearDown();
        SetUp();
        eng::GameObject* holder = nullptr;
        eng::RichText* label = nullptr;
        ToastUIScript* toast = MakeToast("ToastUI", holder, label);
        EXPECT_TRUE(ToastUIScript::Instance == toast);
        Step();
        eng::Time::SetTimeScale(timeScale);
        ToastUIScript::ShowToast("Not enough coin!");
        EXPECT_TRUE(holder->activeSelf());
        EXPECT_EQ(label->text(), "Not enough coin!");
        EXPECT_EQ(ToastLines(), std::vector<std::string>{"ToastUI: Not enough coin!"});
        // 149 frames are 2.483 s; the next one reaches 2.5 s.
        Step(149);
        EXPECT_TRUE(holder->activeSelf()) << "still up just before 2.5 s";
        Step();
        EXPECT_FALSE(holder->activeSelf());
    }
}

TEST_F(ToastTest, ASecondMessageOneSecondLaterStaysAFullTwoAndAHalfSeconds) {
    eng::GameObject* holder = nullptr;
    eng::RichText* label = nullptr;
    MakeToast("ToastUI", holder, label);
    Step();
    ToastUIScript::ShowToast("Ad not available!!!");
    harness->RunSeconds(1.0);
    const std::string second = "No connections are available! \nCheck your network connection!";
    ToastUIScript::ShowToast(second);
    EXPECT_EQ(label->text(), second);
    // The first message's hide time (2.5 s after it) passes: the second stays.
    Step(149);
    // This is 2.483 s after the second message and 3.483 s after the first, well past the first
    // one's hide time.
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(label->text(), second);
    Step();
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(ToastLines(), (std::vector<std::string>{"ToastUI: Ad not available!!!", "ToastUI: " + second}));
}

TEST_F(ToastTest, TheSameMessageAgainIsShownAgainFromHidden) {
    eng::GameObject* holder = nullptr;
    eng::RichText* label = nullptr;
    MakeToast("ToastUI", holder, label);
    int shown = 0;
    // The recorder notes holder:OnEnable each time the panel is switched on; a panel merely left
    // up would be counted once.
    holder->AddComponent<testing_support::Recorder>()->label = "holder";
    Step();
    testing_support::Calls().clear();
    ToastUIScript::ShowToast("Not enough coin!");
    harness->RunSeconds(0.5);
    ToastUIScript::ShowToast("Not enough coin!");
    for (const std::string& c : testing_support::Calls()) shown += c == "holder:OnEnable";
    EXPECT_EQ(shown, 2) << "each message brings the panel up anew";
    // Now 2.9 s after the first message but 2.4 s after the second, so the panel is up only if the
    // second message restarted the wait.
    harness->RunSeconds(2.4);
    EXPECT_TRUE(holder->activeSelf());
    harness->RunSeconds(0.1);
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(ToastTest, ADelayedMessageWaitsGameTime) {
    eng::GameObject* holder = nullptr;
    eng::RichText* label = nullptr;
    MakeToast("ToastUI", holder, label);
    Step();
    eng::Time::SetTimeScale(0.5f);
    ToastUIScript::ShowToast("later", 1.0f);
    // At time scale 0.5, 1.9 s of real time is 0.95 s of game time, short of the 1 s delay; the
    // further 0.1 s completes it.
    harness->RunSeconds(1.9);
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_TRUE(ToastLines().empty());
    harness->RunSeconds(0.1);
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(label->text(), "later");
}

TEST_F(ToastTest, WithoutAToastNothingHappens) {
    // Both forms of the call, immediate and delayed, have to cope with an empty Instance; the
    // one-second run lets the 0.5 s delay expire.
    ASSERT_FALSE(ToastUIScript::Instance);
    ToastUIScript::ShowToast("nobody");
    ToastUIScript::ShowToast("nobody later", 0.5f);
    harness->RunSeconds(1.0);
    EXPECT_TRUE(ToastLines().empty());
}

TEST_F(ToastTest, ASecondToastDestroysItselfAndTheFirstStaysInCharge) {
    eng::GameObject* holder1 = nullptr;
    eng::GameObject* holder2 = nullptr;
    eng::RichText* label1 = nullptr;
    eng::RichText* label2 = nullptr;
    ToastUIScript* first = MakeToast("ToastUI", holder1, label1);
    // An eng::Ref tests false once its object is destroyed; a raw pointer would go on holding the
    // old address.
    eng::Ref<ToastUIScript> second = MakeToast("ToastUI2", holder2, label2);
    EXPECT_TRUE(ToastUIScript::Instance == first);
    EXPECT_EQ(first->gameObject()->sceneIndex(), -1) << "marked to survive scene loads";
    Step();
    EXPECT_FALSE(second) << "the copy's object is destroyed at the end of the frame";
    EXPECT_EQ(eng::GameObject::Find("ToastUI2"), nullptr);
    EXPECT_TRUE(ToastUIScript::Instance == first);
    ToastUIScript::ShowToast("Not enough coin!");
    EXPECT_TRUE(holder1->activeSelf());
    EXPECT_EQ(label1->text(), "Not enough coin!");
}

// Does without the fixture because it needs two engines in turn, the first ended by its scope.
// Instance is static and could outlast an engine, so the end of the first has to leave it empty,
// or the second engine's toast would find the place taken. Each harness is declared after its
// content directory and so is destroyed before it.
TEST(ToastEngineTest, TheToastOfAnEndedEngineIsGone) {
    {
        testing_support::TempDir content;
        eng::HarnessOptions o;
        o.contentDir = content.str();
        eng::Harness h(o);
        eng::GameObject::Create("ToastUI")->AddComponent<ToastUIScript>();
        ASSERT_TRUE(ToastUIScript::Instance);
    }
    testing_support::TempDir content;
    eng::HarnessOptions o;
    o.contentDir = content.str();
    eng::Harness h(o);
    EXPECT_FALSE(ToastUIScript::Instance);
    ToastUIScript* toast = eng::GameObject::Create("ToastUI")->AddComponent<ToastUIScript>();
    EXPECT_TRUE(ToastUIScript::Instance == toast) << "a new engine's first toast takes over";
}
