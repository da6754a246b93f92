// Start-up and the loading overlay: the game scene is held back for 2 s after Show, the
// overlay fades once the scene is active and the remote configuration is in (or 5 s have
// passed), and the labels show a rounded-up percentage and the version.
#include <build_config.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core_fixture.h"
#include "core/loading_screen.h"
#include "services/remote_config.h"

using namespace tarvex;
using testing_support::CoreTest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Decides when the remote configuration's fetch finishes: at once (true), or held until
// Set(true) lets it finish.
class FetchedFlag {
  public:
    FetchedFlag(testing_support::FakeAnalytics& service, bool value) : service_(service) { service.holdFetch = !value; }
    void Set(bool v) {
        if (v) service_.CompleteFetch();
    }

  private:
    testing_support::FakeAnalytics& service_;
};

// Real time (end of frame) at which each step of the start-up happened.
struct Timeline {
    double show = -1.0;    // the overlay started tracking the load
    double active = -1.0;  // the game scene became the active scene
    double fade = -1.0;    // the fade-out trigger was fired
    bool fadeBeforeActive = false;
};

class StartupTest : public CoreTest {
  protected:
    // Boots from the start-up scene frame by frame; `each` runs after every frame with the
    // seconds since Show (negative before it).
    Timeline Boot(double seconds, const std::function<void(double)>& each = nullptr) {
        Timeline tl;
        harness->LoadScene(0);
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) {
            Step();
            LoadingScreen* ls = LoadingScreen::Instance.Get();
            const double now = harness->realtime();
            if (tl.show < 0 && ls && ls->isLoading) tl.show = now;
            if (tl.active < 0 && eng::SceneManager::GetActiveSceneIndex() == 1) tl.active = now;
            if (tl.fade < 0 && ls && ls->didTriggerFadeOutAnimation) {
                tl.fade = now;
                tl.fadeBeforeActive = tl.active < 0;
            }
            if (each) each(tl.show < 0 ? -1.0 : now - tl.show);
        }
        return tl;
    }
};

}  // namespace

TEST_F(StartupTest, GameSceneActivatesTwoSecondsAfterShowAndTheFadeStartsInTheNextUpdate) {
    FetchedFlag fetched(analytics(), true);
    const Timeline tl = Boot(4.0);
    ASSERT_GT(tl.show, 0.0);
    // Show comes after the start-up scene's 0.2 s wait.
    EXPECT_GE(tl.show, 0.2 - 1e-9);
    EXPECT_LE(tl.show, 0.2 + kFrame + 1e-9);
    ASSERT_GT(tl.active, 0.0);
    EXPECT_GE(tl.active - tl.show, 2.0 - 1e-6) << "the scene may not activate before 2 s";
    EXPECT_LE(tl.active - tl.show, 2.0 + kFrame + 1e-6);
    // The load is reported done at the end of the activating frame; the very next update of
    // the overlay starts the fade.
    ASSERT_GT(tl.fade, 0.0);
    EXPECT_FALSE(tl.fadeBeforeActive);
    EXPECT_NEAR(tl.fade - tl.active, kFrame, 1e-6);
}

TEST_F(StartupTest, TheOverlayCoversTheGameSceneUntilTheFadeHasRunAndThenSwitchesOff) {
    FetchedFlag fetched(analytics(), true);
    bool coveredAtActivation = false;
    double off = -1.0;
    Timeline tl = Boot(4.0, [&](double) {
        LoadingScreen* ls = LoadingScreen::Instance.Get();
        if (eng::SceneManager::GetActiveSceneIndex() == 1 && !coveredAtActivation && off < 0)
            coveredAtActivation = ls && ls->gameObject()->activeInHierarchy();
        if (off < 0 && ls && !ls->gameObject()->activeInHierarchy() && eng::SceneManager::GetActiveSceneIndex() == 1)
            off = harness->realtime();
    });
    ASSERT_TRUE(LoadingScreen::Instance) << "the overlay survives the scene switch";
    EXPECT_TRUE(coveredAtActivation);
    ASSERT_GT(off, 0.0) << "the end of the fade-out switches the overlay off";
    EXPECT_GT(off, tl.fade);
    EXPECT_FALSE(LoadingScreen::Instance->isLoading);
    EXPECT_EQ(LoadingScreen::Instance->currentLoadingOperation, nullptr);
}

