// ENG_CHECK: the one always-on check for programming errors (a call made in the wrong state,
// a tree made cyclic, a routine started on a dead object). It stays in every build type and
// stops the process with a message that tells the caller what it did wrong. Content and
// input errors are not programming errors: they are reported with their file and field.
#pragma once

namespace eng {

// Prints "CHECK failed: <what> (<condition>) at <file>:<line>" to standard error and aborts.
[[noreturn]] void CheckFailed(const char* condition, const char* what, const char* file, int line);

}  // namespace eng

// ENG_CHECK(engine, "no engine is running: create an Engine before using the scene");
#define ENG_CHECK(condition, what)                                    \
    do {                                                              \
        if (!(condition)) [[unlikely]]                                \
            ::eng::CheckFailed(#condition, what, __FILE__, __LINE__); \
    } while (false)
