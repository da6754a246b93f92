/*
 * Moves text lines from callers to a file through one queue guarded by mutex_. Append adds to the
 * queue and wakes the thread in Run, which swaps the whole queue out and writes it with the lock
 * released, rotating the file first when the batch would not fit. Each line ends up counted in
 * written_ or dropped_, and progress_ announces changes made by the thread to WaitWritten and
 * Close. The file handle and fileBytes_ belong to the thread alone and need no lock.
 */
#include "platform/local/event_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/engine/data_dir_file.h"

namespace eng::local {

namespace {

constexpr size_t kBufferReserve = 64 * 1024;  // bytes each buffer starts with: a few hundred lines

}  // namespace

EventFileWriter::EventFileWriter(std::string path, size_t maxQueued, uint64_t maxFileBytes)
    : path_(std::move(path)), maxQueued_(maxQueued), maxFileBytes_(maxFileBytes) {
    // Done before the thread starts, so the queue can be touched here without the lock.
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

std::FILE* EventFileWriter::OpenFile() {
    // Nothing is made through a link, and a named pipe with no reader fails at once instead
    // of waiting forever (non-blocking); one with a reader is refused after opening.
    std::string why = DataFileKindProblem(path_);
    const int fd =
        !why.empty() ? -1 : ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd < 0) {
        if (why.empty()) why = errno == ENXIO ? DescribeWhatIsAt(path_) : std::strerror(errno);
    } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The check is made on the open descriptor, not the path, so it describes the very file
        // that would be written.
        why = DescribeWhatIsAt(path_);
    } else if (std::FILE* file = ::fdopen(fd, "ab")) {
        // Counting starts from the size found, so what earlier runs left in the file counts
        // towards the limit.
        fileBytes_ = static_cast<uint64_t>(st.st_size);
        return file;
    } else {
        why = std::strerror(errno);
    }
    if (fd >= 0) ::close(fd);
    std::lock_guard lock(mutex_);
    if (problem_.empty()) problem_ = "cannot open " + path_ + " for appending: " + why + "; events are not kept";
    return nullptr;
}

void EventFileWriter::Rotate(std::FILE*& file) {
    std::fclose(file);
    const std::string older = path_ + ".1";
    const bool moved = std::rename(path_.c_str(), older.c_str()) == 0;
    // Saved at once, because later library calls may change errno before the message is built.
    const int err = errno;
    {
        std::lock_guard lock(mutex_);
        if (moved)
            ++rotations_;
        else if (problem_.empty())
            problem_ = "cannot rotate " + path_ + " to " + older + ": " + std::strerror(err);
    }
    // Not moved: go on appending to it rather than lose the events, and try again only after
    // another full file's worth.
    file = OpenFile();
    // Must follow OpenFile, which sets fileBytes_ to the real size. With that size kept, the next
    // batch would try the failing rename again.
    if (!moved) fileBytes_ = 0;
}

void EventFileWriter::Run() {
    std::FILE* file = OpenFile();
    std::unique_lock lock(mutex_);
    std::string batch;
    batch.reserve(kBufferReserve);
    for (;;) {
        wake_.wait(lock, [&] { return queuedLines_ > 0 || closing_; });
        // Closing alone does not end the loop: queued lines are still written, batch by batch,
        // until the queue is empty or Close gives up waiting.
        if (queuedLines_ == 0 || abandon_) break;
        batch.clear();
        batch.swap(queue_);  // constant time: the caller's lock is held for no longer
        const size_t lines = queuedLines_;
        queuedLines_ = 0;
        lock.unlock();
        // With a limit of 1000, a file of 900 bytes and a batch of 150 rotate first, since 1050 is
        // over. An empty file is never rotated, so a batch larger than the limit is still written
        // whole.
        if (file && fileBytes_ > 0 && fileBytes_ + batch.size() > maxFileBytes_) Rotate(file);
        bool ok = file != nullptr && std::fwrite(batch.data(), 1, batch.size(), file) == batch.size();
        if (ok) ok = std::fflush(file) == 0;
        if (ok) fileBytes_ += batch.size();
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

bool EventFileWriter::WaitWritten(uint64_t count, double seconds) {
    std::unique_lock lock(mutex_);
    // Drops end the wait too, as those lines will never be written: for a count of 10, 8 written
    // and 2 dropped return false without using up the time.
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

uint64_t EventFileWriter::rotations() const {
    std::lock_guard lock(mutex_);
    return rotations_;
}

std::string EventFileWriter::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

}  // namespace eng::local