TEST_F(StartupTest, TheBarFillsWithoutStoppingAndShowsAHundredPercentBeforeTheFade) {
    // The load's own progress stops at 0.9 while the scene is held back: the bar shows the
    // load over the hold instead, full in the frame the scene may activate.
    FetchedFlag fetched(analytics(), true);
    std::vector<float> fills;  // one a frame from Show until the fade starts
    std::string percentBeforeFade;
    bool fading = false;
    Boot(4.0, [&](double sinceShow) {
        LoadingScreen* ls = LoadingScreen::Instance.Get();
        if (sinceShow < 0 || !ls || fading) return;
        if (ls->didTriggerFadeOutAnimation) {
            fading = true;
            return;
        }
        fills.push_back(ls->barFillImage->fillAmount());
        percentBeforeFade = ls->percentLoadedText->text();
    });
    ASSERT_TRUE(fading);
    ASSERT_GT(fills.size(), 100u);
    EXPECT_FLOAT_EQ(fills.back(), 1.0f) << "the frame before the fade";
    EXPECT_EQ(percentBeforeFade, "100%");
    // Rising in every frame until full: no stretch where the bar stands still.
    size_t full = 0;
    while (full < fills.size() && fills[full] < 1.0f) ++full;
    ASSERT_LT(full, fills.size());
    for (size_t i = 1; i < full; ++i) EXPECT_GT(fills[i], fills[i - 1]) << "frame " << i << " after Show";
    EXPECT_GE(full + 2, fills.size()) << "full only at the end of the hold";
}

TEST_F(StartupTest, TheBarAndThePercentageHaveGoneEarlyInTheFadeWhileTheLogoFadesWithTheOverlay) {
    // The overlay fades over the lobby: its bar and percentage must not sit over the lobby's
    // labels for the fade's whole length.
    FetchedFlag fetched(analytics(), true);
    double fadeAt = -1.0;
    float barMidFade = -1.0f, percentMidFade = -1.0f, overlayMidFade = -1.0f;
    Boot(4.0, [&](double) {
        LoadingScreen* ls = LoadingScreen::Instance.Get();
        if (!ls || !ls->didTriggerFadeOutAnimation) return;
        if (fadeAt < 0) fadeAt = harness->realtime();
        if (overlayMidFade < 0 && harness->realtime() >= fadeAt + 0.2 - 1e-9 && ls->gameObject()->activeSelf()) {
            barMidFade = ls->barFillImageParent->GetComponent<eng::CanvasGroup>()
                             ? ls->barFillImageParent->GetComponent<eng::CanvasGroup>()->alpha()
                             : 1.0f;
            const auto* percent = ls->percentLoadedText->GetComponent<eng::CanvasGroup>();
            percentMidFade = percent ? percent->alpha() : 1.0f;
            overlayMidFade = ls->GetComponent<eng::CanvasGroup>()->alpha();
        }
    });
    ASSERT_GT(fadeAt, 0.0);
    ASSERT_GE(overlayMidFade, 0.0f) << "the overlay was gone 0.2 s into its fade";
    EXPECT_GT(overlayMidFade, 0.2f) << "the overlay itself still fading";
    EXPECT_EQ(barMidFade, 0.0f);
    EXPECT_EQ(percentMidFade, 0.0f);
}

