#include "platform/engine/block_pool.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace eng {

namespace {

// The heap under the pool, counting what it hands out.
class CountedHeap final : public std::pmr::memory_resource {
  public:
    size_t bytes() const { return bytes_.load(std::memory_order_relaxed); }

  private:
    void* do_allocate(size_t bytes, size_t alignment) override {
        void* p = std::pmr::new_delete_resource()->allocate(bytes, alignment);
        bytes_.fetch_add(bytes, std::memory_order_relaxed);
        return p;
    }
    void do_deallocate(void* p, size_t bytes, size_t alignment) override {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
        bytes_.fetch_sub(bytes, std::memory_order_relaxed);
    }
    bool do_is_equal(const std::pmr::memory_resource& o) const noexcept override { return this == &o; }

    std::atomic<size_t> bytes_{0};
};

// The standard library's thread-safe pool of fixed-size blocks; each block size is filled
// once when the pool is made, so the first frames that need a block find one.
class Pools {
  public:
    Pools() : pool_(Options(), &heap_) {
        constexpr std::array<std::pair<size_t, size_t>, 6> kReserve{
            {{64, 256}, {128, 256}, {256, 128}, {512, 64}, {1024, 32}, {2048, 16}}};  // block bytes, blocks
        std::vector<void*> taken;
        for (const auto& [bytes, count] : kReserve) {
            taken.clear();
            for (size_t i = 0; i < count; ++i) taken.push_back(pool_.allocate(bytes));
            for (void* p : taken) pool_.deallocate(p, bytes);
        }
    }

    void* Allocate(size_t bytes) { return pool_.allocate(Whole(bytes)); }
    void Free(void* p, size_t bytes) noexcept {
        if (p) pool_.deallocate(p, Whole(bytes));
    }
    size_t heapBytes() const { return heap_.bytes(); }

  private:
    // The pool picks a block size for max(bytes, alignment), so a 24-byte request gets a 24-byte
    // block that is only 8-aligned, though allocate() promises the default alignment. Asking in
    // whole multiples of that alignment keeps every block aligned as promised.
    static size_t Whole(size_t bytes) {
        constexpr size_t kAlign = alignof(std::max_align_t);
        return (bytes + kAlign - 1) / kAlign * kAlign;
    }

    static std::pmr::pool_options Options() {
        std::pmr::pool_options o;
        o.largest_required_pool_block = BlockPool::kLargest;
        o.max_blocks_per_chunk = 256;
        return o;
    }

    CountedHeap heap_;
    std::pmr::synchronized_pool_resource pool_;
};

Pools& ThePools() {
    static Pools* pools = new Pools();  // outlives every static that may still free a block
    return *pools;
}

// Reserves the blocks at start-up rather than in the first frame that needs one.
[[maybe_unused]] const bool kReservedAtStart = (ThePools(), true);

}  // namespace

void* BlockPool::Allocate(size_t bytes) { return ThePools().Allocate(bytes); }
void BlockPool::Free(void* p, size_t bytes) noexcept { ThePools().Free(p, bytes); }
size_t BlockPool::HeapBytes() { return ThePools().heapBytes(); }

}  // namespace eng
