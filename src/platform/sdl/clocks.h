// Clocks the desktop build measures itself with.
#pragma once

namespace eng {

// Nanoseconds of the wall clock (CLOCK_REALTIME), as `date +%s%N` prints it.
long long WallClockNs();
// CPU time of the calling thread, in seconds.
double ThreadCpuSeconds();

}  // namespace eng