TEST_F(StartupTest, TheSplashShowsTheLobbysLogoInTheLobbysPlace) {
    // The fade from the splash to the lobby keeps one logo where it is.
    FetchedFlag fetched(analytics(), true);
    Boot(2.5);
    ASSERT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1);
    for (const char* part : {"Title", "LogoRing"}) {
        SCOPED_TRACE(part);
        eng::GameObject* splash = eng::GameObject::Find(std::string("LoadingScreen/") + part);
        eng::GameObject* lobby = eng::GameObject::Find(std::string("Canvas/UILobby/groupHolder/") + part);
        ASSERT_TRUE(splash && lobby);
        auto* a = splash->GetComponent<eng::RectTransform>();
        auto* b = lobby->GetComponent<eng::RectTransform>();
        EXPECT_EQ(a->screenRect().center(), b->screenRect().center());
        EXPECT_EQ(a->screenRect().size(), b->screenRect().size());
        if (const auto* t = splash->GetComponent<eng::Text>()) {
            const auto* u = lobby->GetComponent<eng::Text>();
            ASSERT_NE(u, nullptr);
            EXPECT_EQ(t->text(), u->text());
            EXPECT_EQ(t->fontSize(), u->fontSize());
            EXPECT_EQ(t->color(), u->color());
            EXPECT_EQ(t->outlineColor(), u->outlineColor());
            EXPECT_EQ(t->outlineWidth(), u->outlineWidth());
            EXPECT_EQ(t->shadowColor(), u->shadowColor());
        }
        if (const auto* i = splash->GetComponent<eng::Image>()) {
            EXPECT_EQ(i->color(), lobby->GetComponent<eng::Image>()->color());
        }
    }
}

namespace {

// When the remote configuration comes in (seconds after Show; negative = before Show,
// very large = never) decides when the fade starts; the scene activates at 2 s regardless.
struct FetchCase {
    const char* name;
    double fetchAt;
    double fadeAt;  // expected earliest fade, seconds after Show
};

class StartupFetchTable : public StartupTest, public ::testing::WithParamInterface<FetchCase> {};

}  // namespace

