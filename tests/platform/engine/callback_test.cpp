// eng::Callback: a copyable callable with room in place for a capture of a few pointers and
// a pooled block for larger ones; and the block pool behind it and behind routine frames.
#include "platform/engine/callback.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/block_pool.h"

namespace {

// Counts its live copies, so a test sees every copy destroyed exactly once.
struct Tally {
    explicit Tally(int* live) : live_(live) { ++*live_; }
    Tally(const Tally& o) : live_(o.live_) { ++*live_; }
    ~Tally() { --*live_; }
    int* live_;
};

// A capture well over the room in place: it goes to a pooled block.
struct Big {
    std::array<int, 40> values{};
    std::shared_ptr<int> shared;
};

}  // namespace

TEST(Callback, EmptyUntilGivenSomethingToCallAndThrowsLikeStdFunctionWhenCalledEmpty) {
    eng::Callback<void()> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    EXPECT_THROW(none(), std::bad_function_call);
    eng::Callback<void()> fromEmptyFunction = std::function<void()>();
    EXPECT_FALSE(fromEmptyFunction) << "an empty std::function makes an empty callback";
    void (*nullPointer)() = nullptr;
    EXPECT_FALSE(eng::Callback<void()>(nullPointer));
    int calls = 0;
    eng::Callback<void()> some = [&calls] { ++calls; };
    EXPECT_TRUE(some);
    EXPECT_TRUE(some != nullptr);
    some();
    EXPECT_EQ(calls, 1);
    some = nullptr;
    EXPECT_FALSE(some);
}

TEST(Callback, PassesArgumentsAndReturnsResultsOrDropsThem) {
    eng::Callback<int(int, const std::string&)> add = [](int a, const std::string& s) {
        return a + static_cast<int>(s.size());
    };
    EXPECT_EQ(add(2, "abc"), 5);
    int seen = 0;
    eng::Callback<void(int)> dropped = [&seen](int v) {
        seen = v;
        return v * 2;
    };
    dropped(7);
    EXPECT_EQ(seen, 7);
    std::unique_ptr<int> moved;
    eng::Callback<void(std::unique_ptr<int>)> sink = [&moved](std::unique_ptr<int> p) { moved = std::move(p); };
    sink(std::make_unique<int>(3));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(*moved, 3);
}

// Small captures (in place) and large ones (pooled): copies are independent, moves leave the
// source empty, and every captured value is destroyed once.
template <class Capture>
void CheckCopiesAndMoves(Capture capture, int* live) {
    const int start = *live;
    {
        eng::Callback<int()> a = [capture, n = 0]() mutable { return ++n; };
        EXPECT_EQ(*live, start + 1);
        EXPECT_EQ(a(), 1);
        eng::Callback<int()> b = a;  // a copy carries the state as it was
        EXPECT_EQ(*live, start + 2);
        EXPECT_EQ(a(), 2);
        EXPECT_EQ(b(), 2);
        EXPECT_EQ(b(), 3);
        eng::Callback<int()> c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(*live, start + 2);
        EXPECT_EQ(c(), 3);
        b = c;
        EXPECT_EQ(*live, start + 2);
        EXPECT_EQ(b(), 4);
        c = std::move(b);
        EXPECT_EQ(*live, start + 1);
        EXPECT_EQ(c(), 5);
        eng::Callback<int()>& same = c;
        c = same;  // assigning to itself keeps it
        EXPECT_EQ(c(), 6);
    }
    EXPECT_EQ(*live, start);
}

TEST(Callback, SmallCapturesCopyMoveAndDestroyOnce) {
    int live = 0;
    Tally t(&live);
    CheckCopiesAndMoves(t, &live);
}

TEST(Callback, LargeCapturesCopyMoveAndDestroyOnce) {
    int live = 0;
    struct BigTally {
        Tally tally;
        Big big;
    };
    CheckCopiesAndMoves(BigTally{Tally(&live), Big{}}, &live);
}

TEST(Callback, ACallbackCapturedInAnotherKeepsItsStateAndSharedOwnership) {
    auto shared = std::make_shared<int>(41);
    eng::Callback<int()> inner = [shared] { return ++*shared; };
    eng::Callback<int()> outer = [inner, big = Big{}] { return inner() + big.values[0]; };
    EXPECT_EQ(shared.use_count(), 3) << "the test, inner and the copy inside outer";
    EXPECT_EQ(outer(), 42);
    inner = nullptr;
    EXPECT_EQ(outer(), 43) << "outer keeps its own copy";
    outer = nullptr;
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(BlockPool, ABlockGivenBackIsHandedOutAgainAndTheReserveDoesNotGrowWhileReused) {
    for (size_t bytes : {size_t{8}, size_t{64}, size_t{100}, size_t{500}, size_t{2048}}) {
        void* a = eng::BlockPool::Allocate(bytes);
        eng::BlockPool::Free(a, bytes);
        void* b = eng::BlockPool::Allocate(bytes);
        EXPECT_EQ(a, b) << bytes << " bytes: the freed block comes back first";
        eng::BlockPool::Free(b, bytes);
    }
    const size_t reserved = eng::BlockPool::HeapBytes();
    for (int round = 0; round < 1000; ++round) {
        void* p = eng::BlockPool::Allocate(120);
        std::memset(p, 0xAB, 120);
        eng::BlockPool::Free(p, 120);
    }
    EXPECT_EQ(eng::BlockPool::HeapBytes(), reserved);
}

TEST(BlockPool, RunsOutOfNoSizeAndKeepsBlocksApart) {
    // More blocks of one size than any reserve holds: the pool takes more and every block is
    // its own.
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 600; ++i) {
        auto* p = static_cast<unsigned char*>(eng::BlockPool::Allocate(64));
        std::memset(p, i & 0xFF, 64);
        blocks.push_back(p);
    }
    for (int i = 0; i < 600; ++i) EXPECT_EQ(blocks[i][63], i & 0xFF) << "block " << i << " was written over";
    for (unsigned char* p : blocks) eng::BlockPool::Free(p, 64);
    void* large = eng::BlockPool::Allocate(eng::BlockPool::kLargest + 1);  // from the heap
    std::memset(large, 1, eng::BlockPool::kLargest + 1);
    eng::BlockPool::Free(large, eng::BlockPool::kLargest + 1);
}
