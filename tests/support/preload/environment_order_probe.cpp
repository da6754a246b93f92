// A library the window tests preload into the game binary (LD_PRELOAD): it passes every
// pthread_create, setenv, putenv and unsetenv on to the C library and, for a change of the
// environment made once a second thread exists, writes one line to standard error:
//   environment-order-probe: setenv NAME after a thread started
// glibc's setenv may free the array a concurrent getenv is reading, so a process must be
// done with its environment before its first thread starts.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<bool> threadStarted{false};

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void Say(const char* what, const char* name) {
    if (!threadStarted.load()) return;
    // write(2) only: no allocation, no stdio, nothing that reads the environment.
    const char* parts[] = {"environment-order-probe: ", what, " ", name ? name : "?", " after a thread started\n"};
    for (const char* p : parts) {
        size_t n = std::strlen(p);
        while (n > 0) {
            const ssize_t w = ::write(2, p, n);
            if (w <= 0) return;
            p += w;
            n -= static_cast<size_t>(w);
        }
    }
}

// One line when loaded, so that a test knows the probe was watching.
__attribute__((constructor)) void Loaded() {
    const char line[] = "environment-order-probe: watching\n";
    if (::write(2, line, sizeof line - 1) < 0) return;
}

}  // namespace

extern "C" {

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
    using Fn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Fn next = Next<Fn>("pthread_create");
    threadStarted.store(true);
    return next(thread, attr, start, arg);
}

int setenv(const char* name, const char* value, int overwrite) {
    using Fn = int (*)(const char*, const char*, int);
    static const Fn next = Next<Fn>("setenv");
    Say("setenv", name);
    return next(name, value, overwrite);
}

int unsetenv(const char* name) {
    using Fn = int (*)(const char*);
    static const Fn next = Next<Fn>("unsetenv");
    Say("unsetenv", name);
    return next(name);
}

int putenv(char* entry) {
    using Fn = int (*)(char*);
    static const Fn next = Next<Fn>("putenv");
    Say("putenv", entry);
    return next(entry);
}

}  // extern "C"
