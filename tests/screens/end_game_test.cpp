// The end-of-level screen: the win pays 100 coins at once and counts them up; its buttons
// reload the game scene into the lobby or straight into play; the rating check.
#include "screens/screen_fixture.h"

using namespace screens_testing;
using namespace tarvex;

namespace {

// Plays a level to its win or lose screen through the real game scene, then checks what that
// screen shows, pays and does next. The helpers carry the shared path: lobby, run, result, and
// then a button that loads the scene again. Levels are given counting from 0, while the labels
// count from 1. Coins and the level reached outlive a reload, but objects of the old scene do not,
// so tests look them up afresh afterwards.
class EndGameTest : public ScreenTest {
  protected:
    // Plays the lobby's level to a win; returns the time the win screen was set up.
    double WinFromLobby() {
        PlayFromLobby();
        // A fatal assertion inside PlayFromLobby only returns from that function, so the failure
        // is picked up here. The -1.0 then fails the caller's check that the time is above 0.
        if (HasFatalFailure()) return -1.0;
        Win();
        return TimeWhen([&] { return Shown(endGame()); }, 5.0);
    }
    double LoseWithoutRevive() {
        PlayFromLobby();
        if (HasFatalFailure()) return -1.0;
        Lose();
        // The decline button comes up only some time after the revive offer, hence the long wait.
        // Clicking it is what leads on to the lose screen.
        if (!harness->RunUntil([&] { return Shown(kNoThank); }, 7.0)) return -1.0;
        Click(kNoThank);
        return TimeWhen([&] { return Shown(endGame()); }, 1.0);
    }
    // Presses an end-screen button and runs until the game scene has been loaded again.
    void PressAndReload(const char* button) {
        // The reference reads as null once the old scene's manager is destroyed. Waiting for that
        // and for a new manager tells a real reload from the old scene still standing. Checking
        // gm() alone would pass at once.
        eng::Ref<GameManager> before(gm());
        Click(button);
        ASSERT_TRUE(harness->RunUntil([&] { return !before && gm(); }, 1.0)) << button << " reloaded nothing";
    }
};

}  // namespace

TEST_F(EndGameTest, AWinIsShown3Point5SecondsLaterWithTheWinGroup) {
    BootToLobby(1);
    PlayFromLobby();
    const double won = Now();
    Win();
    const double shown = TimeWhen([&] { return Shown(endGame()); }, 5.0);
    ASSERT_GT(shown, 0.0);
    // Half a frame of tolerance means the screen must come up on the very frame nearest 3.5 s.
    EXPECT_NEAR(shown - won, 3.5, kFrame / 2);
    EXPECT_TRUE(Shown("Canvas/UIEndGame/goWin"));
    EXPECT_FALSE(Shown("Canvas/UIEndGame/goLose"));
    EXPECT_FALSE(Shown(hud()));
    EXPECT_FALSE(Shown(revive()));
}

TEST_F(EndGameTest, TheWinPays100CoinsAtOnceEvenWhenTheScreenIsLeftDuringTheCountUp) {
    BootToLobby(1, 250);
    PlayFromLobby();
    Win();
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(endGame()); }, 5.0));
    // Set up in the frame just run: paid and stored before any animation.
    EXPECT_EQ(CoinManager::TotalCoin(), 350);
    // Reads the stored setting as well as the balance in memory, so a payment that was never
    // written fails here.
    EXPECT_EQ(eng::StoredSettings::GetInt(KeyGame::TOTAL_COIN_KEY, 0), 350);
    EXPECT_EQ(TextOf("Canvas/UIEndGame/goWin/Reward/txtCoinReward"), "+0");

    // Leave at once, long before the count-up has ended.
    PressAndReload(kNext);
    EXPECT_EQ(CoinManager::TotalCoin(), 350);
    // Next goes straight into play, so the second win needs no press on PLAY. Its reward takes the
    // balance from 350 to 450.
    ASSERT_TRUE(harness->RunUntil([&] { return gm()->isPlayingGame; }, 3.0));
    Win();
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(endGame()); }, 5.0));
    EXPECT_EQ(CoinManager::TotalCoin(), 450);
    RunSeconds(3.0);  // the count-up adds nothing of its own
    EXPECT_EQ(CoinManager::TotalCoin(), 450);
    PressAndReload(kHome);
    EXPECT_EQ(CoinManager::TotalCoin(), 450);
    RunSeconds(0.2);
    EXPECT_EQ(TextOf("Canvas/UILobby/groupHolder/Coin/txtTotalCoin"), "450");
}

