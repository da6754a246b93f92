#include "platform/engine/settings_pool.h"

#include <vector>

namespace eng {

void SettingsPool::Reserve(size_t bytes, size_t count) {
    // Taking the blocks and giving them back leaves them on the pool's free list.
    std::vector<void*> taken;
    taken.reserve(count);
    for (size_t i = 0; i < count; ++i) taken.push_back(pool_.allocate(bytes, alignof(void*)));
    for (void* p : taken) pool_.deallocate(p, bytes, alignof(void*));
}

void SettingsPool::ReserveTexts(size_t count) {
    // A string's storage is its length and a terminator; the pool rounds each request up to
    // one of its block sizes, so every eighth size (and the longest) covers all of them.
    constexpr size_t kLongest = kRoomChars + 1;  // bytes
    for (size_t bytes = 8; bytes < kLongest; bytes += 8) Reserve(bytes, count);
    Reserve(kLongest, count);
}

void* SettingsPool::Probe::do_allocate(size_t bytes, size_t alignment) {
    if (bytes > largest_) largest_ = bytes;
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
}

void SettingsPool::Probe::do_deallocate(void* p, size_t bytes, size_t alignment) {
    std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
}

}  // namespace eng
