#include "platform/local/event_file_writer.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace eng::local {

EventFileWriter::EventFileWriter(std::string path, size_t maxQueued)
    : path_(std::move(path)), maxQueued_(maxQueued), thread_([this] { Run(); }) {}

EventFileWriter::~EventFileWriter() { Close(2.0); }

void EventFileWriter::Append(std::string line) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (closing_ || queue_.size() >= maxQueued_) {
            ++dropped_;
            return;
        }
        wake = queue_.empty();  // the thread waits only on an empty queue
        queue_.push_back(std::move(line));
    }
    if (wake) wake_.notify_one();
}

void EventFileWriter::Run() {
    std::FILE* file = std::fopen(path_.c_str(), "ab");
    std::unique_lock lock(mutex_);
    if (!file) problem_ = "cannot open " + path_ + " for appending: " + std::strerror(errno);
    std::deque<std::string> batch;
    for (;;) {
        wake_.wait(lock, [&] { return !queue_.empty() || closing_; });
        if (queue_.empty() || abandon_) break;
        batch.clear();
        batch.swap(queue_);  // constant time: the caller's lock is held for no longer
        lock.unlock();
        bool ok = file != nullptr;
        for (const std::string& line : batch) {
            if (!ok) break;
            ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
        }
        if (ok) ok = std::fflush(file) == 0;
        lock.lock();
        if (ok) {
            written_ += batch.size();
        } else {
            dropped_ += batch.size();
            if (problem_.empty()) problem_ = "cannot write " + path_ + ": " + std::strerror(errno);
        }
        progress_.notify_all();
    }
    dropped_ += queue_.size();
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