TEST_F(EndGameTest, TheRewardCountsUpFromPlus0ToPlus100Over1Point2SecondsAfterAPauseOf0Point55) {
    BootToLobby(1);
    const double setUp = WinFromLobby();
    ASSERT_GT(setUp, 0.0);
    const std::string label = "Canvas/UIEndGame/goWin/Reward/txtCoinReward";
    struct Sample {
        double t;
        int value;
    };
    std::vector<Sample> samples;
    auto value = [&] {
        const std::string s = TextOf(label);
        // The label must start with a plus sign, which is cut off before the number is read.
        EXPECT_EQ(s.rfind("+", 0), 0u) << s;
        return std::stoi(s.substr(1));
    };
    // Taken before any further frame, so the first sample is the label as the screen was set up.
    samples.push_back({0.0, value()});
    while (Now() < setUp + 2.5) {
        Step();
        samples.push_back({Now() - setUp, value()});
    }
    int previous = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE("t = " + std::to_string(s.t));
        EXPECT_GE(s.value, previous);
        previous = s.value;
        if (s.t < 0.55 - kEps) {
            EXPECT_EQ(s.value, 0);
        }
        // The upper limit stops short of the end because of rounding: at 1.6 s the curve stands at
        // about 98.4 coins, but soon after it rounds to 100 while still running.
        if (s.t >= 0.55 + 2 * kFrame - kEps && s.t < 1.6) {  // whole coins: the last ones round up
            EXPECT_GT(s.value, 0);
            EXPECT_LT(s.value, 100);
        }
        // The pause and the count-up end at 0.55 + 1.2 = 1.75 s, with one frame allowed for the
        // label to follow.
        if (s.t >= 1.75 + kFrame - kEps) {
            EXPECT_EQ(s.value, 100);
        }
        // Out-quadratic: three quarters of the way at half the time.
        if (std::abs(s.t - (0.55 + 0.6)) < kEps) {
            // At half the time the curve gives 1 - (1 - 0.5)^2 = 0.75, so 75 of the 100 coins at
            // 1.15 s. The slack of 2 covers whole coins and frame steps.
            EXPECT_NEAR(s.value, 75, 2);
        }
    }
    EXPECT_EQ(samples.back().value, 100);
}

TEST_F(EndGameTest, HomeAfterAWinShowsTheLobbyWithTheNextLevel) {
    BootToLobby(0);
    ASSERT_GT(WinFromLobby(), 0.0);
    PressAndReload(kHome);
    EXPECT_FALSE(GameManager::isReplay);
    RunSeconds(1.0);
    EXPECT_TRUE(Shown(lobby()));
    EXPECT_FALSE(Shown(hud()));
    EXPECT_FALSE(gm()->isPlayingGame);
    // Level index 0 was won, so index 1 is up next and reads as LEVEL 2.
    EXPECT_EQ(TextOf("Canvas/UILobby/groupHolder/txtCurrentLevel"), "LEVEL 2");
}

TEST_F(EndGameTest, NextAfterAWinPlaysTheNextLevelAtOnce) {
    BootToLobby(0);
    ASSERT_GT(WinFromLobby(), 0.0);
    PressAndReload(kNext);
    // The flag is static and so outlives the reload. It is true after Next and Try again, and
    // false after Home.
    EXPECT_TRUE(GameManager::isReplay);
    Step();
    EXPECT_FALSE(Shown(lobby()));
    EXPECT_TRUE(Shown(hud()));
    EXPECT_EQ(TextOf("Canvas/UIGamePlay/txtLevel"), "LEVEL 2");
    EXPECT_EQ(gm()->levelManager->currentLevel, 1);
    EXPECT_TRUE(harness->RunUntil([&] { return gm()->isPlayingGame; }, 1.0));
}

TEST_F(EndGameTest, TryAgainAfterALossReplaysTheSameLevelAtOnce) {
    BootToLobby(2);
    ASSERT_GT(LoseWithoutRevive(), 0.0);
    EXPECT_EQ(TextOf("Canvas/UIEndGame/goLose/txtLevel"), "LEVEL 3");
    PressAndReload(kTryAgain);
    EXPECT_TRUE(GameManager::isReplay);
    Step();
    EXPECT_FALSE(Shown(lobby()));
    EXPECT_TRUE(Shown(hud()));
    EXPECT_EQ(TextOf("Canvas/UIGamePlay/txtLevel"), "LEVEL 3");
    // A loss leaves the index at 2, which both labels show as LEVEL 3.
    EXPECT_EQ(gm()->levelManager->currentLevel, 2);
    EXPECT_TRUE(harness->RunUntil([&] { return gm()->isPlayingGame; }, 1.0));
    // A new scene, a new offer: the revive is offered again for this attempt.
    EXPECT_FALSE(gm()->isShowedRevive);
}

