// EventFileWriter: appends JSON lines to a file on a thread of its own, so that the caller
// never waits on the disk. Lines keep their order; each batch is flushed to the file when
// written. A queue that outgrows `maxQueued` lines (a disk that stopped) drops the newest
// lines and counts them. The queue is one text buffer that the caller appends to and the
// thread swaps for its own: both keep their storage, so a line queued allocates nothing once
// the buffers have grown to the usual batch.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace eng::local {

class EventFileWriter {
  public:
    explicit EventFileWriter(std::string path, size_t maxQueued = 100000);
    ~EventFileWriter();
    EventFileWriter(const EventFileWriter&) = delete;
    EventFileWriter& operator=(const EventFileWriter&) = delete;

    // Any thread; takes the queue's lock only. `line` is copied (without its newline).
    void Append(std::string_view line);
    // Writes what is queued and stops the thread, waiting at most `seconds`; lines still
    // queued then are counted as dropped.
    void Close(double seconds);
    // Waits (at most `seconds`) until `count` lines in all have been written.
    bool WaitWritten(uint64_t count, double seconds);

    uint64_t written() const;
    uint64_t dropped() const;
    // Why the file could not be written, or empty.
    std::string problem() const;

  private:
    void Run();

    std::string path_;
    size_t maxQueued_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable progress_;
    std::string queue_;       // the lines waiting, each ended by a newline
    size_t queuedLines_ = 0;  // lines in queue_
    uint64_t written_ = 0;
    uint64_t dropped_ = 0;
    bool closing_ = false;
    bool abandon_ = false;
    bool finished_ = false;
    std::string problem_;
    std::thread thread_;
};

}  // namespace eng::local
