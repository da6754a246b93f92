/*
 * Sends queued lines to an HTTP address in batches from one thread. Append queues a line and marks
 * work as under way; Run takes a batch, joins it into a body and passes it to SendWithRetries,
 * which calls Send until the outcome is final. Lines then count as sent_ or dropped_, and
 * progress_ wakes those waiting in WaitSettled or Close. mutex_ guards the queue, counters and
 * flags, and is released while a body is built, a request runs or a back-off passes.
 */
#include "platform/local/event_uploader.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/local/http_connection.h"

namespace eng::local {

EventUploader::EventUploader(HttpUrl url, UploadOptions options)
    : url_(std::move(url)), options_(options), work_(RealClockWork()), thread_([this] { Run(); }) {}

EventUploader::~EventUploader() { Close(2.0); }

void EventUploader::Append(std::string line) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (closing_ || queue_.size() >= options_.maxQueued) {
            ++dropped_;
            progress_.notify_all();
            return;
        }
        wake = queue_.empty();  // the thread waits only on an empty queue
        queue_.push_back(std::move(line));
        // Started under the same lock that queues the line, so the thread cannot settle the work
        // before it has begun. Further lines join the work already under way.
        if (!underWay_) {
            underWay_ = true;
            work_->Start();
        }
    }
    if (wake) wake_.notify_one();
}

void EventUploader::UseWork(std::shared_ptr<OutsideWork> work) {
    std::lock_guard lock(mutex_);
    // Ignored while work is under way, so that Done reaches the same object that got Start.
    if (!underWay_) work_ = std::move(work);
}

// Call with mutex_ held. The flag pairs each Start with one Done, so calling this again when idle
// does nothing.
void EventUploader::Settle() {
    if (!underWay_) return;
    underWay_ = false;
    work_->Done();
}

int EventUploader::Send(HttpConnection& client, const std::string& body) {
    const HttpReply res = client.Post(url_.path, body, "application/x-ndjson");
    if (res.timedOutAfter > 0) work_->TimedOut(res.timedOutAfter);
    std::lock_guard lock(mutex_);
    if (!res) {
        lastFailure_ = res.error;
        return 1;
    }
    const int status = res.status;
    if (status >= 200 && status < 300) return kSent;
    lastFailure_ = "HTTP " + std::to_string(status);
    // Outcome 1 is retried without limit, 3 is retried up to maxTries, and 2 gives up at once.
    // These statuses and failed connections use up no tries.
    if (status == 408 || status == 429 || status == 502 || status == 503 || status == 504) return 1;
    if (status == 413) return kTooLarge;
    if (status >= 500) return 3;
    return 2;
}

int EventUploader::SendWithRetries(std::unique_lock<std::mutex>& lock, HttpConnection& client,
                                   const std::string& body) {
    // With firstRetry 1 and maxRetry 10 the waits are 1, 2, 4, 8, 10 and then 10 each time.
    double delay = options_.firstRetry;
    for (int failedTries = 0;;) {
        if (abandon_) return 2;
        lock.unlock();
        const int outcome = Send(client, body);
        lock.lock();
        if (outcome == kSent || outcome == kTooLarge) return outcome;
        if (outcome == 3) ++failedTries;
        if (outcome == 2 || failedTries >= options_.maxTries || abandon_) return 2;
        // Back off, on the host's clock; Close cuts the wait short.
        const std::shared_ptr<OutsideWork> work = work_;
        lock.unlock();
        const bool waited = work->Wait(delay);
        lock.lock();
        if (!waited || abandon_) return 2;
        delay = std::min(delay * 2.0, options_.maxRetry);
    }
}

