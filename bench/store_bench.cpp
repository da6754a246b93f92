// What one stored setting costs to write: the settings store's SetInt (a set outside a batch
// is its own committed transaction), a game action's sets one by one or in one batch (a
// purchase: price, unlock, worn skin; a win: the level counter, then on the end screen the
// reward and the rating check's count), and a bare WAL commit at each `PRAGMA synchronous`
// level for comparison. The files live in a folder on the same disk as
// the temporary folder ($TMPDIR or /tmp); on a RAM disk the syncs cost nothing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/key_value_store.h"
#include "scratch_dir.h"

namespace {

using Scratch = bench_support::ScratchDir;

void BM_StoreSetInt(benchmark::State& state) {
    Scratch dir;
    auto store = eng::MakeSqliteStore(dir.File("settings.db"));
    int v = 0;
    for (auto _ : state) store->SetInt("TOTAL_COIN_KEY", ++v);
}
// Wall time: a sync waits for the disk, not on the processor.
BENCHMARK(BM_StoreSetInt)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A skin purchase: argument 0 = three sets, each its own commit (as before batches); 1 = the
// three in one batch, one commit.
void BM_StorePurchase(benchmark::State& state) {
    Scratch dir;
    auto store = eng::MakeSqliteStore(dir.File("settings.db"));
    const bool batched = state.range(0) != 0;
    int v = 0;
    for (auto _ : state) {
        ++v;
        if (batched) store->BeginBatch();
        store->SetInt("TOTAL_COIN_KEY", v);
        store->SetInt("UNLOCKED_SKIN_ID_KEY05", v & 1);
        store->SetString("USE_SKIN_ID_KEY", (v & 1) ? "05" : "00");
        if (batched) store->EndBatch();
    }
    state.SetLabel(batched ? "one batch" : "a commit a set");
}
BENCHMARK(BM_StorePurchase)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A win: the level counter as the run ends, then the end screen's reward and the rating
// check's count. Argument 0 = three commits; 1 = the counter in the win's batch and the end
// screen's two sets in one more (two commits).
void BM_StoreWin(benchmark::State& state) {
    Scratch dir;
    auto store = eng::MakeSqliteStore(dir.File("settings.db"));
    const bool batched = state.range(0) != 0;
    int v = 0;
    for (auto _ : state) {
        ++v;
        if (batched) store->BeginBatch();
        store->SetCounter("CUR_LEVEL_KEY", v);
        if (batched) store->EndBatch();
        if (batched) store->BeginBatch();
        store->SetInt("TOTAL_COIN_KEY", 100 * v);
        store->SetCounter("COUNT_GAME_PLAY", v);
        if (batched) store->EndBatch();
    }
    state.SetLabel(batched ? "two batches" : "a commit a set");
}
BENCHMARK(BM_StoreWin)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One upsert a transaction on a WAL database; the argument is the synchronous level
// (1 NORMAL: the WAL is synced only at checkpoints, 2 FULL: at every commit).
void BM_WalCommit(benchmark::State& state) {
    Scratch dir;
    sqlite3* db = nullptr;
    sqlite3_open(dir.File("wal.db").c_str(), &db);
    const std::string init = "PRAGMA journal_mode=WAL; PRAGMA synchronous=" + std::to_string(state.range(0)) +
                             "; CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT;";
    sqlite3_exec(db, init.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* set = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES('k', ?1)", -1, &set, nullptr);
    int v = 0;
    for (auto _ : state) {
        sqlite3_bind_int(set, 1, ++v);
        if (sqlite3_step(set) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(set);
    }
    sqlite3_finalize(set);
    sqlite3_close(db);
    state.SetLabel(state.range(0) == 2 ? "FULL" : "NORMAL");
}
BENCHMARK(BM_WalCommit)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
