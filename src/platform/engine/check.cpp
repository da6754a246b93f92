/*
 * Ends the process for a failed ENG_CHECK, flushing the message first because abort need not flush
 * streams.
 */
#include "platform/engine/check.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

void CheckFailed(const char* condition, const char* what, const char* file, int line) {
    std::fprintf(stderr, "CHECK failed: %s (%s) at %s:%d\n", what, condition, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace eng
