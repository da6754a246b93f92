// The lobby: skipped on a replay, one start per tap storm on play, and the store slide.
#include "screens/screen_fixture.h"

using namespace screens_testing;
using namespace tarvex;

namespace {

// Looks at the lobby in the middle of every frame (after the updates, before drawing).
class LobbyWatch : public eng::Component {
public:
    int framesInGame = 0;
    int framesLobbyShown = 0;
    void LateUpdate() override {
        if (!eng::GameObject::FindObjectOfType<GameManager>()) return;
        ++framesInGame;
        if (Shown_("Canvas/UILobby")) ++framesLobbyShown;
    }
    static bool Shown_(const char* path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
};

bool DrawsUnder(const eng::UIDrawList& list, const std::string& prefix) {
    for (const auto& c : list.commands)
        if (c.path().rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

class LobbyTest : public ScreenTest {};

struct ReplayCase {
    bool isReplay;
    bool lobbySeen;
};

class LobbyReplayTest : public ScreenTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(LobbyReplayTest, AReplayStartNeverShowsTheLobbyInAnyFrame) {
    const ReplayCase c = GetParam();
    GameManager::isReplay = c.isReplay;
    eng::GameObject* watchGo = eng::GameObject::Create("LobbyWatch");
    eng::DontDestroyOnLoad(watchGo);
    auto* watch = watchGo->AddComponent<LobbyWatch>();

    harness->LoadScene(0);
    int framesDrawn = 0;
    int framesDrawingLobby = 0;
    while (harness->realtime() < 5.0) {
        const bool inGame = eng::SceneManager::GetActiveSceneIndex() == 1;  // from the frame's start
        Step();
        if (!inGame) continue;
        ++framesDrawn;
        if (DrawsUnder(eng::UISystem::Find()->drawList(), "Canvas/UILobby")) ++framesDrawingLobby;
    }
    ASSERT_GT(watch->framesInGame, 60);
    ASSERT_GT(framesDrawn, 60);
    ASSERT_NE(eng::GameObject::Find("Canvas/UILobby"), nullptr);
    if (c.lobbySeen) {
        EXPECT_EQ(watch->framesLobbyShown, watch->framesInGame);
        EXPECT_EQ(framesDrawingLobby, framesDrawn);
        EXPECT_FALSE(gm()->isPlayingGame);
    } else {
        EXPECT_EQ(watch->framesLobbyShown, 0);
        EXPECT_EQ(framesDrawingLobby, 0);
        // ...and the level starts by itself behind the HUD.
        EXPECT_TRUE(gm()->isPlayingGame);
        EXPECT_TRUE(Shown(hud()));
        EXPECT_EQ(TextOf("Canvas/UIGamePlay/txtLevel"), "LEVEL 1");
    }
}

INSTANTIATE_TEST_SUITE_P(Start, LobbyReplayTest,
                         ::testing::Values(ReplayCase{false, true}, ReplayCase{true, false}),
                         [](const auto& testCase) { return testCase.param.isReplay ? "Replay" : "FirstStart"; });

// Taps on play within a short time: the gap between the two taps in frames.
class LobbyDoubleTapTest : public ScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(LobbyDoubleTapTest, ADoubleTapOnPlayStartsTheLevelOnce) {
    BootToLobby(1);
    int gamePlayEvents = 0;
    engine().log().Subscribe([&](eng::LogLevel, const std::string& t) {
        if (t.rfind("VanLogEvent: game_play", 0) == 0) ++gamePlayEvents;
    });
    const glm::vec2 at = CentreOf(kPlay);
    QueueMouseTap(at);
    if (GetParam() > 0) Step(GetParam());
    QueueMouseTap(at);
    Step();
    EXPECT_FALSE(lobby()->btnPlay->interactable());
    EXPECT_FALSE(Shown(lobby()));
    EXPECT_TRUE(Shown(hud()));
    ASSERT_TRUE(harness->RunUntil([&] { return gm()->isPlayingGame; }, 2.0));
    RunSeconds(0.5);
    // PlayGame ran once: one play event, and the level's objects were spawned once.
    EXPECT_EQ(gamePlayEvents, 1);
    EXPECT_EQ(gm()->levelManager->spawnManager->listObjectBase.size(),
              gm()->levelManager->levelData.listObjectData.size());
}

INSTANTIATE_TEST_SUITE_P(GapInFrames, LobbyDoubleTapTest, ::testing::Values(0, 1, 5));

TEST_F(LobbyTest, TheLobbyShowsTheStoredLevelNumber) {
    BootToLobby(6);
    EXPECT_EQ(TextOf("Canvas/UILobby/groupHolder/txtCurrentLevel"), "LEVEL 7");
}

TEST_F(LobbyTest, TheStoreSlidesInOverTheLobbyAndOutAgain) {
    BootToLobby(1);
    UILobby* l = lobby();
    eng::RectTransform* lobbyGroup = l->groupHolder.Get();
    eng::RectTransform* storeGroup = store()->groupHolder.Get();
    ASSERT_TRUE(lobbyGroup && storeGroup && l->canvasGroup);
    ASSERT_TRUE(l->canvasGroup->interactable());
    ASSERT_FALSE(Shown(store()));

    Click(kStore);
    // The button's listeners run 0.1 s after the click; the lobby gives up input at once then.
    const double open = TimeWhen([&] { return !l->canvasGroup->interactable(); }, 0.5);
    ASSERT_GT(open, 0.0) << "the lobby stayed interactable";
    EXPECT_TRUE(Shown(lobby()));  // stays active under the store
    EXPECT_FALSE(Shown(store()));
    struct Sample {
        double t;
        float lobbyY;
        bool storeShown;
        float storeY;
    };
    std::vector<Sample> opening;
    while (Now() < open + 0.8) {
        Step();
        opening.push_back({Now() - open, lobbyGroup->anchoredPosition().y, Shown(store()),
                           storeGroup->anchoredPosition().y});
    }
    for (const Sample& s : opening) {
        SCOPED_TRACE("t = " + std::to_string(s.t));
        EXPECT_EQ(s.storeShown, s.t >= 0.1 - kEps);
        if (s.t < 0.5 - kFrame) {
            EXPECT_LT(s.lobbyY, 2500.0f);
        }
        if (s.t >= 0.5 - kEps) {
            EXPECT_FLOAT_EQ(s.lobbyY, 2500.0f);
        }
        if (s.storeShown && s.t < 0.6 - kFrame) {
            EXPECT_LT(s.storeY, 0.0f);
        }
        if (s.t >= 0.6 - kEps) {
            EXPECT_FLOAT_EQ(s.storeY, 0.0f);
        }
        // Out-quadratic: more than half the way after a quarter of the time.
        if (std::abs(s.t - 0.25) < kEps) {
            EXPECT_NEAR(s.lobbyY, 2500.0f * 0.75f, 30.0f);
        }
    }
    EXPECT_FALSE(l->canvasGroup->interactable());

    Click(kStoreClose);
    const double close = TimeWhen([&] { return storeGroup->anchoredPosition().y < -1.0f; }, 0.5);
    ASSERT_GT(close, 0.0) << "the store never started to slide out";
    std::vector<Sample> closing;
    std::vector<bool> interactable;
    while (Now() < close + 0.8) {
        Step();
        closing.push_back({Now() - close, lobbyGroup->anchoredPosition().y, Shown(store()),
                           storeGroup->anchoredPosition().y});
        interactable.push_back(l->canvasGroup->interactable());
    }
    for (size_t i = 0; i < closing.size(); ++i) {
        const Sample& s = closing[i];
        SCOPED_TRACE("t = " + std::to_string(s.t));
        // The store goes, and the lobby takes input again, when the slide out completes.
        const bool done = s.t >= 0.5 - kFrame - kEps;
        if (s.t < 0.5 - 2 * kFrame) {
            EXPECT_TRUE(s.storeShown);
            EXPECT_FALSE(interactable[i]);
            EXPECT_GT(s.storeY, -2000.0f);
        }
        if (done && s.t >= 0.5 + kFrame - kEps) {
            EXPECT_FALSE(s.storeShown);
            EXPECT_TRUE(interactable[i]);
            EXPECT_FLOAT_EQ(s.storeY, -2000.0f);
        }
        if (s.t < 0.1 - kEps) {
            EXPECT_FLOAT_EQ(s.lobbyY, 2500.0f);
        }
        if (s.t >= 0.6 + kFrame - kEps) {
            EXPECT_FLOAT_EQ(s.lobbyY, 0.0f);
        }
    }
    // The lobby answers taps again: play starts the level.
    Click(kPlay);
    EXPECT_FALSE(Shown(lobby()));
    EXPECT_TRUE(Shown(hud()));
}

TEST_F(LobbyTest, TheRateButtonOpensTheStorePage) {
    RateMeSpy* spy = InstallRateMeSpy();
    BootToLobby();
    Click(kRateUs);
    EXPECT_EQ(spy->storeOpens, 0);  // the listeners run 0.1 s after the click
    RunSeconds(0.1);
    EXPECT_EQ(spy->storeOpens, 1);
}
