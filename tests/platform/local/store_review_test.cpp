// The local store-review service: a request shows the review sheet over the game and is
// recorded in the data folder with the player's answer (a star, "Not now" or the back button).
#include <gtest/gtest.h>

#include "support/prompt_fixture.h"
#include "support/sqlite_file.h"

using prompts_testing::kChristmasEve1030;
using prompts_testing::PromptTest;

namespace {

// The name doubles as the first part of the paths given to Shown and Click, as in
// "ReviewSheet/Panel/btnStar4".
constexpr const char* kSheet = "ReviewSheet";

// The sheet's root, shown or hidden (Find sees only active objects).
eng::GameObject* SheetRoot() {
    eng::GameObject* found = nullptr;
    eng::GameObject::ForEachObject([&](eng::GameObject& go) {
        // The parent test leaves out an object of the same name nested in another one. With no
        // match the result stays null, so callers check it before use.
        if (go.name() == kSheet && !go.transform()->parent()) found = &go;
    });
    return found;
}

class StoreReviewTest : public PromptTest {
  protected:
    // The clock is pinned before the request is made, so the time the service records is known
    // exactly and can be compared by value.
    void Request(int64_t at = kChristmasEve1030) {
        engine().clock().Pin(at);
        eng::StoreReview().RequestReview();
    }
};

// One way of answering the sheet, with the row it must leave behind.
struct AnswerCase {
    const char* name;
    const char* press;  // a button under ReviewSheet/Panel, or "escape"
    const char* answer;
    // A dismissal is expected as 0 stars, so the column has a value for it too.
    int stars;
};

// Adds the parameter to the plain fixture, so the parameterised test can still call Request and
// the prompt helpers.
class ReviewAnswerTest : public StoreReviewTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ReviewAnswerTest, TheAnswerIsRecordedAndTheSheetCloses) {
    const AnswerCase& c = GetParam();
    Request();
    ASSERT_TRUE(Shown(kSheet));
    // The answer comes 9 seconds after the request. Two different times show that requested_at and
    // answered_at are each filled from their own moment; with one pinned time a mix-up would pass.
    engine().clock().Pin(kChristmasEve1030 + 9);
    // Made a std::string first because comparing two const char* would compare addresses, not
    // text.
    if (std::string(c.press) == "escape") {
        harness->Key(eng::Input::kBackKey);
        Step(2);
    } else {
        Click(std::string(kSheet) + "/Panel/" + c.press);
    }
    Step();
    EXPECT_FALSE(Shown(kSheet));
    // What the data folder holds, read as another program would.
    testing_support::SqliteFile file(eng::local::LocalStoreReview::PathIn(data.str()));
    // The four columns are joined into one text, so FourStars must read "rated 4 T T+9", T being
    // the pinned request time. In SQLite, joining with NULL gives NULL, so a column left unset
    // spoils the whole text and can't go unnoticed.
    EXPECT_EQ(file.Text("SELECT answer || ' ' || stars || ' ' || requested_at || ' ' || answered_at FROM "
                        "review_requests"),
              std::string(c.answer) + " " + std::to_string(c.stars) + " " + std::to_string(kChristmasEve1030) + " " +
                  std::to_string(kChristmasEve1030 + 9));
}

// The last argument names each case after its name field, which GoogleTest requires to be unique
// and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, ReviewAnswerTest,
                         ::testing::Values(AnswerCase{"OneStar", "btnStar1", "rated", 1},
                                           AnswerCase{"FourStars", "btnStar4", "rated", 4},
                                           AnswerCase{"FiveStars", "btnStar5", "rated", 5},
                                           AnswerCase{"NotNow", "btnNotNow", "dismissed", 0},
                                           AnswerCase{"BackButton", "escape", "dismissed", 0}),
                         [](const ::testing::TestParamInfo<AnswerCase>& i) { return std::string(i.param.name); });

TEST_F(StoreReviewTest, TheSheetShowsFiveStarsAndTakesEveryPointer) {
    Request();
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Shown(std::string(kSheet) + "/Panel/btnStar" + std::to_string(i)));
    // Together with the loop this pins the count to five: a sixth star would satisfy the loop but
    // fail here.
    EXPECT_FALSE(Shown(std::string(kSheet) + "/Panel/btnStar6"));
    // A button of the game under the sheet is not reached.
    eng::GameObject* canvas = eng::GameObject::Create("GameCanvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* under = eng::CreateUIObject("btnUnder", canvas->transform());
    // Anchors from corner to corner with no extra size stretch the button over its whole canvas,
    // so the tap below lands within its bounds wherever the sheet's panel is.
    eng::GetRectTransform(under)->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    eng::GetRectTransform(under)->SetSizeDelta({0.0f, 0.0f});
    under->AddComponent<eng::Image>();
    int pressed = 0;
    under->AddComponent<eng::Button>()->onClick.AddListener([&] { ++pressed; });
    harness->Tap({0.5f, 0.98f});  // below the sheet, in the banner's room
    Step(3);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(Shown(kSheet)) << "a tap beside the sheet does not answer it";
}

