// The block pool keeps the promise of allocate(): every block, whatever size was asked, is
// aligned for any type (a 24-byte request used to get an 8-aligned block).
#include "platform/engine/block_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

TEST(BlockPoolAlignment, EveryBlockIsAlignedForAnyTypeWhateverSizeIsAsked) {
    std::vector<std::pair<void*, size_t>> taken;
    for (size_t bytes = 1; bytes <= eng::BlockPool::kLargest + 64; bytes += 8)
        for (int i = 0; i < 3; ++i) taken.emplace_back(eng::BlockPool::Allocate(bytes), bytes);
    for (const auto& [p, bytes] : taken)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << bytes << " bytes";
    for (const auto& [p, bytes] : taken) eng::BlockPool::Free(p, bytes);
}
