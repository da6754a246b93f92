// Test support: whether a piece of code ends at all, run in a child process that an alarm
// ends after `seconds`. For code that, when broken, would wait forever (a named pipe opened
// for reading), so that the test fails instead of hanging.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

inline bool EndsWithin(unsigned seconds, const std::function<void()>& code) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::alarm(seconds);
        code();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testing_support
