// The leaderboard: PlayServicesManager's calls to the service (silent sign-in at start-up,
// reports while signed in, the ranking button's sign-in, report and show), a set-up that
// fails, and the local service's best scores and its screen.
#include <gtest/gtest.h>

#include "platform/local/due_callbacks.h"
#include "services/play_services_manager.h"
#include "support/prompt_fixture.h"

using namespace tarvex;
using prompts_testing::PromptTest;

namespace {

// Records what the manager asks of the service; sign-in answers at the next frame.
class FakeLeaderboard final : public eng::LeaderboardService, public eng::EngineSystem {
  public:
    // Read when the answer falls due, not when Authenticate is called, so a change made in between
    // decides the outcome.
    bool signInSucceeds = true;
    bool failSetUp = false;
    bool signedIn = false;
    std::vector<std::string> calls;

    void Initialize(const eng::LeaderboardClientConfig&) override {
        // Recorded before the throw, so a failed set-up still leaves its "initialize" in the list.
        calls.push_back("initialize");
        if (failSetUp) throw std::runtime_error("no leaderboard service on this device");
    }
    void Activate() override { calls.push_back("activate"); }
    void Authenticate(Done done) override {
        calls.push_back("authenticate");
        // The answer waits in the queue until OnFrameBegin runs it. That gap lets a test see what
        // the manager does between asking and being answered.
        due.Later([this, done] {
            // A refusal does not undo an earlier sign-in: once signedIn is true, it stays true
            // through later answers.
            signedIn = signedIn || signInSucceeds;
            calls.push_back(signInSucceeds ? "signed in" : "sign-in failed");
            done(signInSucceeds);
        });
    }
    bool IsAuthenticated() const override { return signedIn; }
    void ReportScore(int64_t score, const std::string& id, Done done) override {
        // The call is recorded at once and the score is accepted at the next frame, whether or not
        // anyone is signed in. Holding back reports while signed out is therefore left to the
        // manager, which is what the tests check.
        calls.push_back("report " + std::to_string(score) + " " + id);
        due.Later([done] { done(true); });
    }
    void ShowLeaderboardUI() override { calls.push_back("show"); }
    void OnFrameBegin() override { due.RunDue(); }

    eng::local::DueCallbacks due;
};

constexpr const char* kId = "CgkIq8vT1pQXEAIQAQ";

// A component of the game that reads the back button, as the lobby's quit question does.
struct BackReader : eng::Component {
    // Borrowed, not owned. It must point at a live bool before the first back press, since Update
    // writes through it without a check.
    bool* seen = nullptr;
    void Update() override {
        if (eng::GetInput().backButtonDown()) *seen = true;
    }
};

class PlayServicesTest : public PromptTest {
  protected:
    void SetUp() override {
        PromptTest::SetUp();
        // The fake is put in place before a test creates any manager, so the start-up calls are
        // recorded as well.
        fake = std::make_shared<FakeLeaderboard>();
        engine().services().SetLeaderboard(fake);
    }
    PlayServicesManager* Manager() {
        auto* m = Create("PlayServicesManager")->GetComponent<PlayServicesManager>();
        // The first frames run the manager's start-up and then deliver the sign-in answer. When
        // this returns, the start-up calls are over and a test can clear the list and look at its
        // own calls alone.
        Step(2);
        return m;
    }
    std::shared_ptr<FakeLeaderboard> fake;
};

TEST_F(PlayServicesTest, StartUpSetsTheServiceUpAndSignsInSilently) {
    Manager();
    // Comparing the whole list checks the order and also that nothing else was asked, such as a
    // report or a show.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"initialize", "activate", "authenticate", "signed in"}));
    EXPECT_EQ(PlayServicesManager::Instance->leaderboardId.size(), 18u);
}

TEST_F(PlayServicesTest, TheRankingButtonWhileSignedOutSignsInReportsThenShows) {
    // The start-up sign-in is refused to leave the player signed out; the flag is then turned
    // round so that the button's own attempt succeeds.
    fake->signInSucceeds = false;
    PlayServicesManager* m = Manager();
    fake->calls.clear();
    fake->signInSucceeds = true;
    m->ShowLeaderboard(7);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"authenticate"})) << "nothing shows before the sign-in answers";
    Step();
    // One frame is enough for all of this: the manager reports and shows from inside the sign-in's
    // callback. The report precedes the show, so the level just reached can be on the board when
    // it opens.
    EXPECT_EQ(fake->calls,
              (std::vector<std::string>{"authenticate", "signed in", std::string("report 7 ") + kId, "show"}));
}

