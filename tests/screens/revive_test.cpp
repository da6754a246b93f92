// The revive offer: once per level, 2 s after the first loss, a 3-2-1 countdown and then the
// decline button; a loss after a used offer goes to the lose screen.
#include "screens/screen_fixture.h"

using namespace screens_testing;
using namespace tarvex;

class ReviveTest : public ScreenTest {
protected:
    // Level 2 (no first-level guide), run started, then the first loss. Returns the loss time.
    double FirstLoss() {
        BootToLobby(1);
        PlayFromLobby();
        const double t = Now();
        Lose();
        return t;
    }
    // The countdown digit on show: 1, 2 or 3, 0 for none, -1 for more than one.
    int DigitShown() {
        eng::Transform* holder = revive()->countHolderTransform.Get();
        int shown = 0;
        for (int i = 0; i < holder->childCount(); ++i)
            if (holder->GetChild(i)->gameObject()->activeInHierarchy()) shown = shown ? -1 : i + 1;
        return shown;
    }
    bool NoThankShown() { return Shown(kNoThank); }

    struct Sample {
        double t;  // since the screen's first frame
        int digit;
        bool noThank;
    };
    // Runs from the frame the revive screen first shows for `seconds`, a sample a frame.
    std::vector<Sample> WatchCountdown(double seconds, const std::function<void(double)>& during = nullptr) {
        std::vector<Sample> out;
        if (!harness->RunUntil([&] { return Shown(revive()); }, 5.0)) return out;
        Step();  // the screen's first frame: its countdown starts
        const double first = Now();
        out.push_back({0.0, DigitShown(), NoThankShown()});
        while (Now() < first + seconds) {
            if (during) during(Now() - first);
            Step();
            out.push_back({Now() - first, DigitShown(), NoThankShown()});
        }
        return out;
    }
    // The countdown as the player sees it: digit 3 from the start, then 2, 1 and none, and
    // the decline button at 3.8 s; the time of each change within a frame.
    static void ExpectCountdown(const std::vector<Sample>& samples) {
        ASSERT_FALSE(samples.empty()) << "the revive screen never showed";
        struct Change {
            double at;
            int digit;
        };
        const Change changes[] = {{0.0, 3}, {1.1, 2}, {2.0, 1}, {2.9, 0}};
        for (const Sample& s : samples) {
            SCOPED_TRACE("t = " + std::to_string(s.t));
            int expected = 3;
            for (const Change& c : changes)
                if (s.t >= c.at - kEps) expected = c.digit;
            EXPECT_EQ(s.digit, expected);
            EXPECT_EQ(s.noThank, s.t >= 3.8 - kEps);
        }
        EXPECT_GE(samples.back().t, 3.8);
    }
};

TEST_F(ReviveTest, TheFirstLossOffersARevive2SecondsLater) {
    const double lost = FirstLoss();
    EXPECT_TRUE(gm()->isShowedRevive);
    const double shown = TimeWhen([&] { return Shown(revive()); }, 3.0);
    ASSERT_GT(shown, 0.0) << "no revive offer";
    EXPECT_NEAR(shown - lost, 2.0, kFrame / 2);
    EXPECT_FALSE(Shown(endGame()));
    EXPECT_TRUE(Shown(hud()));  // the HUD stays under the offer
    ASSERT_TRUE(revive()->callbackReviveSuccess);
    ASSERT_TRUE(revive()->callbackNoRevive);
}

TEST_F(ReviveTest, TheCountdownRunsThreeTwoOneAndThenOffersTheDecline) {
    FirstLoss();
    ExpectCountdown(WatchCountdown(5.0));
    // It never declines by itself.
    RunSeconds(5.0);
    EXPECT_TRUE(Shown(revive()));
    EXPECT_FALSE(Shown(endGame()));
}

TEST_F(ReviveTest, PressingReviveWithNoAdvertisementLeavesTheCountdownAndTheDeclineWorking) {
    FirstLoss();
    int rewardedRequests = 0;
    engine().log().Subscribe([&](eng::LogLevel, const std::string& t) {
        if (t.find("rewarded advertisement requested") != std::string::npos) ++rewardedRequests;
    });
    bool pressed = false;
    const auto samples = WatchCountdown(4.0, [&](double t) {
        if (!pressed && t >= 0.5) {
            pressed = true;
            std::string why;
            ASSERT_TRUE(eng::UISystem::Find()->Click(kRevive, why)) << why;
        }
    });
    ExpectCountdown(samples);
    EXPECT_EQ(rewardedRequests, 1);
    EXPECT_TRUE(gm()->isGameOver);  // not revived
    EXPECT_TRUE(Shown(revive()));

    // Revive may be pressed again, and decline still works.
    Click(kRevive);
    RunSeconds(0.2);
    EXPECT_EQ(rewardedRequests, 2);
    EXPECT_TRUE(Shown(revive()));
    Click(kNoThank);
    Step();
    EXPECT_TRUE(Shown(endGame()));
    EXPECT_TRUE(Shown("Canvas/UIEndGame/goLose"));
}

TEST_F(ReviveTest, DecliningShowsTheLoseScreenOnALaterFrameNotInsideTheClick) {
    FirstLoss();
    ASSERT_TRUE(harness->RunUntil([&] { return NoThankShown(); }, 7.0));
    int clickFrame = -1;
    bool endShownInClick = true;
    revive()->btnNoThank->onClick.AddListener([&] {
        clickFrame = eng::Time::FrameCount();
        endShownInClick = Shown(endGame());
    });
    std::string why;
    ASSERT_TRUE(eng::UISystem::Find()->Click(kNoThank, why)) << why;
    const bool shownInTime = harness->RunUntil([&] { return Shown(endGame()); }, 1.0);
    ASSERT_NE(clickFrame, -1) << "the decline button never ran";
    ASSERT_TRUE(shownInTime);
    EXPECT_FALSE(endShownInClick);
    EXPECT_EQ(eng::Time::FrameCount(), clickFrame + 1);
    EXPECT_TRUE(Shown("Canvas/UIEndGame/goLose"));
    EXPECT_FALSE(Shown("Canvas/UIEndGame/goWin"));
    EXPECT_FALSE(Shown(revive()));
    EXPECT_FALSE(Shown(hud()));
    EXPECT_EQ(TextOf("Canvas/UIEndGame/goLose/txtLevel"), "LEVEL 2");
}

TEST_F(ReviveTest, ALossAfterARevivedRunGoesToTheLoseScreenAfter2Point5Seconds) {
    FirstLoss();
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(revive()); }, 3.0));
    RunSeconds(1.0);
    // The rewarded advertisement paid out.
    revive()->callbackReviveSuccess();
    EXPECT_FALSE(Shown(revive()));
    EXPECT_FALSE(gm()->isGameOver);
    EXPECT_TRUE(gm()->player->isImmortal);
    RunSeconds(0.5);
    ASSERT_FALSE(gm()->isGameOver);

    int reviveFrames = 0;
    const double lost = Now();
    Lose();
    const double shown = TimeWhen(
        [&] {
            if (Shown(revive())) ++reviveFrames;
            return Shown(endGame());
        },
        4.0);
    ASSERT_GT(shown, 0.0) << "no lose screen";
    EXPECT_NEAR(shown - lost, 2.5, kFrame / 2);
    EXPECT_EQ(reviveFrames, 0);
    EXPECT_TRUE(Shown("Canvas/UIEndGame/goLose"));
    RunSeconds(4.0);
    EXPECT_FALSE(Shown(revive()));
}
