// The benchmark binaries' one replacement of the global operator new: counts every call, in
// all and per thread (tarvex_bench, and tarvex_measure for bench/desktop/measure.sh).
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_news{0};
thread_local uint64_t t_news = 0;
}  // namespace

uint64_t bench::HeapAllocations() { return g_news.load(std::memory_order_relaxed); }
uint64_t bench::ThreadHeapAllocations() { return t_news; }

// The replacements pair malloc with free on purpose; GCC cannot see that new and delete match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    ++t_news;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
