// The remote configuration cache is a cache: its writes are not waited on at the disk, unlike
// the settings and the services' records, and what it stored reads back.
#include "platform/local/config_cache.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/fault_vfs.h"

namespace {

TEST(ConfigCacheTest, AWriteIsNotSyncedAndReadsBackAfterARestart) {
    testing_support::FaultVfs vfs;  // declared first: outlives every connection
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/remote_config.db";
    {
        eng::local::ConfigCache cache(path);
        cache.Store("main", "{\"a\": 1}", 100);  // opens the file
        const int before = vfs.syncs;
        cache.Store("main", "{\"a\": 2}", 200);
        cache.RecordAttempt(200, 0);
        EXPECT_EQ(vfs.syncs - before, 0) << "syncs for two writes";
        EXPECT_EQ(cache.problem(), "");
    }
    eng::local::ConfigCache reread(path);
    const auto entry = reread.Find("main");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->document, "{\"a\": 2}");
    EXPECT_EQ(entry->fetchedAt, 200);
    EXPECT_EQ(reread.AttemptsSince(0), std::vector<int64_t>{200});
    EXPECT_FALSE(reread.Find("other").has_value());
}

TEST(ConfigCacheTest, AFileThatIsNoDatabaseLeavesTheCacheOutAndSaysSo) {
    testing_support::TempDir dir;
    dir.Write("remote_config.db", "these bytes are no SQLite database header, and there are enough of them");
    eng::local::ConfigCache cache(dir.str() + "/remote_config.db");
    EXPECT_FALSE(cache.Find("main").has_value());
    EXPECT_EQ(cache.problem(), "remote configuration cache: file is not a database");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "remote_config.db")) << "the cache sets nothing aside";
}

}  // namespace
