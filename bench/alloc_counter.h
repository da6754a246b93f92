// Heap allocation counter for the benchmark binary: the global operator new is replaced
// once (alloc_counter.cpp) and every benchmark reads the running count from here.
#pragma once

#include <cstdint>

namespace bench {

// Calls of the global operator new (all forms) since the program started.
uint64_t HeapAllocations();

}  // namespace bench
