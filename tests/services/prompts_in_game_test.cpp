// The prompts and the leaderboard in the real game: the lobby's ranking button opens the
// leaderboard screen and the back button closes it without the quit question, a won level
// reaches the leaderboard and brings the store-review sheet a second after the end screen.
#include <gtest/gtest.h>

#include "platform/local/local_leaderboard.h"
#include "platform/local/local_store_review.h"
#include "screens/screen_fixture.h"

using namespace screens_testing;

namespace {

constexpr const char* kQuitDialog = "Canvas/UIQuitDialog";
constexpr const char* kId = "CgkIq8vT1pQXEAIQAQ";

class PromptsInGameTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Install(false);
        review = std::make_shared<eng::local::LocalStoreReview>(data.str());
        engine().services().SetStoreReview(review);
    }
    void Install(bool fails) {
        eng::local::LocalLeaderboardOptions o;
        o.dataDir = data.str();
        o.failSetUp = fails;
        leaderboard = std::make_shared<eng::local::LocalLeaderboard>(o);
        engine().services().SetLeaderboard(leaderboard);
    }

    testing_support::TempDir data;
    std::shared_ptr<eng::local::LocalLeaderboard> leaderboard;
    std::shared_ptr<eng::local::LocalStoreReview> review;
};

TEST_F(PromptsInGameTest, TheRankingButtonOpensTheLeaderboardAndBackClosesItWithoutTheQuitQuestion) {
    BootToLobby(4);
    ASSERT_TRUE(leaderboard->IsAuthenticated()) << "start-up signs the player in silently";
    Click(kRanking);
    RunSeconds(0.15);  // the button's handlers run 0.1 s after the tap
    ASSERT_NE(leaderboard->screen(), nullptr);
    EXPECT_NE(analytics().Last("click_ranking_button"), nullptr);
    EXPECT_EQ(leaderboard->BestScore(kId), -1) << "signed in: the button reports nothing";
    harness->Key(eng::Input::kBackKey);
    Step(3);
    EXPECT_EQ(leaderboard->screen(), nullptr);
    EXPECT_FALSE(Shown(kQuitDialog)) << "the back press closed the leaderboard and went no further";
    harness->Key(eng::Input::kBackKey);
    Step(3);
    EXPECT_TRUE(Shown(kQuitDialog)) << "in the lobby again, back asks to quit";
}

TEST_F(PromptsInGameTest, WithTheServiceDownTheRankingButtonShowsNothing) {
    Install(true);
    BootToLobby(4);
    EXPECT_FALSE(leaderboard->IsAuthenticated());
    Click(kRanking);
    RunSeconds(0.3);
    EXPECT_EQ(leaderboard->screen(), nullptr);
    EXPECT_NE(analytics().Last("click_ranking_button"), nullptr) << "the click is still logged";
}

TEST_F(PromptsInGameTest, AWonLevelReachesTheLeaderboardAndTheStoreReviewSheetFollowsTheEndScreen) {
    BootToLobby(1);  // LEVEL 2: not the guide level
    PlayFromLobby();
    Win();
    Step(2);
    EXPECT_EQ(leaderboard->BestScore(kId), 2) << "the won level's number is reported";
    const double endShown = TimeWhen([&] { return Shown(endGame()); }, 5.0);
    ASSERT_GT(endShown, 0.0);
    const double sheetShown = TimeWhen([&] { return review->sheet() != nullptr; }, 3.0);
    ASSERT_GT(sheetShown, 0.0) << "the first rating prompt is the store's own";
    EXPECT_NEAR(sheetShown - endShown, 1.0, 1.5 * kFrame);
    EXPECT_NE(analytics().Last("rate_me_native_show"), nullptr);
    // The sheet lies over the end screen: its buttons are not reached until it is answered.
    Click("ReviewSheet/Panel/btnStar5");
    EXPECT_EQ(review->sheet(), nullptr);
    EXPECT_EQ(review->Requests().at(0).stars, 5);
}

}  // namespace
