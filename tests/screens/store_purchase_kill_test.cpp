// Skin purchases against kills: the shipped binary, headless, buys random skins with coins
// from a scenario script and is killed (SIGKILL) at a random moment. After each kill the saved
// game opens as it is and holds whole purchases only: coins + 1000 x (skins unlocked beyond
// the default) is what it was before the run. Half the kills come at any moment of the run,
// half within 3 ms after a purchase's coins are seen in the file. TARVEX_KILL_TRIALS sets the number of trials
// (a few hundred for a long run); the unit suite runs a few dozen.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "economy/key_game.h"
#include "support/engine_fixture.h"
#include "support/game_binary.h"
#include "support/sqlite_file.h"

using namespace testing_support;
using tarvex::KeyGame;

namespace {

constexpr long long kCoins = 20000;  // the balance each trial starts with
constexpr long long kPrice = 1000;
constexpr int kPurchases = 4;  // purchases each run's script makes

// The lobby takes taps by 6.5 s (the loading overlay waits for the remote configuration);
// each purchase then takes 5 s: the press, the reveal, the tap that closes it, the close.
std::string PurchaseScript() {
    std::string s = "at 6.5 click Canvas/UILobby/groupHolder/btnStore\n";
    for (int i = 0; i < kPurchases; ++i) {
        const double at = 7.5 + 5.0 * i;
        s += "at " + std::to_string(at) + " click Canvas/UIStoreDialog/groupHolder/btnUnlockBuyCoin\n";
        s += "at " + std::to_string(at + 3.5) + " click Canvas/UIRandomSkinDialog/btnTapToClose\n";
    }
    return s + "at " + std::to_string(7.5 + 5.0 * kPurchases) + " quit\n";
}

int Trials(int fallback) {
    const char* v = std::getenv("TARVEX_KILL_TRIALS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

struct Saved {
    long long coins = 0;
    long long unlocked = 0;  // skins unlocked beyond the default
};

// A settings file holding kCoins, as a returning player has it.
void Seed(const std::string& data) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    SqliteFile f(data + "/settings.db");
    f.Must(
        "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT;"
        "INSERT INTO kv VALUES('TOTAL_COIN_KEY', " +
        std::to_string(kCoins) + ");");
}

}  // namespace

TEST(StorePurchaseKill, KillsAtRandomMomentsOfPurchasesNeverTakeCoinsWithoutTheSkin) {
    using Clock = std::chrono::steady_clock;
    const int trials = Trials(24);
    TempDir dir;
    dir.Write("buy.script", PurchaseScript());
    const std::string data = dir.str() + "/data", err = dir.str() + "/err.txt";
    const std::vector<std::string> args = {
        "--headless", "--seconds", "60", "--seed", "5", "--script", dir.str() + "/buy.script", "--data-dir", data};
    const auto read = [&](Saved& s) {
        SqliteFile f(data + "/settings.db");
        ASSERT_TRUE(f.ok());
        ASSERT_EQ(f.Text("PRAGMA quick_check"), "ok");
        s.coins = f.Setting(KeyGame::TOTAL_COIN_KEY).value_or(0);
        s.unlocked = std::stoll(f.Text(std::string("SELECT count(*) FROM kv WHERE key GLOB '") +
                                       KeyGame::UNLOCKED_SKIN_ID_KEY + "*' AND value=1")
                                    .value_or("0"));
    };

    // One run to its end: how long the purchases take here, and that they are made.
    Seed(data);
    const auto t0 = Clock::now();
    {
        GameProcess run(args, err);
        ASSERT_EQ(run.Wait(), 0) << run.StandardError();
    }
    const auto runTime = Clock::now() - t0;
    Saved whole;
    ASSERT_NO_FATAL_FAILURE(read(whole));
    ASSERT_EQ(whole.unlocked, kPurchases) << "the script buys its skins";
    ASSERT_EQ(whole.coins, kCoins - kPurchases * kPrice);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count());
    int violations = 0, killed = 0, cutMidway = 0;
    for (int t = 1; t <= trials; ++t) {
        SCOPED_TRACE("trial " + std::to_string(t));
        Seed(data);
        GameProcess run(args, err);
        ASSERT_TRUE(run.started());
        if (t % 2) {
            std::this_thread::sleep_for(std::chrono::microseconds(moment(rng)));  // any moment of the run
        } else {
            // A moment just after a purchase's coins reach the file, where a purchase saved in
            // two commits has its second still to come.
            const long long k = std::uniform_int_distribution<long long>(1, kPurchases)(rng);
            SqliteFile watch(data + "/settings.db", SQLITE_OPEN_READONLY);
            const auto giveUp = Clock::now() + 3 * runTime;
            while (Clock::now() < giveUp &&
                   watch.Setting(KeyGame::TOTAL_COIN_KEY).value_or(kCoins) > kCoins - k * kPrice)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        }
        run.Kill();
        const int code = run.Wait();
        killed += code == -SIGKILL;
        ASSERT_TRUE(code == -SIGKILL || code == 0) << "ended with " << code << ": " << run.StandardError();
        Saved now;
        ASSERT_NO_FATAL_FAILURE(read(now));
        if (now.coins + kPrice * now.unlocked != kCoins) {
            ++violations;
            ADD_FAILURE() << "coins " << now.coins << ", skins unlocked " << now.unlocked;
        }
        cutMidway += now.unlocked > 0 && now.unlocked < kPurchases;
    }
    RecordProperty("trials", trials);
    RecordProperty("violations", violations);
    std::printf("kill trials: %d, killed: %d, cut between purchases: %d, violations: %d\n", trials, killed, cutMidway,
                violations);
    EXPECT_EQ(violations, 0);
    EXPECT_GE(killed, trials / 2) << "most runs are cut short";
}
