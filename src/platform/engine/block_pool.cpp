#include "platform/engine/block_pool.h"

#include <array>
#include <mutex>
#include <new>

namespace eng {

namespace {

struct FreeBlock {
    FreeBlock* next = nullptr;
};

struct SizeClass {
    size_t bytes = 0;    // block size
    size_t reserve = 0;  // blocks reserved at the first use, and taken per slab after
    FreeBlock* free = nullptr;
};

class Pools {
  public:
    Pools() {
        for (SizeClass& c : classes_) Grow(c);
    }
    // The slabs are kept for the life of the process: blocks may still be out at exit.
    ~Pools() = default;

    void* Allocate(size_t bytes) {
        SizeClass* c = For(bytes);
        if (!c) return ::operator new(bytes);
        std::lock_guard lock(mutex_);
        if (!c->free) Grow(*c);
        FreeBlock* b = c->free;
        c->free = b->next;
        return b;
    }

    void Free(void* p, size_t bytes) noexcept {
        if (!p) return;
        SizeClass* c = For(bytes);
        if (!c) {
            ::operator delete(p);
            return;
        }
        std::lock_guard lock(mutex_);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = c->free;
        c->free = b;
    }

    size_t slabBlocks() {
        std::lock_guard lock(mutex_);
        return slabBlocks_;
    }

  private:
    SizeClass* For(size_t bytes) {
        for (SizeClass& c : classes_)
            if (bytes <= c.bytes) return &c;
        return nullptr;
    }

    void Grow(SizeClass& c) {
        // One slab of blocks, threaded onto the free list; never handed back.
        auto* slab = static_cast<unsigned char*>(::operator new (c.bytes* c.reserve, std::align_val_t{16}));
        for (size_t i = c.reserve; i-- > 0;) {
            auto* b = new (slab + i * c.bytes) FreeBlock{c.free};
            c.free = b;
        }
        slabBlocks_ += c.reserve;
    }

    std::mutex mutex_;
    std::array<SizeClass, 6> classes_{{{64, 256}, {128, 256}, {256, 128}, {512, 64}, {1024, 32}, {2048, 16}}};
    size_t slabBlocks_ = 0;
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
size_t BlockPool::SlabBlocks() { return ThePools().slabBlocks(); }

}  // namespace eng
