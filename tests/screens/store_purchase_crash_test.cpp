// A skin purchase against a process that stops writing at any moment: the game's real store
// on a real file, through the fault VFS, which lets the first N writes of the purchase reach
// the file and refuses every later one, as a kill between two writes would. For every N the
// file holds the whole purchase or none of it: coins + 1000 x (skins unlocked beyond the
// default) stays what it was.
#include "screens/screen_fixture.h"
#include "support/fault_vfs.h"
#include "support/sqlite_file.h"

using namespace screens_testing;
using namespace testing_support;
using namespace tarvex;

namespace {

constexpr int kCoins = 3000;  // the balance before the purchase
constexpr int kPrice = 1000;

class StorePurchaseCrashTest : public ScreenTest {
  protected:
    // The game on a settings file in `data`, booted to the lobby with kCoins, the store open.
    void OpenGameWithStore() {
        harness.reset();
        eng::HarnessOptions o;
        o.registerComponents = RegisterGameComponents;
        o.services = services->Services();
        o.memoryStore = false;
        o.dataDir = data->str();
        harness = std::make_unique<eng::Harness>(o);
        ASSERT_NO_FATAL_FAILURE(BootToLobby(0, kCoins));
        Click(kStore);
        ASSERT_TRUE(harness->RunUntil([&] { return Shown(store()); }, 1.0)) << "the store never opened";
        RunSeconds(0.7);
    }
    // The press of the coin button, and the frames until its listener has run.
    void Buy() {
        Click(kBuyCoin);
        RunSeconds(0.3);
    }
    // Coins + kPrice x unlocked skins, as the file holds them.
    long long Worth() {
        SqliteFile f(data->str() + "/settings.db");
        EXPECT_TRUE(f.ok());
        long long worth = f.Setting(KeyGame::TOTAL_COIN_KEY).value_or(0);
        const auto unlocked = f.Text(std::string("SELECT count(*) FROM kv WHERE key GLOB '") +
                                     KeyGame::UNLOCKED_SKIN_ID_KEY + "*' AND value=1");
        worth += kPrice * std::stoll(unlocked.value_or("0"));
        return worth;
    }
    std::optional<std::string> Worn() {
        return SqliteFile(data->str() + "/settings.db").Text("SELECT value FROM kv WHERE key='USE_SKIN_ID_KEY'");
    }

    FaultVfs vfs;  // before the engine: outlives every connection
    std::unique_ptr<TempDir> data;
};

}  // namespace

TEST_F(StorePurchaseCrashTest, APurchaseCutShortAfterAnyWriteLeavesAllOfItOrNone) {
    // How many writes a whole purchase makes.
    data = std::make_unique<TempDir>();
    ASSERT_NO_FATAL_FAILURE(OpenGameWithStore());
    const long long before = vfs.writes;
    const int syncsBefore = vfs.syncs;
    Buy();
    const long long writes = vfs.writes - before;
    const int syncs = vfs.syncs - syncsBefore;
    EXPECT_EQ(CoinManager::TotalCoin(), kCoins - kPrice);
    harness.reset();
    ASSERT_GT(writes, 0);
    EXPECT_EQ(Worth(), kCoins) << "the whole purchase";
    EXPECT_EQ(syncs, 1) << "one commit for the price, the unlock and the worn skin";

    int whole = 0, none = 0;
    for (long long n = 0; n <= writes; ++n) {
        SCOPED_TRACE("writes let through: " + std::to_string(n) + " of " + std::to_string(writes));
        data = std::make_unique<TempDir>();
        ASSERT_NO_FATAL_FAILURE(OpenGameWithStore());
        vfs.writesLeft = n;
        Buy();
        EXPECT_EQ(CoinManager::TotalCoin(), kCoins - kPrice) << "the game goes on with its purchase";
        harness.reset();  // the close cannot write either: the process is as good as gone
        vfs.writesLeft = -1;
        EXPECT_EQ(Worth(), kCoins);
        const auto coins = SqliteFile(data->str() + "/settings.db").Setting(KeyGame::TOTAL_COIN_KEY);
        if (coins == kCoins - kPrice) {
            ++whole;
            EXPECT_NE(Worn(), std::optional<std::string>("00")) << "the skin bought is worn";
        } else {
            ++none;
            EXPECT_EQ(coins, kCoins);
        }
    }
    EXPECT_GE(none, 1) << "some cuts come before the purchase's commit";
    EXPECT_GE(whole, 1) << "the cut after the last write leaves the whole purchase";
}

TEST_F(StorePurchaseCrashTest, ARewardedUnlockCutShortLeavesTheSkinUnlockedAndWornOrNeither) {
    // The unlock and the worn skin of an unlock paid by an advertisement: one commit.
    data = std::make_unique<TempDir>();
    ASSERT_NO_FATAL_FAILURE(OpenGameWithStore());
    const int syncsBefore = vfs.syncs;
    const long long before = vfs.writes;
    randomSkinDialog()->RandomSkin();  // what the rewarded advertisement's payout runs
    const long long writes = vfs.writes - before;
    EXPECT_EQ(vfs.syncs - syncsBefore, 1) << "one commit for the unlock and the worn skin";
    harness.reset();
    for (long long n = 0; n <= writes; ++n) {
        SCOPED_TRACE("writes let through: " + std::to_string(n) + " of " + std::to_string(writes));
        data = std::make_unique<TempDir>();
        ASSERT_NO_FATAL_FAILURE(OpenGameWithStore());
        vfs.writesLeft = n;
        randomSkinDialog()->RandomSkin();
        harness.reset();
        vfs.writesLeft = -1;
        SqliteFile f(data->str() + "/settings.db");
        const std::string worn = f.Text("SELECT value FROM kv WHERE key='USE_SKIN_ID_KEY'").value_or("00");
        const std::string unlocked =
            f.Text(std::string("SELECT count(*) FROM kv WHERE key GLOB '") + KeyGame::UNLOCKED_SKIN_ID_KEY + "*'")
                .value_or("?");
        if (worn == "00") {
            EXPECT_EQ(unlocked, "0") << "a skin unlocked but not worn: the unlock was cut in two";
        } else {
            EXPECT_EQ(unlocked, "1");
            EXPECT_EQ(f.Setting(std::string(KeyGame::UNLOCKED_SKIN_ID_KEY) + worn), 1) << "wears a locked skin";
        }
        EXPECT_EQ(f.Setting(KeyGame::TOTAL_COIN_KEY), kCoins) << "an advertisement's unlock costs no coins";
    }
}
