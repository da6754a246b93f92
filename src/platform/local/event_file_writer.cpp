/*
 * Lines pass from the calling threads to the disk in two stages: Append adds text to a shared
 * buffer under mutex_, and Run takes the whole buffer at once and writes it with the lock
 * released. wake_ tells Run of new lines or of closing; progress_ tells Close and WaitWritten of a
 * finished batch or the end of the thread. A line that Append accepts is later counted in written_
 * or dropped_, a batch at a time.
 */
#include "platform/local/event_file_writer.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace eng::local {

namespace {

constexpr size_t kBufferReserve = 64 * 1024;  // bytes each buffer starts with: a few hundred lines

}  // namespace

// The thread starts in the body, after the reserve, so queue_ is not yet shared and needs no lock
// here.
EventFileWriter::EventFileWriter(std::string path, size_t maxQueued) : path_(std::move(path)), maxQueued_(maxQueued) {
    queue_.reserve(kBufferReserve);
    thread_ = std::thread([this] { Run(); });
}

EventFileWriter::~EventFileWriter() { Close(2.0); }

void EventFileWriter::Append(std::string_view line) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (closing_ || queuedLines_ >= maxQueued_) {
            ++dropped_;
            return;
        }
        wake = queuedLines_ == 0;  // the thread waits only on an empty queue
        queue_.append(line);
        queue_.push_back('\n');
        ++queuedLines_;
    }
    if (wake) wake_.notify_one();
}

void EventFileWriter::Run() {
    std::FILE* file = std::fopen(path_.c_str(), "ab");
    std::unique_lock lock(mutex_);
    if (!file) problem_ = "cannot open " + path_ + " for appending: " + std::strerror(errno);
    std::string batch;
    batch.reserve(kBufferReserve);
    for (;;) {
        wake_.wait(lock, [&] { return queuedLines_ > 0 || closing_; });
        // Closing alone does not end the loop while lines are queued: they are written first, and
        // only abandon_ leaves some behind.
        if (queuedLines_ == 0 || abandon_) break;
        // Cleared before the swap, or lines already written would go back into queue_ and be
        // written twice.
        batch.clear();
        batch.swap(queue_);  // constant time: the caller's lock is held for no longer
        const size_t lines = queuedLines_;
        queuedLines_ = 0;
        lock.unlock();
        // Without a file the loop still drains the queue and counts each batch as dropped.
        bool ok = file != nullptr && std::fwrite(batch.data(), 1, batch.size(), file) == batch.size();
        if (ok) ok = std::fflush(file) == 0;
        lock.lock();
        if (ok) {
            written_ += lines;
        } else {
            dropped_ += lines;
            if (problem_.empty()) problem_ = "cannot write " + path_ + ": " + std::strerror(errno);
        }
        progress_.notify_all();
    }
    dropped_ += queuedLines_;
    queuedLines_ = 0;
    queue_.clear();
    finished_ = true;
    progress_.notify_all();
    lock.unlock();
    if (file) std::fclose(file);
}

void EventFileWriter::Close(double seconds) {
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) return;
        closing_ = true;
        wake_.notify_one();
        if (!progress_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return finished_; })) {
            abandon_ = true;  // the thread ends after the batch it is writing
        }
    }
    thread_.join();
}

// Dropped lines end the wait too, but not as a success: with count 10, written_ 7 and dropped_ 3
// it returns false at once.
bool EventFileWriter::WaitWritten(uint64_t count, double seconds) {
    std::unique_lock lock(mutex_);
    return progress_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        return written_ + dropped_ >= count || finished_;
    }) && written_ >= count;
}

uint64_t EventFileWriter::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

uint64_t EventFileWriter::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::string EventFileWriter::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

}  // namespace eng::local