TEST_F(PlayServicesTest, TheRankingButtonWhileSignedInShowsWithoutAReport) {
    PlayServicesManager* m = Manager();
    fake->calls.clear();
    m->ShowLeaderboard(7);
    // Two frames pass so that a report or a sign-in put off to a later frame would be caught too.
    Step(2);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"show"}));
}

TEST_F(PlayServicesTest, ARefusedSignInShowsNothing) {
    fake->signInSucceeds = false;
    PlayServicesManager* m = Manager();
    fake->calls.clear();
    m->ShowLeaderboard(7);
    Step(2);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"authenticate", "sign-in failed"}));
}

TEST_F(PlayServicesTest, AWinWhileSignedOutReportsNothingAndTheNextOneSignedInDoes) {
    fake->signInSucceeds = false;
    PlayServicesManager* m = Manager();
    fake->calls.clear();
    m->AddScoreLeaderboard(4);
    EXPECT_TRUE(fake->calls.empty());
    // Set directly, without a sign-in call, so the manager must ask the service at each win and
    // not rely on the answer it got at start-up. The list below also shows that the win of 4 was
    // not kept and sent late.
    fake->signedIn = true;
    m->AddScoreLeaderboard(5);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{std::string("report 5 ") + kId}));
}

TEST_F(PlayServicesTest, ASetUpFailureIsLoggedAndTheGameGoesOn) {
    fake->failSetUp = true;
    PlayServicesManager* m = Manager();
    // The exception's text reaches the log once, and the manager stops there: neither activate nor
    // authenticate follows the failed initialize.
    EXPECT_EQ(CountLines("no leaderboard service on this device"), 1);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"initialize"}));
    m->AddScoreLeaderboard(3);
    EXPECT_EQ(fake->calls.size(), 1u) << "signed out: no report";
}

TEST_F(PlayServicesTest, ASecondManagerDestroysItsOwnObjectAndTheFirstKeepsServing) {
    PlayServicesManager* first = Manager();
    // A Ref turns false once its object is destroyed, so it can be tested after the step, where a
    // raw pointer would dangle.
    eng::Ref<eng::GameObject> second = Create("PlayServicesManager");
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(PlayServicesManager::Instance, first);
    // The second manager must go before it sets up the service, or a second "initialize" would be
    // recorded.
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "initialize"), 1);
}

// ---- the local service -------------------------------------------------------------------

constexpr const char* kScreen = "LeaderboardScreen";
constexpr const char* kClose = "LeaderboardScreen/Panel/btnClose";

class LocalLeaderboardTest : public PromptTest {
  protected:
    // The game's start-up: set up, activate, sign in; the answer at the next frame.
    void SignIn() {
        // Reports and the screen have no effect before this sequence is complete. The null
        // callback is allowed, and the step is needed because the service counts as signed in once
        // the answer has been delivered.
        leaderboard->Initialize({});
        leaderboard->Activate();
        leaderboard->Authenticate(nullptr);
        Step();
        ASSERT_TRUE(leaderboard->IsAuthenticated());
    }
    static std::string TextOf(const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
        // A missing object or text gives a marker holding the path instead of a null dereference,
        // so a failed comparison says which path was wrong.
        return t ? t->text() : "<no text at " + path + ">";
    }
};

