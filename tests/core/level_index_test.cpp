// The stored level counter selects a record: once through all 110, then cycling 10..109.
#include <gtest/gtest.h>

#include "core/level_data.h"

using tarvex::LevelRecordIndex;

namespace {

// A stored counter, which starts at 0, and the zero-based record it must select.
struct IndexCase {
    int stored;
    int record;
};

class LevelRecordIndexTable : public ::testing::TestWithParam<IndexCase> {};

}  // namespace

TEST_P(LevelRecordIndexTable, MapsStoredLevelToRecord) {
    EXPECT_EQ(LevelRecordIndex(GetParam().stored), GetParam().record) << "stored " << GetParam().stored;
}

// From 110 on the rows follow 10 + (stored - 110) % 100: 1005 gives 10 + 895 % 100 = 105, and 210
// gives 10 + 0. A negative counter falls back to record 0.
INSTANTIATE_TEST_SUITE_P(Table, LevelRecordIndexTable,
                         ::testing::Values(IndexCase{0, 0}, IndexCase{9, 9}, IndexCase{10, 10}, IndexCase{109, 109},
                                           IndexCase{110, 10}, IndexCase{119, 19}, IndexCase{199, 99},
                                           IndexCase{200, 100}, IndexCase{209, 109}, IndexCase{210, 10},
                                           IndexCase{1005, 105}, IndexCase{1010, 10}, IndexCase{-3, 0}));

TEST(LevelRecordIndex, NeverLeavesTheRecordsAndSkipsTheFirstTenAfterTheFirstPass) {
    for (int stored = 0; stored < 5000; ++stored) {
        int r = LevelRecordIndex(stored);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 110);
        // At 110 the comparison reaches back to 10, still in the first pass, so the first cycle is
        // tied to the plain mapping and each later one to the cycle before.
        if (stored >= 110) {
            ASSERT_GE(r, 10) << stored;
            ASSERT_EQ(r, LevelRecordIndex(stored - 100)) << "cycles of 100 from level 110 on";
        }
    }
}

// With 120 records the cycle is 120 - 10 = 110 long: 229 gives 10 + 109 = 119, and 230 starts
// again at 10.
TEST(LevelRecordIndex, MoreRecordsExtendTheFirstPassAndTheCycle) {
    EXPECT_EQ(LevelRecordIndex(115, 120), 115);
    EXPECT_EQ(LevelRecordIndex(120, 120), 10);
    EXPECT_EQ(LevelRecordIndex(229, 120), 119);
    EXPECT_EQ(LevelRecordIndex(230, 120), 10);
}
