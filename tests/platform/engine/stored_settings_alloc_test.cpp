// The settings stores in play: the first write of a key never written before, and look-ups by
// a plain text, take nothing from the heap (counted as global operator new calls).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/engine/key_value_store.h"
#include "support/engine_fixture.h"

using namespace testing_support;

namespace {

struct StoreCase {
    const char* what;
    bool file;        // a settings file (else memory only)
    int savedBefore;  // settings in the file when it opens
};

class StoreAllocTest : public ::testing::TestWithParam<StoreCase> {
  protected:
    std::unique_ptr<eng::KeyValueStore> Open() const {
        return GetParam().file ? eng::MakeSqliteStore(data.str() + "/settings.db") : eng::MakeMemoryStore();
    }
    TempDir data;
};

// Keys longer than a string's own small buffer, as the game's unlock keys are.
std::string NewKey(int i) { return "UNLOCKED_SKIN_ID_KEY_skin_number_" + std::to_string(i); }

}  // namespace

TEST_P(StoreAllocTest, AFirstWriteOfAKeyAllocatesNothing) {
    const StoreCase& c = GetParam();
    if (c.savedBefore > 0) {
        auto before = Open();
        for (int i = 0; i < c.savedBefore; ++i)
            before->SetInt("SAVED_SETTING_FROM_AN_EARLIER_RUN_" + std::to_string(i), i);
    }
    auto store = Open();
    store->SetInt("CUR_LEVEL_KEY", 4);  // the game writes a few settings as it starts
    constexpr int kNew = 40;            // more than the game has keys
    std::vector<std::string> keys;
    for (int i = 0; i < kNew; ++i) keys.push_back(NewKey(i));
    const std::string text = "a text longer than a string's own small buffer";

    const uint64_t before = bench::ThreadHeapAllocations();
    for (int i = 0; i < kNew; ++i) {
        if (i % 2)
            store->SetString(keys[i], text);
        else
            store->SetInt(keys[i], i);
    }
    store->SetInt("RC_IS_FIRST_OPEN_TIME", 1);  // a literal: no string is built for it
    const bool found = store->HasKey("RC_IS_FIRST_OPEN_TIME") && store->FindInt(keys[0]).has_value() &&
                       store->FindInt("UNLOCKED_SKIN_ID_KEY_never_written").value_or(-1) == -1;
    store->DeleteKey(keys[2]);
    store->SetInt(keys[2], 7);  // written again after a delete
    EXPECT_EQ(bench::ThreadHeapAllocations() - before, 0u) << c.what;
    EXPECT_TRUE(found);

    // What was written reads back, and (for a file) survives a restart.
    if (c.file) store = Open();
    EXPECT_EQ(store->FindInt(keys[0]), 0);
    EXPECT_EQ(store->FindString(keys[1]), text);
    EXPECT_EQ(store->FindInt(keys[2]), 7);
    EXPECT_EQ(store->FindInt(keys[kNew - 2]), kNew - 2);
    EXPECT_EQ(store->FindInt("RC_IS_FIRST_OPEN_TIME"), 1);
    EXPECT_EQ(store->FindInt("CUR_LEVEL_KEY"), 4);
    if (c.savedBefore > 0) {
        EXPECT_EQ(store->FindInt("SAVED_SETTING_FROM_AN_EARLIER_RUN_0"), 0);
    }
}

TEST_P(StoreAllocTest, ASetOverAnotherKindOfValueAllocatesNothing) {
    auto store = Open();
    const std::string key = NewKey(1);
    const std::string text = "a text longer than a string's own small buffer";
    store->SetString(key, text);
    const uint64_t before = bench::ThreadHeapAllocations();
    store->SetInt(key, 3);
    store->SetString(key, text);
    store->SetString(key, "short");
    EXPECT_EQ(bench::ThreadHeapAllocations() - before, 0u);
    EXPECT_EQ(store->FindString(key), "short");
    EXPECT_FALSE(store->FindInt(key).has_value());
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreAllocTest,
                         ::testing::Values(StoreCase{"memory", false, 0}, StoreCase{"file", true, 0},
                                           StoreCase{"file with 100 settings", true, 100}),
                         [](const ::testing::TestParamInfo<StoreCase>& p) {
                             return std::string(p.param.file ? "File" : "Memory") + std::to_string(p.param.savedBefore);
                         });
