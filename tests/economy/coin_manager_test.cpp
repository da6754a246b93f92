/*
 * Checks that the coin balance a CoinManager holds and the integer saved under
 * KeyGame::TOTAL_COIN_KEY stay equal through income, payments, scene changes, duplicate managers
 * and a restart. A manager reads the saved balance as it is created, so tests seed the store first
 * and create the manager second. Changes then go through the static calls, and the result is read
 * back from the component, from TotalCoin and from the raw store. With no live manager, the same
 * calls work on the store alone.
 */
#include "economy/coin_manager.h"

#include <climits>

#include "app/component_table.h"
#include "economy/key_game.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;
using eng::StoredSettings;
using tarvex::CoinManager;
using tarvex::KeyGame;

namespace {

// The default of -1 keeps a missing key apart from a saved balance of 0.
int StoredCoins() { return StoredSettings::GetInt(KeyGame::TOTAL_COIN_KEY, -1); }

// The component is ready as soon as AddComponent returns: tests read totalCoin and Instance
// without a Step in between.
CoinManager* MakeCoinManager(const char* name = "CoinManager") {
    return GameObject::Create(name)->AddComponent<CoinManager>();
}

}  // namespace

using CoinManagerTest = EngineTest;

TEST_F(CoinManagerTest, AFreshInstallReadsZeroCoins) {
    // Neither a manager nor a saved key exists yet, so this covers the fallback for an absent key.
    EXPECT_EQ(CoinManager::TotalCoin(), 0);
    CoinManager* coins = MakeCoinManager();
    EXPECT_EQ(CoinManager::Instance.Get(), coins);
    EXPECT_EQ(CoinManager::TotalCoin(), 0);
}

TEST_F(CoinManagerTest, TheFirstManagerLoadsTheStoredBalanceAndSurvivesSceneLoads) {
    StoredSettings::SetInt(KeyGame::TOTAL_COIN_KEY, 740);
    CoinManager* coins = MakeCoinManager();
    EXPECT_EQ(coins->totalCoin, 740);
    EXPECT_EQ(CoinManager::TotalCoin(), 740);
    EXPECT_EQ(coins->gameObject()->sceneIndex(), -1) << "marked to survive scene loads";
}

TEST_F(CoinManagerTest, SubtractTotalCoinNeedsABalanceOfAtLeastThePrice) {
    struct Case {
        int balance;
        int amount;
        bool paid;
        int after;
    };
    // A refused payment must leave the balance alone: 999 is one coin short of 1000 and stays 999.
    // A price of 0 counts as paid even with an empty balance, while -10 is refused, since 50 -
    // (-10) would give 60.
    const Case cases[] = {
        {1000, 1000, true, 0},  // an equal balance is enough
        {999, 1000, false, 999}, {2500, 1000, true, 1500}, {0, 0, true, 0},
        {0, 1, false, 0},        {50, -10, false, 50},  // a negative price would mint coins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << " - " << c.amount);
        // Every row starts over here. If the previous row's manager were still alive, the next one
        // would be a duplicate that never loads the seeded balance.
        Make();
        StoredSettings::SetInt(KeyGame::TOTAL_COIN_KEY, c.balance);
        CoinManager* coins = MakeCoinManager();
        EXPECT_EQ(CoinManager::SubtractTotalCoin(c.amount), c.paid);
        EXPECT_EQ(CoinManager::TotalCoin(), c.after);
        EXPECT_EQ(coins->totalCoin, c.after);
        EXPECT_EQ(StoredCoins(), c.after) << "written through at once";
    }
}

TEST_F(CoinManagerTest, PlusTotalCoinWritesThroughAtOnce) {
    CoinManager* coins = MakeCoinManager();
    // PlusTotalCoin is static, so this call through Instance and the later one through the class
    // name add to the same balance: 100, then 200.
    CoinManager::Instance->PlusTotalCoin(100);
    EXPECT_EQ(coins->totalCoin, 100);
    EXPECT_EQ(StoredCoins(), 100);
    CoinManager::PlusTotalCoin(100);
    EXPECT_EQ(CoinManager::TotalCoin(), 200);
    EXPECT_EQ(StoredCoins(), 200);
}

