// The benchmark binaries' one replacement of the global operator new: counts every call, in
// all and per thread (tarvex_bench, and tarvex_measure for bench/desktop/measure.sh).
//
// To find where allocations come from, set TARVEX_ALLOC_TRACE=FILE: every operator new call
// from TARVEX_ALLOC_TRACE_AFTER seconds after start (default 0) on, or while a benchmark holds
// an AllocationTrace, writes its thread and call stack to FILE, after a copy of the process's
// memory map; bench/alloc_stacks.py groups and names the stacks.
#include "alloc_counter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

namespace {
std::atomic<uint64_t> g_news{0};
thread_local uint64_t t_news = 0;

// The stack recorder: off unless TARVEX_ALLOC_TRACE names a file.
int g_traceFd = -1;
double g_traceAfter = 0.0;              // seconds of CLOCK_MONOTONIC
std::atomic<int> g_traceHolders{0};     // AllocationTrace scopes open
std::atomic<bool> g_traceTimed{false};  // TARVEX_ALLOC_TRACE_AFTER was given
thread_local bool t_inTrace = false;

double MonotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void WriteAll(const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = write(g_traceFd, p, n);
        if (w <= 0) return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// Opens the trace file; runs on the first operator new, before main.
struct TraceSetup {
    TraceSetup() {
        const char* path = std::getenv("TARVEX_ALLOC_TRACE");
        if (!path || !*path) return;
        void* warm[2];
        backtrace(warm, 2);  // the unwinder loads on its first call: not inside operator new
        g_traceFd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (g_traceFd < 0) return;
        if (const char* after = std::getenv("TARVEX_ALLOC_TRACE_AFTER")) {
            g_traceAfter = MonotonicSeconds() + std::atof(after);
            g_traceTimed = true;
        }
    }
};

// A copy of /proc/self/maps, so that the addresses can be named after the run: written before
// the first stack (by then the libraries the run loads are mapped).
void WriteMaps() {
    static std::atomic<bool> written{false};
    if (written.exchange(true)) return;
    WriteAll("maps\n", 5);
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    char buf[4096];
    for (ssize_t n; maps >= 0 && (n = read(maps, buf, sizeof buf)) > 0;) WriteAll(buf, static_cast<size_t>(n));
    if (maps >= 0) close(maps);
    WriteAll("stacks\n", 7);
}

bool Tracing() {
    if (g_traceFd < 0 || t_inTrace) return false;
    if (g_traceHolders.load(std::memory_order_relaxed) > 0) return true;
    return g_traceTimed.load(std::memory_order_relaxed) && MonotonicSeconds() >= g_traceAfter;
}

// One line: "thread size address address ...", in hex.
void RecordStack(std::size_t n) {
    t_inTrace = true;
    WriteMaps();
    void* frames[32];
    const int depth = backtrace(frames, 32);
    char line[32 * 20 + 64];
    int len = std::snprintf(line, sizeof line, "%ld %zu", static_cast<long>(gettid()), n);
    for (int i = 1; i < depth && len < static_cast<int>(sizeof line) - 20; ++i)
        len += std::snprintf(line + len, sizeof line - static_cast<size_t>(len), " %p", frames[i]);
    line[len++] = '\n';
    WriteAll(line, static_cast<size_t>(len));
    t_inTrace = false;
}
}  // namespace

uint64_t bench::HeapAllocations() { return g_news.load(std::memory_order_relaxed); }
uint64_t bench::ThreadHeapAllocations() { return t_news; }

void bench::TraceMark(const char* text) {
    if (g_traceFd < 0) return;
    t_inTrace = true;
    WriteMaps();
    char line[256];
    const int len = std::snprintf(line, sizeof line, "mark %s\n", text);
    WriteAll(line, static_cast<size_t>(std::min(len, static_cast<int>(sizeof line) - 1)));
    t_inTrace = false;
}

bench::AllocationTrace::AllocationTrace() { g_traceHolders.fetch_add(1); }
bench::AllocationTrace::~AllocationTrace() { g_traceHolders.fetch_sub(1); }

// The replacements pair malloc with free on purpose; GCC cannot see that new and delete match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    static TraceSetup setup;
    g_news.fetch_add(1, std::memory_order_relaxed);
    ++t_news;
    if (Tracing()) RecordStack(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The no-throw forms too (std::stable_sort's buffer, for one): a sanitizer's own would pair
// its operator new with the free above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
