/*
 * Tries once, without waiting, to lock the file and keeps its descriptor open for the object's
 * lifetime; on failure the descriptor stays -1 and the message says why.
 */
#include "platform/engine/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace eng {

DataDirLock::DataDirLock(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / "tarvex.lock").string();
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor and holding the
    // lock after this process ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        message_ = "cannot open the lock file '" + path + "' (" + std::strerror(errno) + ")";
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            busy_ = true;
            char pid[32] = {};
            // The holder may have emptied the file and not yet written its id; the message then
            // leaves the process out.
            const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
            std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : "";
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
            message_ = "another Tarvex" + (holder.empty() ? "" : " (process " + holder + ")") +
                       " is using the data folder '" + folder + "'";
        } else {
            message_ = "cannot lock '" + path + "' (" + std::strerror(err) + ")";
        }
        ::close(fd);
        return;
    }
    fd_ = fd;
    // Who holds it, for the message the next one shows.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Done only once the lock is held. Without the truncation, writing 123 over 98765 would leave
    // a stray 5 on a second line.
    if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

}  // namespace eng
