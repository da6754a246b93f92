// The platform's own screens (the store's review sheet, the leaderboard page) sit above the
// ad network's banner: every point of their buttons takes the pointer even where the banner
// strip lies under them, and the banner's own area belongs to the screen while it shows.
#include <gtest/gtest.h>

#include "platform/local/ad_network.h"
#include "platform/local/ad_screens.h"
#include "support/prompt_fixture.h"

using prompts_testing::kChristmasEve1030;
using prompts_testing::PromptTest;

namespace {

// One window to run each test in: the name ends up in the test's name, and the size is in pixels.
struct WindowCase {
    const char* name;
    glm::ivec2 screen;
};

// Adds a visible bottom banner to the prompt fixture, at the window size of the case.
// WithParamInterface supplies the parameter because PromptTest is already the test class.
class PlatformScreensOverAds : public PromptTest, public ::testing::WithParamInterface<WindowCase> {
  protected:
    void SetUp() override {
        PromptTest::SetUp();
        // The backend and the input are each told the size, so that layout and pointer positions
        // refer to the same window.
        harness->backend().SetScreen(GetParam().screen);
        engine().input().SetScreen(GetParam().screen, 160.0f);
        eng::local::SimulatedAdOptions o;
        // With no load time the banner is up within the three frames stepped below.
        o.loadSeconds = 0.0;
        network = std::make_shared<eng::local::SimulatedAdNetwork>(o);
        engine().services().SetAds(network);
        network->Init("7c1e4a09d");
        network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
        Step(3);
        // Without a banner on screen the tests would pass with nothing lying under the buttons.
        ASSERT_TRUE(network->bannerVisible());
    }
    void TearDown() override {
        network.reset();
        PromptTest::TearDown();
    }
    // Whether the object under the pointer at `at` (screen pixels) is `go` or inside it.
    static bool Takes(eng::GameObject* go, glm::vec2 at) {
        // The raycast gives the graphic that takes the pointer, often a label or image inside the
        // button, so the walk up the parents looks for `go` among its ancestors. A hit on nothing
        // gives false.
        eng::Graphic* g = eng::UISystem::Find()->Raycast(at);
        for (eng::Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == go) return true;
        return false;
    }
    // Every point of a grid over the button takes the pointer for it.
    static void ExpectWholeButtonTakesThePointer(const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        const eng::Rect r = go->GetComponent<eng::RectTransform>()->screenRect();
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                // Five by five points, kept 2 pixels inside each edge. For a button at x 100 and
                // 84 wide they run from 102 to 182 in steps of 20.
                const glm::vec2 at(r.x + 2.0f + (r.width - 4.0f) * static_cast<float>(i) / 4.0f,
                                   r.y + 2.0f + (r.height - 4.0f) * static_cast<float>(j) / 4.0f);
                EXPECT_TRUE(Takes(go, at)) << path << " at " << at.x << "," << at.y;
            }
    }
    // Looks the banner up under the ad screens' root, which must exist; null when the root has no
    // banner child.
    eng::GameObject* BannerObject() {
        eng::Transform* root = eng::GameObject::Find(eng::local::AdScreens::kRoot)->transform();
        eng::Transform* banner = root->Find("AdBanner");
        return banner ? banner->gameObject() : nullptr;
    }
    std::shared_ptr<eng::local::SimulatedAdNetwork> network;
};

TEST_P(PlatformScreensOverAds, TheReviewSheetIsAboveTheBanner) {
    engine().clock().Pin(kChristmasEve1030);
    eng::StoreReview().RequestReview();
    Step();
    ASSERT_TRUE(Shown("ReviewSheet"));
    eng::GameObject* banner = BannerObject();
    ASSERT_NE(banner, nullptr);
    // The banner's centre must hit the sheet even where no button lies over it, so a tap there
    // can't reach the ad.
    EXPECT_TRUE(
        Takes(eng::GameObject::Find("ReviewSheet"), banner->GetComponent<eng::RectTransform>()->screenRect().center()))
        << "the banner is drawn over the sheet";
    for (const char* b : {"btnNotNow", "btnStar1", "btnStar3", "btnStar5"})
        ExpectWholeButtonTakesThePointer(std::string("ReviewSheet/Panel/") + b);
    // Closing by a real click also shows that the sheet only covers the banner and does not hide
    // it.
    Click("ReviewSheet/Panel/btnNotNow");
    EXPECT_FALSE(Shown("ReviewSheet"));
    EXPECT_TRUE(network->bannerVisible()) << "the banner stays where it was";
}

TEST_P(PlatformScreensOverAds, TheLeaderboardPageIsAboveTheBanner) {
    leaderboard->Initialize({});
    leaderboard->Activate();
    leaderboard->Authenticate(nullptr);
    // Signing in and opening the page are each given a frame before their result is checked.
    Step();
    ASSERT_TRUE(leaderboard->IsAuthenticated());
    leaderboard->ShowLeaderboardUI();
    Step();
    ASSERT_TRUE(Shown("LeaderboardScreen"));
    eng::GameObject* banner = BannerObject();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(Takes(eng::GameObject::Find("LeaderboardScreen"),
                      banner->GetComponent<eng::RectTransform>()->screenRect().center()))
        << "the banner is drawn over the page";
    ExpectWholeButtonTakesThePointer("LeaderboardScreen/Panel/btnClose");
}

// Two phone shapes and a landscape desktop, since the place of the banner strip relative to the
// buttons depends on the window.
INSTANTIATE_TEST_SUITE_P(Windows, PlatformScreensOverAds,
                         ::testing::Values(WindowCase{"Phone540x960", {540, 960}},
                                           WindowCase{"Phone540x1170", {540, 1170}},
                                           WindowCase{"Desktop1280x720", {1280, 720}}),
                         [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

}  // namespace
