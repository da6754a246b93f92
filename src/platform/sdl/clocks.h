// Clocks the desktop build measures itself with.
#pragma once

namespace eng {

// Nanoseconds of the wall clock (CLOCK_REALTIME), as `date +%s%N` prints it.
long long WallClockNs();
// CPU time of the calling thread, in seconds.
double ThreadCpuSeconds();
// CPU time of the whole process (every thread, the GL driver's included), in seconds.
double ProcessCpuSeconds();

// Heap allocations made so far by the calling thread, as counted by the counter a measuring
// build installs (tarvex_measure links bench/alloc_counter.cpp); 0 when none is installed.
using AllocationCounter = unsigned long long (*)();
void SetAllocationCounter(AllocationCounter counter);
unsigned long long ThreadAllocations();

}  // namespace eng