void EventUploader::Run() {
    HttpSettings settings;
    settings.connectTimeout = options_.connectTimeout;
    settings.readTimeout = options_.readTimeout;
    settings.overallTimeout = options_.overallTimeout;
    settings.keepAlive = true;
    settings.user = options_.user;
    settings.password = options_.password;
    std::string error;
    const std::unique_ptr<HttpConnection> connection = OpenHttpConnection(url_, settings, error);

    std::unique_lock lock(mutex_);
    if (!connection) {
        // No client at all (the module is missing, the address unusable): nothing can be sent.
        lastFailure_ = error;
        // Makes later Append calls count their lines as dropped instead of filling a queue that
        // nothing empties.
        closing_ = true;
        dropped_ += queue_.size();
        queue_.clear();
        finished_ = true;
        Settle();
        progress_.notify_all();
        return;
    }
    HttpConnection& client = *connection;
    client_ = &client;
    std::string body;
    std::vector<std::string> batch;
    for (;;) {
        if (queue_.empty()) Settle();  // every line appended so far is sent or dropped
        wake_.wait(lock, [&] { return !queue_.empty() || closing_; });
        if (queue_.empty() || abandon_) break;
        // Only moves under the lock; the body is built after it is released.
        batch.clear();
        size_t bytes = 0;
        // The 1 is the newline added in the body. With maxBatchBytes 100, lines of 60 and 39 bytes
        // need 61 + 40 = 101, so the second waits for the next batch. The first line is taken
        // whatever its size; otherwise an oversized one would stay at the front forever.
        while (!queue_.empty() && batch.size() < options_.maxBatchLines &&
               (batch.empty() || bytes + queue_.front().size() + 1 <= options_.maxBatchBytes)) {
            bytes += queue_.front().size() + 1;
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        // Parts still to send, as [first, last) of the batch, the next one on top: a part the
        // server finds too large (413) is sent again as its two halves, in order.
        std::vector<std::pair<size_t, size_t>> parts{{0, batch.size()}};
        while (!parts.empty()) {
            const auto [first, last] = parts.back();
            parts.pop_back();
            lock.unlock();
            body.clear();
            for (size_t i = first; i < last; ++i) {
                body += batch[i];
                body += '\n';
            }
            lock.lock();
            const int outcome = SendWithRetries(lock, client, body);
            const size_t lines = last - first;
            if (outcome == kSent) {
                sent_ += lines;
            } else if (outcome == kTooLarge && lines > 1) {
                // For five lines the middle is 2: [2, 5) is pushed first and [0, 2) on top, so the
                // earlier lines go out first. Halving ends at a single line, which is dropped if
                // still too large.
                const size_t middle = first + lines / 2;
                parts.emplace_back(middle, last);
                parts.emplace_back(first, middle);
            } else {
                if (outcome == kTooLarge)
                    lastFailure_ = "HTTP 413 for a single row of " + std::to_string(batch[first].size()) +
                                   " bytes, dropped: " + batch[first].substr(0, 120);
                dropped_ += lines;
            }
            progress_.notify_all();
        }
        progress_.notify_all();
    }
    dropped_ += queue_.size();
    queue_.clear();
    // Cleared under the lock before the connection is destroyed on return, so Close cannot call
    // Stop on a dead object.
    client_ = nullptr;
    finished_ = true;
    Settle();
    progress_.notify_all();
}

void EventUploader::Close(double seconds) {
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) return;
        closing_ = true;
        wake_.notify_all();
        if (!progress_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return finished_; })) {
            // Set before Cancel and Stop, so that a wait or request they cut short finds the flag
            // and is not retried. Lines not yet sent are then counted as dropped.
            abandon_ = true;
            wake_.notify_all();
            work_->Cancel();
            if (client_) client_->Stop();
        }
    }
    thread_.join();
}

bool EventUploader::WaitSettled(uint64_t count, double seconds) {
    std::unique_lock lock(mutex_);
    return progress_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return sent_ + dropped_ >= count; });
}

uint64_t EventUploader::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

uint64_t EventUploader::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::string EventUploader::lastFailure() const {
    std::lock_guard lock(mutex_);
    return lastFailure_;
}

}  // namespace eng::local
