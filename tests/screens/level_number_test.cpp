// The level number on the screens comes from the stored counter: a counter outside the range
// the game plays (a damaged or hand-edited store) shows and plays the nearest sane level, and
// a win on the last level never pushes the counter past what an int can show.
#include <climits>

#include "screens/screen_fixture.h"

using namespace screens_testing;
using namespace tarvex;

namespace {

struct CounterCase {
    const char* name;
    int stored;          // CUR_LEVEL_KEY before start
    const char* shown;   // the lobby's and the HUD's label
    int storedAfterWin;  // CUR_LEVEL_KEY once the level is won
    bool warned;         // the start logs that the counter was out of range
};

const CounterCase kCounterCases[] = {
    {"FirstLevel", 0, "LEVEL 1", 1, false},
    {"Negative", -5, "LEVEL 1", 1, true},
    {"Lowest", INT_MIN, "LEVEL 1", 1, true},
    {"HighestOption", 2147483645, "LEVEL 2147483646", 2147483646, false},
    {"LastPlayable", 2147483646, "LEVEL 2147483647", 2147483646, false},
    {"IntegerLimit", INT_MAX, "LEVEL 2147483647", 2147483646, true},
};

class LevelCounterTest : public ScreenTest, public ::testing::WithParamInterface<CounterCase> {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine().log().Subscribe([this](eng::LogLevel level, const std::string& text) {
            if (level == eng::LogLevel::Warning && text.find("stored level counter") != std::string::npos)
                warnings.push_back(text);
        });
    }
    std::vector<std::string> warnings;
};

}  // namespace

TEST_P(LevelCounterTest, ShowsASaneLevelAndAWinStoresACounterThatStillFits) {
    const CounterCase c = GetParam();
    BootToLobby(c.stored);
    EXPECT_EQ(TextOf("Canvas/UILobby/groupHolder/txtCurrentLevel"), c.shown);
    EXPECT_EQ(warnings.empty(), !c.warned) << (warnings.empty() ? "" : warnings.front());
    EXPECT_EQ(gm()->levelManager->GetLevelDataID(), LevelRecordIndex(gm()->levelManager->currentLevel));
    PlayFromLobby();
    EXPECT_EQ(TextOf("Canvas/UIGamePlay/txtLevel"), c.shown);
    Win();
    EXPECT_EQ(eng::StoredSettings::GetInt(KeyGame::CURRENT_LEVEL_KEY, -1), c.storedAfterWin);
    // The next scene load shows the next level, or the last one again.
    const std::string next = "LEVEL " + std::to_string(static_cast<long long>(c.storedAfterWin) + 1);
    ASSERT_TRUE(harness->RunUntil([&] { return Shown("Canvas/UIEndGame/goWin"); }, 6.0));
    eng::Ref<GameManager> before(gm());
    Click(kNext);
    ASSERT_TRUE(harness->RunUntil([&] { return !before && gm() && gm()->isPlayingGame; }, 6.0))
        << "the next level never started";
    EXPECT_EQ(TextOf("Canvas/UIGamePlay/txtLevel"), next);
}

INSTANTIATE_TEST_SUITE_P(Counters, LevelCounterTest, ::testing::ValuesIn(kCounterCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ScreenTest, TheScreensTakeTheLevelNumberFromTheLevelManagerOrShowTheFirstLevel) {
    EXPECT_EQ(CurrentLevelNumber(nullptr), 1) << "a screen without its manager shows the first level";
    EXPECT_EQ(CurrentLevelString(nullptr), "1");
    EXPECT_EQ(LevelText("12"), "LEVEL 12");
    BootToLobby(41);
    const UIManager* ui = gm()->uiManager.Get();
    ASSERT_TRUE(ui);
    EXPECT_EQ(CurrentLevelNumber(ui), 42);
    EXPECT_EQ(CurrentLevelString(ui), "42");
    EXPECT_EQ(TextOf("Canvas/UILobby/groupHolder/txtCurrentLevel"), LevelText(CurrentLevelString(ui)));
}