TEST_F(CoinManagerTest, PlusTotalCoinRefusesNegativeAmountsAndStopsAtTheLargestBalance) {
    StoredSettings::SetInt(KeyGame::TOTAL_COIN_KEY, 300);
    MakeCoinManager();
    CoinManager::PlusTotalCoin(-200);
    EXPECT_EQ(CoinManager::TotalCoin(), 300);
    EXPECT_EQ(StoredCoins(), 300);

    Make();
    // Only 50 coins fit below the limit, so adding 100 would overflow a signed int, which is
    // undefined in C++. The sum has to stop at INT_MAX instead of wrapping to a negative balance.
    StoredSettings::SetInt(KeyGame::TOTAL_COIN_KEY, INT_MAX - 50);
    MakeCoinManager();
    CoinManager::PlusTotalCoin(100);
    EXPECT_EQ(CoinManager::TotalCoin(), INT_MAX);
    EXPECT_EQ(StoredCoins(), INT_MAX);
}

TEST_F(CoinManagerTest, WithoutALiveManagerTheBalanceIsTheStoredValue) {
    CoinManager* coins = MakeCoinManager();
    CoinManager::PlusTotalCoin(120);
    eng::Destroy(coins->gameObject());
    // Destroy takes effect at the end of the frame; Instance reads as empty only after this step.
    Step();
    ASSERT_FALSE(CoinManager::Instance);
    EXPECT_EQ(CoinManager::TotalCoin(), 120);
    // Writing 33 behind the class's back shows that TotalCoin reads the store afresh and does not
    // repeat the 120 of the destroyed manager.
    StoredSettings::SetInt(KeyGame::TOTAL_COIN_KEY, 33);
    EXPECT_EQ(CoinManager::TotalCoin(), 33);
    // Changes still reach the store, so nothing is lost until a manager exists again.
    CoinManager::PlusTotalCoin(7);
    // 33 + 7 = 40, which the next payment spends exactly.
    EXPECT_EQ(StoredCoins(), 40);
    EXPECT_TRUE(CoinManager::SubtractTotalCoin(40));
    EXPECT_EQ(StoredCoins(), 0);
}

TEST_F(CoinManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsBalance) {
    CoinManager* first = MakeCoinManager("first");
    CoinManager::PlusTotalCoin(300);
    // Held by Ref because the object goes away during Step: a Ref then tests false, where a raw
    // pointer would dangle.
    eng::Ref<CoinManager> second = MakeCoinManager("second");
    EXPECT_EQ(CoinManager::Instance.Get(), first);
    EXPECT_EQ(second->totalCoin, 0) << "the duplicate never loads the balance";
    Step();
    EXPECT_FALSE(second) << "the duplicate's object is destroyed at the end of the frame";
    EXPECT_EQ(CoinManager::Instance.Get(), first);
    EXPECT_EQ(CoinManager::TotalCoin(), 300);
    EXPECT_EQ(StoredCoins(), 300);
}

TEST_F(CoinManagerTest, TheManagerFromContentOutlivesTheSceneThatBringsADuplicate) {
    content.Write("scenes/build.json", R"({"scenes": ["zero.json", "one.json"]})");
    content.Write("scenes/zero.json",
                  R"({"objects": [{"name": "CoinManager", "components": [{"type": "CoinManager"}]}]})");
    content.Write("scenes/one.json",
                  R"({"objects": [{"name": "CoinManager", "components": [{"type": "CoinManager"}]}]})");
    // The component table is needed for the scene files to create a CoinManager from its type
    // name.
    Make(RegisterGameComponents);
    harness->LoadScene(0);
    Step();
    CoinManager* first = CoinManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    CoinManager::PlusTotalCoin(100);

    harness->LoadScene(1);
    Step();
    harness->LoadScene(0);
    Step();
    std::vector<CoinManager*> all;
    GameObject::FindObjectsOfType(all, true);
    // Each of the three scene loads brings a manager of its own, so a count of one means that both
    // later ones removed themselves.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(CoinManager::Instance.Get(), first);
    EXPECT_EQ(CoinManager::TotalCoin(), 100);
}

TEST(CoinManagerStoreTest, CoinsPersistAcrossAnEngineRestart) {
    TempDir content, data;
    eng::HarnessOptions o;
    o.contentDir = content.str();
    // Both engines below use these options, so the second finds on disk what the first saved. The
    // inner scope ends the first engine before the second opens the same data directory.
    o.memoryStore = false;
    o.dataDir = data.str();
    {
        eng::Harness h(o);
        MakeCoinManager();
        CoinManager::PlusTotalCoin(1100);
        EXPECT_TRUE(CoinManager::SubtractTotalCoin(1000));
        h.Step();
    }
    eng::Harness h(o);
    EXPECT_FALSE(CoinManager::Instance) << "the old manager died with its engine";
    // 1100 - 1000 = 100, read first without a manager and then through a new one.
    EXPECT_EQ(CoinManager::TotalCoin(), 100);
    CoinManager* coins = MakeCoinManager();
    EXPECT_EQ(coins->totalCoin, 100);
}
