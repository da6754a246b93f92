#include "platform/engine/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/engine/data_dir_file.h"

namespace eng {

DataDirLock::DataDirLock(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / "tarvex.lock").string();
    // Never through a link, never blocking on a pipe, and only a regular file: the lock is
    // written to, so anything else at the path could be someone else's file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int err = errno;
        message_ = "cannot open the lock file '" + path + "' (" +
                   (err == ELOOP || err == EISDIR || err == ENXIO ? DescribeWhatIsAt(path) : std::strerror(err)) + ")";
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        message_ = "cannot use the lock file '" + path + "' (" +
                   (S_ISREG(st.st_mode) ? "it has another name too, a hard link" : DescribeWhatIsAt(path)) + ")";
        ::close(fd);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            busy_ = true;
            char pid[32] = {};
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
    // Who holds it, for the message the next one shows. The file is a regular file reached
    // without a link, the game's own, so rewriting it harms nothing.
    const std::string pid = std::to_string(::getpid()) + "\n";
    (void)::fchmod(fd_, 0600);  // an older game's lock may be readable by all
    if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

}  // namespace eng
