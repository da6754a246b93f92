// BlockPool: fixed-size blocks recycled through free lists (the standard library's
// synchronized pool resource), for the small objects the game makes and drops while it plays
// (callbacks' captures, routine frames), so that a key pick-up, a game over or an ad showing
// does not go to the heap. Blocks up to 2,048 bytes; the first blocks of each size are
// reserved at start-up, a size that runs out takes another chunk from the heap and keeps it.
// Larger requests go to the heap. Any thread.
//
//   void* p = eng::BlockPool::Allocate(96);   // a 128-byte block
//   eng::BlockPool::Free(p, 96);              // the same size it was asked with
#pragma once

#include <cstddef>

namespace eng {

class BlockPool {
  public:
    static constexpr size_t kLargest = 2048;  // bytes; larger requests go to the heap

    static void* Allocate(size_t bytes);
    static void Free(void* p, size_t bytes) noexcept;

    // Bytes the pool holds from the heap now, reserved ones and larger requests included (for tests).
    static size_t HeapBytes();
};

// An allocator on the pool, for std::allocate_shared.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace eng
