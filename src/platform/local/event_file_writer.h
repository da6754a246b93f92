// EventFileWriter: appends JSON lines to a file on a thread of its own, so that the caller
// never waits on the disk. Lines keep their order; each batch is flushed to the file when
// written. A queue that outgrows `maxQueued` lines (a disk that stopped) drops the newest
// lines and counts them. The queue is one text buffer that the caller appends to and the
// thread swaps for its own: both keep their storage, so a line queued allocates nothing once
// the buffers have grown to the usual batch.
// The file is opened only when it is a regular file (or missing: it is then made, readable by
// this user alone). Once it holds `maxFileBytes`, it is renamed to <file>.1 (replacing the
// older one there) and a new file started, so the newest events are kept and the two files
// together stay under twice the limit. Lines are never split between the two.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace eng::local {

class EventFileWriter {
  public:
    static constexpr uint64_t kMaxFileBytes = 4 * 1024 * 1024;  // size at which the file is rotated

    explicit EventFileWriter(std::string path, size_t maxQueued = 100000, uint64_t maxFileBytes = kMaxFileBytes);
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

    // Files renamed to <file>.1 so far.
    uint64_t rotations() const;

  private:
    void Run();
    // Opens the file for appending, never blocking; null (with problem_ set) when it cannot.
    std::FILE* OpenFile();
    // Moves a full file aside and opens a new one; `file` is then the new one (or null).
    void Rotate(std::FILE*& file);

    std::string path_;
    size_t maxQueued_;
    uint64_t maxFileBytes_;
    uint64_t fileBytes_ = 0;  // size of the file being appended to (writer thread only)
    uint64_t rotations_ = 0;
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
