// Memory for a settings store's entries: a pool that keeps every block it is given back, with
// room made ahead (when the store opens) for kEntriesAhead more settings: their map nodes,
// and a key and a text each of up to kRoomChars characters. The first write of a key in play
// then takes nothing from the heap. A store that outgrows the room takes more from the heap
// and keeps it. One thread (the store's).
//
//   SettingsPool pool;
//   std::pmr::map<std::pmr::string, int, std::less<>> m{pool.resource()};
//   pool.ReserveEntries<decltype(m)>();
#pragma once

#include <cstddef>
#include <memory_resource>

namespace eng {

class SettingsPool {
  public:
    static constexpr size_t kEntriesAhead = 64;  // settings made room for beyond those held
    static constexpr size_t kRoomChars = 64;     // longest key or text made room for (characters)

    SettingsPool() = default;
    SettingsPool(const SettingsPool&) = delete;
    SettingsPool& operator=(const SettingsPool&) = delete;

    std::pmr::memory_resource* resource() { return &pool_; }

    // Makes sure the next `count` requests of `bytes` each are met from blocks the pool holds.
    void Reserve(size_t bytes, size_t count);

    // Room for kEntriesAhead more entries of a std::pmr::map of type Map (its nodes on this
    // pool), each with a key and a text of up to kRoomChars characters.
    template <class Map>
    void ReserveEntries() {
        Probe probe;
        {
            Map m{&probe};
            m.try_emplace(typename Map::key_type{});  // a key this short is kept in the node
        }
        Reserve(probe.largest(), kEntriesAhead);
        ReserveTexts(2 * kEntriesAhead);
    }

  private:
    // Records the largest request made of it (the size of one map node).
    class Probe final : public std::pmr::memory_resource {
      public:
        size_t largest() const { return largest_; }

      private:
        void* do_allocate(size_t bytes, size_t alignment) override;
        void do_deallocate(void* p, size_t bytes, size_t alignment) override;
        bool do_is_equal(const std::pmr::memory_resource& o) const noexcept override { return this == &o; }

        size_t largest_ = 0;  // bytes
    };

    // Room for `count` strings of every length up to kRoomChars.
    void ReserveTexts(size_t count);

    std::pmr::unsynchronized_pool_resource pool_;
};

}  // namespace eng