TEST_F(LocalLeaderboardTest, AReportKeepsTheBestScoreInTheDataFolder) {
    SignIn();
    // The best score comes in the middle: keeping the first would give 3 and keeping the latest
    // would give 5, so 9 proves a real comparison.
    for (int64_t score : {3, 9, 5}) leaderboard->ReportScore(score, kId, nullptr);
    Step();
    EXPECT_EQ(leaderboard->BestScore(kId), 9);
    // A later run reads it back.
    eng::local::LocalLeaderboardOptions o;
    o.dataDir = data.str();
    // A second service on the same folder stands in for the next run. It reads the best score and
    // the last board used without any sign-in.
    const eng::local::LocalLeaderboard later(o);
    EXPECT_EQ(later.BestScore(kId), 9);
    EXPECT_EQ(later.LastBoard(), kId);
}

TEST_F(LocalLeaderboardTest, SignedOutNothingIsStoredAndNothingShown) {
    // Starts as true, so the false checked below can have come from the callback alone.
    bool answered = true;
    leaderboard->ReportScore(12, kId, [&](bool ok) { answered = ok; });
    leaderboard->ShowLeaderboardUI();
    Step();
    EXPECT_FALSE(answered);
    // -1 means that no score is stored for the board, which keeps it apart from a real score of 0.
    EXPECT_EQ(leaderboard->BestScore(kId), -1);
    EXPECT_EQ(leaderboard->screen(), nullptr);
}

TEST_F(LocalLeaderboardTest, TheFailingServiceThrowsOnSetUpAndNeverSignsIn) {
    eng::local::LocalLeaderboardOptions o;
    o.failSetUp = true;
    auto failing = std::make_shared<eng::local::LocalLeaderboard>(o);
    engine().services().SetLeaderboard(failing);
    EXPECT_THROW(failing->Initialize({}), std::runtime_error);
    // Starts as true for the same reason: the refusal has to be delivered, not merely assumed.
    bool answer = true;
    failing->Authenticate([&](bool ok) { answer = ok; });
    Step();
    EXPECT_FALSE(answer);
    EXPECT_FALSE(failing->IsAuthenticated());
}

TEST_F(LocalLeaderboardTest, TheScreenListsRankNameAndLevelWithTheLocalPlayerHighlighted) {
    SignIn();
    leaderboard->ReportScore(40, kId, nullptr);
    leaderboard->ShowLeaderboardUI();
    ASSERT_NE(leaderboard->screen(), nullptr);
    const auto board = leaderboard->Board(kId);
    ASSERT_EQ(board.size(), 10u);
    int localRow = 0;
    for (size_t i = 0; i < board.size(); ++i) {
        // Rows are numbered from 1 and the board from 0, so board[3] is shown in Row4.
        const std::string row = std::string(kScreen) + "/Panel/Row" + std::to_string(i + 1);
        EXPECT_EQ(TextOf(row + "/Rank"), std::to_string(board[i].rank));
        EXPECT_EQ(TextOf(row + "/Name"), board[i].name);
        EXPECT_EQ(TextOf(row + "/Level"), std::to_string(board[i].score));
        // localRow stays 0 when no entry is marked as the local player, which the check after the
        // loop then reports.
        if (board[i].isLocalPlayer) localRow = static_cast<int>(i) + 1;
        if (i > 0) {
            EXPECT_GE(board[i - 1].score, board[i].score);
        }
    }
    ASSERT_EQ(localRow, 4) << "level 40 is fourth, after 84, 61 and 47";
    EXPECT_EQ(TextOf(std::string(kScreen) + "/Panel/Row4/Name"), "You");
    auto colour = [](int row) {
        return eng::GameObject::Find(std::string(kScreen) + "/Panel/Row" + std::to_string(row))
            ->GetComponent<eng::Image>()
            ->color();
    };
    // The blue channel alone is compared: row 4 has to differ from row 3, while rows 3 and 5,
    // which belong to other players, have to agree.
    EXPECT_NE(colour(4).b, colour(3).b) << "the local player's row stands out";
    EXPECT_EQ(colour(3).b, colour(5).b);
}

