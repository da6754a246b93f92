// Holds a data folder for this process: an exclusive flock on <folder>/tarvex.lock, which
// carries the holder's process id. A second game on the same folder meets it and refuses to
// start, instead of both writing the same coins and level. The kernel lets go of the lock
// when the process ends in any way, a kill included, so no stale lock is ever left.
#pragma once

#include <string>

namespace eng {

class DataDirLock {
  public:
    explicit DataDirLock(const std::string& folder);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another process (or another holder in this one) has the folder.
    bool busy() const { return busy_; }
    // Why the lock is not held: who has the folder, or what failed.
    const std::string& message() const { return message_; }

  private:
    int fd_ = -1;
    bool busy_ = false;
    std::string message_;
};

}  // namespace eng
