/*
 * Runs the engine on a settings file in a temporary directory and checks that values last, are
 * committed at once, and that a corrupt file does not block a start. Open builds a harness over
 * the same directory each time, so a second call acts as a restart. The static PlayerPrefs calls
 * need a living harness, which is why the tests hold one in h even where it looks unused.
 */
#include "support/engine_fixture.h"

using namespace testing_support;

namespace {

class StoreTest : public ::testing::Test {
protected:
    std::unique_ptr<eng::Harness> Open() {
        eng::HarnessOptions o;
        o.contentDir = content.str();
        o.memoryStore = false;
        o.dataDir = data.str();
        return std::make_unique<eng::Harness>(o);
    }
    TempDir content, data;
};

}  // namespace

TEST_F(StoreTest, ValuesSurviveARestart) {
    {
        // The inner scope destroys this harness before the next one opens the same file.
        auto h = Open();
        eng::PlayerPrefs::SetInt("CUR_LEVEL_KEY", 41);
        eng::PlayerPrefs::SetString("SKIN", "robot");
        eng::PlayerPrefs::SetInt("GONE", 1);
        eng::PlayerPrefs::DeleteKey("GONE");
    }
    auto h = Open();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("CUR_LEVEL_KEY", 0), 41);
    EXPECT_EQ(eng::PlayerPrefs::GetString("SKIN"), "robot");
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("GONE"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("GONE", 9), 9);
    // A text is not an integer and the other way round: the default comes back.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SKIN", -1), -1);
    EXPECT_EQ(eng::PlayerPrefs::GetString("CUR_LEVEL_KEY", "d"), "d");
}

TEST_F(StoreTest, ValueIsCommittedWhenSetReturns) {
    auto h = Open();
    eng::PlayerPrefs::SetInt("TOTAL_COIN_KEY", 1234);
    // A second connection (as after a kill and restart) sees it without any close or save.
    auto store = eng::MakeSqliteStore(data.str() + "/settings.db");
    EXPECT_EQ(store->FindInt("TOTAL_COIN_KEY").value_or(0), 1234);
}

TEST_F(StoreTest, ACorruptFileIsMovedAsideAndAFreshStoreStarts) {
    // These bytes lack the SQLite header, so the file cannot be opened as a database.
    data.Write("settings.db", std::string(8192, 'x'));
    std::vector<std::string> errors;
    auto h = Open();
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("anything"));
    eng::PlayerPrefs::SetInt("after", 3);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("after"), 3);
    bool aside = false;
    for (auto& e : std::filesystem::directory_iterator(data.path()))
        aside = aside || e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    EXPECT_TRUE(aside);
}