TEST_F(LocalLeaderboardTest, EqualLevelsShareARank) {
    SignIn();
    // 47 ties with an entry already on the board. The order becomes 84, 61, 47 (local), 47 and
    // then the rest, with ranks 1, 2, 3, 3, 5: the tie uses up rank 4.
    leaderboard->ReportScore(47, kId, nullptr);
    const auto board = leaderboard->Board(kId);
    EXPECT_EQ(board[2].rank, 3);
    EXPECT_TRUE(board[2].isLocalPlayer) << "the local player goes first among equals";
    EXPECT_EQ(board[3].rank, 3);
    EXPECT_EQ(board[4].rank, 5);
}

TEST_F(LocalLeaderboardTest, ThePlayerFarDownTheBoardStillSeesTheirOwnRow) {
    SignIn();
    // Level 1 puts the player below the other nine, in the last of the ten rows.
    leaderboard->ReportScore(1, kId, nullptr);
    leaderboard->ShowLeaderboardUI();
    EXPECT_EQ(TextOf(std::string(kScreen) + "/Panel/Row10/Name"), "You");
    EXPECT_EQ(TextOf(std::string(kScreen) + "/Panel/Row10/Rank"), "10");
}

TEST_F(LocalLeaderboardTest, APlayerWithNoLevelYetIsToldHowToJoinTheBoard) {
    SignIn();
    leaderboard->ShowLeaderboardUI();
    ASSERT_NE(leaderboard->screen(), nullptr);
    EXPECT_EQ(TextOf(std::string(kScreen) + "/Panel/NotRanked"), "You: win a level to join the board");
    leaderboard->CloseScreen();
    // The frame lets the closed screen go before the next one opens, so the search below looks at
    // the new screen and not at remains of the old one.
    Step();
    leaderboard->ReportScore(2, kId, nullptr);
    leaderboard->ShowLeaderboardUI();
    EXPECT_EQ(eng::GameObject::Find(std::string(kScreen) + "/Panel/NotRanked"), nullptr)
        << "once on the board, no hint";
}

// How the player leaves the screen.
struct CloseCase {
    const char* name;
    bool byEscape;
};

// The parameter comes in through WithParamInterface because the fixture already derives from
// gtest's Test; TestWithParam would bring in that base a second time.
class LeaderboardCloseTest : public LocalLeaderboardTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(LeaderboardCloseTest, TheScreenClosesAndTakesThePressWithIt) {
    SignIn();
    leaderboard->ShowLeaderboardUI();
    ASSERT_TRUE(Shown(kScreen));
    bool backSeen = false;
    // A component of the game that reads the back button, as the lobby's quit question does.
    eng::GameObject::Create("Reader")->AddComponent<BackReader>()->seen = &backSeen;
    if (GetParam().byEscape) {
        harness->Key(eng::Input::kBackKey);
        Step(2);
    } else {
        Click(kClose);
    }
    Step();
    EXPECT_FALSE(Shown(kScreen));
    EXPECT_EQ(leaderboard->screen(), nullptr);
    EXPECT_FALSE(backSeen) << "the screen takes the back press; nothing under it sees it";
    // With the screen gone the back button reaches the game again.
    harness->Key(eng::Input::kBackKey);
    Step(2);
    // This second press also proves that the reader works, so the false above means that the press
    // was withheld and not that nobody was listening.
    EXPECT_TRUE(backSeen);
}

// The case name ends the test's name, so it may hold only letters, digits and underscores and must
// differ between cases.
INSTANTIATE_TEST_SUITE_P(Close, LeaderboardCloseTest,
                         ::testing::Values(CloseCase{"CloseButton", false}, CloseCase{"Escape", true}),
                         [](const ::testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });

}  // namespace