TEST_F(StoreReviewTest, ARequestWhileTheSheetIsOpenIsRecordedAndShowsNoSecondSheet) {
    Request();
    Request(kChristmasEve1030 + 5);
    Step();
    int sheets = 0;
    // Each comparison adds 0 or 1. The walk also visits hidden objects, so a second sheet that was
    // built but not shown would be counted.
    eng::GameObject::ForEachObject([&](eng::GameObject& go) { sheets += go.name() == kSheet; });
    EXPECT_EQ(sheets, 1);
    const auto requests = review->Requests();
    // An assertion, since the lines after it index the first two entries.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].requestedAt, kChristmasEve1030 + 5);
    // Only one sheet is open for two requests: the star goes to entry 0, and entry 1 keeps an
    // empty answer.
    Click(std::string(kSheet) + "/Panel/btnStar3");
    EXPECT_EQ(review->Requests()[0].stars, 3) << "the sheet answers the request that showed it";
    EXPECT_EQ(review->Requests()[1].answer, "");
}

TEST_F(StoreReviewTest, ADamagedFileIsSetAsideAndANewOneStarted) {
    // A data folder of a later launch, whose file was damaged while the game was not running
    // (the fixture's own service has its file open from the start).
    testing_support::TempDir later;
    // 4096 bytes of 'x' lack the header every SQLite database starts with. The file must be in
    // place before the service is attached, because attaching opens it.
    later.Write("store_review.db", std::string(4096, 'x'));
    auto fresh = std::make_shared<eng::local::LocalStoreReview>(later.str());
    // From here eng::StoreReview(), and so Request, reaches this service instead of the fixture's.
    engine().services().SetStoreReview(fresh);
    Request();
    EXPECT_EQ(fresh->Requests().size(), 1u);
    int asides = 0;
    // rfind with position 0 matches only at the start of the name, which makes it a prefix test;
    // whatever follows the prefix is free.
    for (const auto& f : std::filesystem::directory_iterator(later.path()))
        asides += f.path().filename().string().rfind("store_review.db.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 1);
    EXPECT_GE(CountLines("STORE REVIEW: " + eng::local::LocalStoreReview::PathIn(later.str())), 1);
}

TEST_F(StoreReviewTest, TheFileIsOpenedWhenTheServiceIsAttachedNotAtTheFirstRequest) {
    testing_support::TempDir later;
    auto fresh = std::make_shared<eng::local::LocalStoreReview>(later.str());
    // Constructing the service alone leaves the disk untouched; the attach below is what creates
    // the file.
    EXPECT_FALSE(std::filesystem::exists(eng::local::LocalStoreReview::PathIn(later.str())));
    engine().services().SetStoreReview(fresh);
    EXPECT_TRUE(std::filesystem::exists(eng::local::LocalStoreReview::PathIn(later.str())));
}

TEST_F(StoreReviewTest, TheSheetIsMadeWhenTheServiceIsAttachedAndShownAgainWithoutMakingItAgain) {
    // Counts hidden objects as well as shown ones, so the figure doesn't change merely because the
    // sheet is switched on or off.
    auto objects = [] {
        int n = 0;
        eng::GameObject::ForEachObject([&](eng::GameObject&) { ++n; });
        return n;
    };
    // Attached to the engine: the sheet is there, hidden, before any request.
    eng::GameObject* made = SheetRoot();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->activeSelf());
    // sheet() is null while nothing is on show, even though the object exists, which is why the
    // test finds it through SheetRoot.
    EXPECT_EQ(review->sheet(), nullptr);
    const int before = objects();
    // Two ratings with a dismissal between them, so the sheet is shown again after both kinds of
    // closing.
    for (const char* press : {"btnStar2", "btnNotNow", "btnStar5"}) {
        Request();
        Step();
        ASSERT_TRUE(Shown(kSheet));
        EXPECT_EQ(review->sheet(), made) << "the same sheet each time";
        EXPECT_EQ(objects(), before) << "showing the sheet builds nothing";
        EXPECT_TRUE(Shown(std::string(kSheet) + "/Panel/Title"));
        Click(std::string(kSheet) + "/Panel/" + press);
        EXPECT_FALSE(Shown(kSheet));
        EXPECT_EQ(review->sheet(), nullptr);
    }
    const auto requests = review->Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].stars, 2);
    EXPECT_EQ(requests[1].answer, "dismissed");
    EXPECT_EQ(requests[2].stars, 5) << "each showing answers its own request";
}

TEST_F(StoreReviewTest, TheSheetOutlivesASceneLoadHiddenAndShowsAfterIt) {
    eng::GameObject* made = SheetRoot();
    // Without this check a sheet that never existed would pass the comparison after the load, null
    // being equal to null.
    ASSERT_NE(made, nullptr);
    harness->LoadScene(0);
    Step();
    EXPECT_EQ(SheetRoot(), made);
    EXPECT_FALSE(Shown(kSheet));
    Request();
    Step();
    EXPECT_TRUE(Shown(kSheet));
    harness->Key(eng::Input::kBackKey);
    Step(2);
    EXPECT_FALSE(Shown(kSheet));
    EXPECT_EQ(review->Requests()[0].answer, "dismissed");
}

}  // namespace
