// What one stored setting costs to write: the settings store's SetInt (each set is its own
// committed transaction, as a win's level and coins are), and a bare WAL commit at each
// `PRAGMA synchronous` level for comparison. The files live in a folder on the same disk as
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