TEST_P(StartupFetchTable, FadeWaitsForTheConfigurationOrFiveSeconds) {
    const FetchCase c = GetParam();
    FetchedFlag fetched(analytics(), c.fetchAt < 0);
    const Timeline tl = Boot(7.0, [&](double sinceShow) {
        if (sinceShow >= 0 && sinceShow >= c.fetchAt) fetched.Set(true);
    });
    ASSERT_GT(tl.show, 0.0);
    ASSERT_GT(tl.active, 0.0);
    EXPECT_NEAR(tl.active - tl.show, 2.0, kFrame + 1e-6);
    ASSERT_GT(tl.fade, 0.0) << c.name;
    EXPECT_GE(tl.fade - tl.show, c.fadeAt - 1e-6) << c.name;
    EXPECT_LE(tl.fade - tl.show, c.fadeAt + 2 * kFrame + 1e-6) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, StartupFetchTable,
                         ::testing::Values(FetchCase{"fetched_before_show", -1.0, 2.0 + kFrame},
                                           FetchCase{"fetched_at_1s", 1.0, 2.0 + kFrame},
                                           FetchCase{"fetched_at_3s", 3.0, 3.0}, FetchCase{"never_fetched", 1e9, 5.0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

namespace {

struct PercentCase {
    float progress;
    const char* text;
};

class LoadingPercentTable : public StartupTest, public ::testing::WithParamInterface<PercentCase> {};

}  // namespace

TEST_P(LoadingPercentTable, ShowsTheProgressRoundedUp) {
    harness->LoadScene(0);
    Step();
    LoadingScreen* ls = LoadingScreen::Instance.Get();
    ASSERT_TRUE(ls);
    ASSERT_TRUE(ls->percentLoadedText && ls->barFillImage);
    ls->SetProgress(GetParam().progress);
    EXPECT_EQ(ls->percentLoadedText->text(), GetParam().text);
    EXPECT_FLOAT_EQ(ls->barFillAmount, GetParam().progress);
    EXPECT_FLOAT_EQ(ls->barFillImage->fillAmount(), GetParam().progress);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadingPercentTable,
                         ::testing::Values(PercentCase{0.0f, "0%"}, PercentCase{0.25f, "25%"}, PercentCase{0.5f, "50%"},
                                           PercentCase{0.9001f, "91%"}, PercentCase{0.3f, "30%"},
                                           PercentCase{0.6f, "60%"}, PercentCase{0.9f, "90%"},
                                           PercentCase{0.995f, "100%"}, PercentCase{1.0f, "100%"}));

TEST_F(StartupTest, ShowStartsAtZeroPercentWithTheVersionLabel) {
    harness->LoadScene(0);
    Step();
    LoadingScreen* ls = LoadingScreen::Instance.Get();
    ASSERT_TRUE(ls);
    EXPECT_FALSE(ls->gameObject()->activeSelf()) << "hidden until Show";
    ls->percentLoadedText->SetText("stale");
    engine().app().version = "1.2.0";
    ls->Show(eng::SceneManager::LoadSceneAsync(1));
    EXPECT_TRUE(ls->gameObject()->activeSelf());
    EXPECT_EQ(ls->percentLoadedText->text(), "0%");
    EXPECT_FLOAT_EQ(ls->barFillImage->fillAmount(), 0.0f);
    EXPECT_EQ(ls->txtVersion->text(), "V 1.2.0");
    EXPECT_FALSE(ls->currentLoadingOperation->allowSceneActivation) << "activation is held back";
}

TEST_F(StartupTest, TheBuildVersionIsShownOnTheRealStart) {
    Boot(1.0);
    ASSERT_TRUE(LoadingScreen::Instance);
    EXPECT_EQ(LoadingScreen::Instance->txtVersion->text(), "V " + eng::Application::version());
    EXPECT_EQ(eng::Application::version(), "1.0.0");
}

TEST_F(StartupTest, ASecondOverlayRemovesItselfAndTheFirstKeepsWorking) {
    FetchedFlag fetched(analytics(), true);
    Boot(4.0);
    LoadingScreen* first = LoadingScreen::Instance.Get();
    ASSERT_NE(first, nullptr);
    eng::Ref<eng::GameObject> second(eng::Instantiate(engine().scenes().LoadTemplate("LoadingScreen")));
    ASSERT_TRUE(second);
    Step();
    EXPECT_FALSE(second) << "the later overlay destroys its own object";
    EXPECT_EQ(LoadingScreen::Instance.Get(), first);
    std::vector<LoadingScreen*> all;
    eng::GameObject::FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);

    // The first one still shows a load and holds it back for 2 s.
    first->Show(eng::SceneManager::LoadSceneAsync(1));
    auto op = first->currentLoadingOperation;
    harness->RunSeconds(1.9);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(first->percentLoadedText->text(), "95%") << "loaded, 1.9 s of the 2 s hold gone by";
    harness->RunSeconds(0.2);
    EXPECT_TRUE(op->isDone());
    Step();
    EXPECT_TRUE(first->didTriggerFadeOutAnimation);
}

// The game needs scene 0 (start-up) and scene 1 (the game). A build list without the game
// scene once left the loading overlay up for ever; now the start-up says which file is short
// and the game stops with exit code 2.
TEST(StartupBuildList, AListWithoutTheGameSceneStopsWithAContentErrorNamingTheFile) {
    testing_support::TempDir content;
    std::filesystem::copy(TARVEX_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    content.Write("scenes/build.json", R"({"scenes": ["startup.json"]})");
    testing_support::ServiceScope services;  // the analytics service the game starts with
    eng::HarnessOptions o;
    o.contentDir = content.str();
    o.registerComponents = RegisterGameComponents;
    o.services = services.Services();
    eng::Harness h(o);
    std::vector<std::string> errors;
    h.engine().log().Subscribe([&](eng::LogLevel l, const std::string& t) {
        if (l == eng::LogLevel::Error) errors.push_back(t);
    });
    h.LoadScene(0);
    EXPECT_TRUE(h.RunUntil([&] { return h.engine().quitRequested(); }, 1.0)) << "the game kept waiting";
    EXPECT_EQ(h.engine().exitCode(), 2);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find((content.path() / "scenes" / "build.json").string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("lists 1 scene"), std::string::npos) << errors[0];
}
