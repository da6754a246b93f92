// A damaged SQLite file is set aside with its journal files, under a name no earlier copy has.
#include "platform/engine/sqlite/damaged_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/engine_fixture.h"
#include "support/sqlite_file.h"

namespace {

// Whole seconds since the Unix epoch, the same number that ends the name of a copy set aside.
long long Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(DamagedFileTest, TheFileAndItsJournalFilesMoveTogetherAndNoEarlierCopyIsReplaced) {
    testing_support::TempDir data;
    const std::string path = data.str() + "/scores.db";
    const long long now = Now();
    // Takes the names for five seconds in a row, so the plain name is in use even if the clock
    // ticks before the call. With now at 1000, these are 999 to 1003.
    for (long long t = now - 1; t <= now + 3; ++t)
        data.Write("scores.db.corrupt-" + std::to_string(t), "earlier " + std::to_string(t));
    data.Write("scores.db", "damaged");
    data.Write("scores.db-wal", "its wal");
    data.Write("scores.db-shm", "its shm");

    std::string aside, error;
    ASSERT_TRUE(eng::SetAsideDamagedFile(path, aside, error)) << error;
    EXPECT_TRUE(error.empty());
    const std::string name = std::filesystem::path(aside).filename().string();
    EXPECT_EQ(name.rfind("scores.db.corrupt-", 0), 0u) << name;
    // A plain name has one dash, before the time. The first and last dash differ only if a further
    // -N was added.
    EXPECT_NE(name.rfind('-'), name.find('-')) << "a -N suffix past a taken name: " << name;
    EXPECT_EQ(testing_support::ReadBytes(aside), "damaged");
    // The journal files take the copy's full new name plus their usual ending, so SQLite can still
    // match them to it.
    EXPECT_EQ(testing_support::ReadBytes(aside + "-wal"), "its wal");
    EXPECT_EQ(testing_support::ReadBytes(aside + "-shm"), "its shm");
    for (const char* left : {"scores.db", "scores.db-wal", "scores.db-shm"})
        EXPECT_FALSE(std::filesystem::exists(data.path() / left)) << left;
    for (long long t = now - 1; t <= now + 3; ++t)
        EXPECT_EQ(testing_support::ReadBytes(data.path() / ("scores.db.corrupt-" + std::to_string(t))),
                  "earlier " + std::to_string(t));
}

TEST(DamagedFileTest, AFileThatIsNotThereIsNotSetAside) {
    testing_support::TempDir data;
    std::string aside, error;
    // A missing file is reported as a failure with a reason, not as nothing to do.
    EXPECT_FALSE(eng::SetAsideDamagedFile(data.str() + "/absent.db", aside, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
