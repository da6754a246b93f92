/*
 * Reads POSIX clocks, joining seconds and nanoseconds into one number, and passes allocation
 * queries to an optional counter function.
 */
#include "platform/sdl/clocks.h"

#include <ctime>

namespace eng {

long long WallClockNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

namespace {
// A plain pointer without a lock, so install the counter before other threads ask for counts.
AllocationCounter g_counter = nullptr;
}

void SetAllocationCounter(AllocationCounter counter) { g_counter = counter; }

unsigned long long ThreadAllocations() { return g_counter ? g_counter() : 0ull; }

}  // namespace eng
