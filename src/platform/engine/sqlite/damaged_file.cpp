/*
 * Moves a database file to an unused name built from the time, then its -wal and -shm to matching
 * names. MoveWithoutReplacing tells a taken name from a real failure by leaving the error empty,
 * and SetAsideDamagedFile then tries the next number or gives up.
 */
#include "platform/engine/sqlite/damaged_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {

long long UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// False with an empty error when `to` exists already.
bool MoveWithoutReplacing(const std::string& from, const std::string& to, std::string& error) {
    error.clear();
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    // These two codes mean that the kernel or file system lacks the call or its flag; any other
    // error is final.
    if (errno != EINVAL && errno != ENOSYS) {
        error = std::strerror(errno);
        return false;
    }
    // A file system without RENAME_NOREPLACE: a hard link fails when the name is taken.
    if (::link(from.c_str(), to.c_str()) == 0) {
        // Both names refer to the file until this unlink. If it fails, the new name is removed
        // again.
        if (::unlink(from.c_str()) == 0) return true;
        error = std::strerror(errno);  // still in place: not set aside
        ::unlink(to.c_str());
        return false;
    }
    if (errno == EEXIST) return false;
    error = std::strerror(errno);
    return false;
}

}  // namespace

bool SetAsideDamagedFile(const std::string& path, std::string& aside, std::string& error) {
    namespace fs = std::filesystem;
    const std::string base = path + ".corrupt-" + std::to_string(UnixSeconds());
    std::error_code ec;
    for (int n = 0; n < 10000; ++n) {
        aside = n ? base + "-" + std::to_string(n) : base;
        // SQLite pairs a database with its -wal by name, so a name with leftovers beside it is
        // skipped.
        if (fs::exists(aside + "-wal", ec) || fs::exists(aside + "-shm", ec)) continue;
        if (!MoveWithoutReplacing(path, aside, error)) {
            if (error.empty()) continue;  // taken
            return false;
        }
        for (const char* ext : {"-wal", "-shm"})
            if (fs::exists(path + ext, ec)) MoveWithoutReplacing(path + ext, aside + ext, error);
        error.clear();
        return true;
    }
    error = "every name is taken";
    return false;
}

}  // namespace eng