TEST_F(EndGameTest, HomeAfterALossShowsTheLobbyWithTheSameLevel) {
    BootToLobby(2);
    ASSERT_GT(LoseWithoutRevive(), 0.0);
    PressAndReload(kHome);
    RunSeconds(0.5);
    EXPECT_TRUE(Shown(lobby()));
    EXPECT_EQ(TextOf("Canvas/UILobby/groupHolder/txtCurrentLevel"), "LEVEL 3");
}

namespace {

// The rating check after a finished level: never on the first level, never on a loss.
struct RatingCase {
    // Becomes the last part of the test's name, so it must be unique and hold no spaces.
    const char* name;
    // Counted from 0: the first level is 0.
    int storedLevel;
    bool win;
    bool checked;
};

class RatingCheckTest : public EndGameTest, public ::testing::WithParamInterface<RatingCase> {};

}  // namespace

TEST_P(RatingCheckTest, TheRatingCheckFollowsAWinButNotTheFirstLevel) {
    const RatingCase c = GetParam();
    // Installed before the game boots, so a check made at any point of the test is recorded.
    RateMeSpy* spy = InstallRateMeSpy();
    BootToLobby(c.storedLevel);
    const double shown = c.win ? WinFromLobby() : LoseWithoutRevive();
    ASSERT_GT(shown, 0.0);
    RunSeconds(1.0);
    if (!c.checked) {
        EXPECT_TRUE(spy->checks.empty());
    } else {
        // Fatal, because the lines below read the first entry.
        ASSERT_EQ(spy->checks.size(), 1u);
        EXPECT_TRUE(spy->checks[0].isWin);
        EXPECT_EQ(spy->checks[0].maxGameWillShow, 5);
        EXPECT_FLOAT_EQ(spy->checks[0].showDelay, 1.0f);
    }
    // The first level still pays.
    if (c.win) {
        EXPECT_EQ(CoinManager::TotalCoin(), 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RatingCheckTest,
                         ::testing::Values(RatingCase{"FirstLevelWin", 0, true, false},
                                           RatingCase{"SecondLevelWin", 1, true, true},
                                           RatingCase{"SecondLevelLoss", 1, false, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(EndGameTest, TheBalanceOnTheWinScreenStartsAtTheOldOneAndRisesWithTheReward) {
    BootToLobby(1, 250);
    const double setUp = WinFromLobby();
    ASSERT_GT(setUp, 0.0);
    const std::string reward = "Canvas/UIEndGame/goWin/Reward/txtCoinReward";
    const std::string balance = "Canvas/UIEndGame/goWin/Balance/txtTotalCoin";
    // Paid at once, shown as it was before the reward until the count-up adds it coin by coin.
    EXPECT_EQ(CoinManager::TotalCoin(), 350);
    EXPECT_EQ(TextOf(balance), "250");
    bool sawBetween = false;
    while (Now() < setUp + 2.5) {
        Step();
        const int added = std::stoi(TextOf(reward).substr(1));
        // Both labels must agree on every frame: with +40 shown, the balance reads 290.
        ASSERT_EQ(TextOf(balance), std::to_string(250 + added)) << "at t = " << Now() - setUp;
        // Without this, labels that jumped from 0 to 100 together would satisfy the loop.
        sawBetween = sawBetween || (added > 0 && added < 100);
    }
    EXPECT_TRUE(sawBetween);
    EXPECT_EQ(TextOf(balance), "350");
}

namespace {

class LoseScreenKeys : public EndGameTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(LoseScreenKeys, ShowTheKeysTheRunCollected) {
    const int keys = GetParam();
    BootToLobby(4);
    PlayFromLobby();
    // Set between the start of the run and the loss, which is why LoseWithoutRevive, doing both in
    // one go, is not used here.
    gm()->player->totalColectedKey = keys;
    Lose();
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(kNoThank); }, 7.0));
    Click(kNoThank);
    ASSERT_GT(TimeWhen([&] { return Shown(endGame()); }, 1.0), 0.0);
    for (int i = 0; i < 3; ++i) {
        const std::string path = "Canvas/UIEndGame/goLose/Keys/Key" + std::to_string(i + 1);
        ASSERT_TRUE(Shown(path.c_str()));
        auto* img = eng::GameObject::Find(path)->GetComponent<eng::Image>();
        // Slots fill from the left: with 1 key, Key1 is collected and opaque, while Key2 and Key3
        // are locked at half alpha.
        const bool claimed = i < keys;
        EXPECT_EQ(img->sprite(), claimed ? "key_collected" : "key_locked") << path;
        EXPECT_FLOAT_EQ(img->color().a, claimed ? 1.0f : 0.5f) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, LoseScreenKeys, ::testing::Values(0, 1, 2));
