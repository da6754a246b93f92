// Heap allocation counter for the benchmark binary: the global operator new is replaced
// once (alloc_counter.cpp) and every benchmark reads the running count from here.
#pragma once

#include <cstdint>

namespace bench {

// Calls of the global operator new (all forms) since the program started.
uint64_t HeapAllocations();
// Calls of the global operator new made by the calling thread since it started.
uint64_t ThreadHeapAllocations();

// Writes a line "mark TEXT" into the TARVEX_ALLOC_TRACE file (when there is one): the stacks
// after it belong to TEXT, for bench/alloc_stacks.py --marks.
void TraceMark(const char* text);

// While one is alive and TARVEX_ALLOC_TRACE names a file, every operator new call writes its
// call stack there (see alloc_counter.cpp).
class AllocationTrace {
  public:
    AllocationTrace();
    ~AllocationTrace();
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;
};

}  // namespace bench
