// The level counter as the settings file holds it: a value the player's store was edited to
// (a text, a number beyond an int) plays LEVEL 1 or LEVEL 2147483647, the nearer one, with one
// log line naming the key.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "economy/key_game.h"
#include "support/game_fixture.h"
#include "support/sqlite_file.h"

using namespace testing_support;
using tarvex::KeyGame;

namespace {

struct StoredCase {
    const char* name;
    const char* sqlValue;  // CUR_LEVEL_KEY's value as written into the file
    int levelShown;
    const char* logSays;  // in the one line naming the key
};

class StoredLevelCounter : public ::testing::TestWithParam<StoredCase> {};

}  // namespace

TEST_P(StoredLevelCounter, PlaysTheNearerSaneLevelWithOneLineNamingTheKey) {
    const StoredCase& c = GetParam();
    TempDir data;
    ServiceScope services;
    tarvex::GameManager::isReplay = false;
    eng::HarnessOptions o;
    o.memoryStore = false;
    o.dataDir = data.str();
    o.registerComponents = RegisterGameComponents;
    o.services = services.Services();
    std::make_unique<eng::Harness>(o).reset();  // the game's own settings file, empty
    {
        SqliteFile file(data.str() + "/settings.db");
        file.Must(std::string("INSERT OR REPLACE INTO kv VALUES('") + KeyGame::CURRENT_LEVEL_KEY + "', " + c.sqlValue +
                  ");");
    }
    eng::Harness h(o);
    std::vector<std::string> lines;
    h.engine().log().Subscribe([&](eng::LogLevel l, const std::string& t) {
        if (l != eng::LogLevel::Log && t.find(KeyGame::CURRENT_LEVEL_KEY) != std::string::npos) lines.push_back(t);
    });
    h.LoadScene(0);
    ASSERT_TRUE(h.RunUntil([&] { return eng::SceneManager::GetActiveSceneIndex() == 1; }, 10.0));
    h.Step();
    const auto* levels = eng::GameObject::FindObjectOfType<tarvex::LevelManager>(true);
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->GetCurrentLevelNumber(), c.levelShown);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(c.logSays), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("playing LEVEL " + std::to_string(c.levelShown)), std::string::npos) << lines[0];
    tarvex::GameManager::isReplay = false;
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredLevelCounter,
                         ::testing::Values(StoredCase{"Text", "'abc'", 1, "holds no whole number"},
                                           StoredCase{"BeyondAnInt", "99999999999", 2147483647,
                                                      "= 99999999999 is outside 0..2147483646"},
                                           StoredCase{"FarBelowAnInt", "-99999999999", 1, "= -99999999999 is outside"},
                                           StoredCase{"Fraction", "12.5", 1, "holds no whole number"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
