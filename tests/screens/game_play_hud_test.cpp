// The in-game HUD: the level number and one icon per key, the icon just collected punching.
#include "screens/screen_fixture.h"

using namespace screens_testing;
using namespace tarvex;

class GamePlayHudTest : public ScreenTest {
protected:
    // HUD shown, before the run starts (the opening camera move takes 0.9 s), so that no key
    // of the level reaches the icons on its own.
    void ShowHud() {
        BootToLobby(1);
        Click(kPlay);
        ASSERT_TRUE(Shown(hud()));
        ASSERT_FALSE(gm()->isPlayingGame);
        ASSERT_EQ(hud()->listKeyImage.size(), 3u);
    }
    eng::Image* Icon(size_t i) { return hud()->listKeyImage.at(i).Get(); }
};

TEST_F(GamePlayHudTest, SetUpShowsTheLevelAndEveryKeyLocked) {
    ShowHud();
    EXPECT_EQ(TextOf("Canvas/UIGamePlay/txtLevel"), "LEVEL 2");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Icon(i)->sprite(), hud()->keyLockSprite);
        EXPECT_FLOAT_EQ(Icon(i)->color().a, 0.5f);
    }
}

struct ClaimCase {
    int key;
    int shownCollected;  // after clamping to 0 .. 3
};

class ClaimKeyTest : public GamePlayHudTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimKeyTest, IconsShowTheClampedCountAndTheLastCollectedOnePunches) {
    const ClaimCase c = GetParam();
    ShowHud();
    ASSERT_NE(hud()->keyLockSprite, hud()->keyClaimedSprite);
    // A tint of its own on the first icon: only the alpha is the HUD's.
    Icon(0)->SetColor(eng::Color(1.0f, 0.2f, 0.3f, 0.9f));
    std::vector<glm::vec3> base;
    for (size_t i = 0; i < 3; ++i) base.push_back(Icon(i)->transform()->localScale());

    hud()->SetClaimKeyUI(c.key);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        const bool collected = i < c.shownCollected;
        EXPECT_EQ(Icon(i)->sprite(), collected ? hud()->keyClaimedSprite : hud()->keyLockSprite);
        EXPECT_FLOAT_EQ(Icon(i)->color().a, collected ? 1.0f : 0.5f);
    }
    EXPECT_FLOAT_EQ(Icon(0)->color().r, 1.0f);
    EXPECT_FLOAT_EQ(Icon(0)->color().g, 0.2f);
    EXPECT_FLOAT_EQ(Icon(0)->color().b, 0.3f);

    // Over the punch's 0.35 s: how far each icon's scale strays from where it was.
    std::vector<float> strayed(3, 0.0f);
    const double start = Now();
    while (Now() < start + 0.35 - kEps) {
        Step();
        for (size_t i = 0; i < 3; ++i)
            strayed[i] = std::max(strayed[i], glm::length(Icon(i)->transform()->localScale() - base[i]));
    }
    const int punched = c.shownCollected - 1;  // -1: none
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        if (i == punched)
            EXPECT_GT(strayed[i], 0.3f);
        else
            EXPECT_FLOAT_EQ(strayed[i], 0.0f);
    }
    Step(2);
    for (size_t i = 0; i < 3; ++i) {
        const glm::vec3 s = Icon(i)->transform()->localScale();
        EXPECT_NEAR(s.x, base[i].x, 1e-4f);
        EXPECT_NEAR(s.y, base[i].y, 1e-4f);
        EXPECT_NEAR(s.z, base[i].z, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ClaimKeyTest,
                         ::testing::Values(ClaimCase{-2, 0}, ClaimCase{0, 0}, ClaimCase{1, 1}, ClaimCase{2, 2},
                                           ClaimCase{3, 3}, ClaimCase{9, 3}),
                         [](const auto& testCase) {
                             const int k = testCase.param.key;
                             return k < 0 ? "Minus" + std::to_string(-k) : "Key" + std::to_string(k);
                         });

TEST_F(GamePlayHudTest, CollectingAKeyAfterAnotherLocksNothingBack) {
    ShowHud();
    hud()->SetClaimKeyUI(1);
    RunSeconds(0.5);
    hud()->SetClaimKeyUI(2);
    EXPECT_EQ(Icon(0)->sprite(), hud()->keyClaimedSprite);
    EXPECT_EQ(Icon(1)->sprite(), hud()->keyClaimedSprite);
    EXPECT_EQ(Icon(2)->sprite(), hud()->keyLockSprite);
    hud()->SetClaimKeyUI(0);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Icon(i)->sprite(), hud()->keyLockSprite);
}
