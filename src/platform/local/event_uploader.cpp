/*
 * Append queues lines under mutex_, and Run, on the uploader's thread, moves them into a batch,
 * joins them into one body and hands it to Send, whose code decides between done, retry and drop.
 * The next batch is not taken until the current one is settled, which keeps the order. The lock is
 * released while a body is built or sent. Close first lets the queue drain, then sets abandon_ and
 * stops the request in progress.
 */
#include "platform/local/event_uploader.h"

#include <algorithm>
#include <chrono>

#include "platform/local/http_connection.h"

namespace eng::local {

// thread_ is the last member declared, so the queue, the flags and the counters exist before Run
// starts.
EventUploader::EventUploader(HttpUrl url, UploadOptions options)
    : url_(std::move(url)), options_(options), thread_([this] { Run(); }) {}

EventUploader::~EventUploader() { Close(2.0); }

void EventUploader::Append(std::string line) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (closing_ || queue_.size() >= options_.maxQueued) {
            ++dropped_;
            // A drop counts toward WaitSettled, so its waiters are woken here as well.
            progress_.notify_all();
            return;
        }
        wake = queue_.empty();  // the thread waits only on an empty queue
        queue_.push_back(std::move(line));
    }
    if (wake) wake_.notify_one();
}

// Call it with mutex_ released: it blocks on the network and then takes the lock itself to set
// lastFailure_.
int EventUploader::Send(HttpConnection& client, const std::string& body) {
    const HttpReply res = client.Post(url_.path, body, "application/x-ndjson");
    std::lock_guard lock(mutex_);
    if (!res) {
        lastFailure_ = res.error;
        return 1;
    }
    const int status = res.status;
    if (status >= 200 && status < 300) return 0;
    lastFailure_ = "HTTP " + std::to_string(status);
    // Tested before the general 5xx case, so 503 gives 1 (no limit on tries) while 500 gives 3. A
    // status such as 301 falls through to 2.
    if (status == 408 || status == 429 || status == 502 || status == 503 || status == 504) return 1;
    if (status >= 500) return 3;
    return 2;
}

void EventUploader::Run() {
    HttpSettings settings;
    settings.connectTimeout = options_.connectTimeout;
    settings.readTimeout = options_.readTimeout;
    settings.keepAlive = true;
    settings.user = options_.user;
    settings.password = options_.password;
    std::string error;
    // Opened before the lock is taken, so Append does not wait while the client is loaded.
    const std::unique_ptr<HttpConnection> connection = OpenHttpConnection(url_, settings, error);

    std::unique_lock lock(mutex_);
    if (!connection) {
        // No client at all (the module is missing, the address unusable): nothing can be sent.
        lastFailure_ = error;
        // From here on Append drops and counts each new line instead of queueing it for a thread
        // that has ended.
        closing_ = true;
        dropped_ += queue_.size();
        queue_.clear();
        finished_ = true;
        progress_.notify_all();
        return;
    }
    HttpConnection& client = *connection;
    client_ = &client;
    std::string body;
    std::vector<std::string> batch;
    for (;;) {
        wake_.wait(lock, [&] { return !queue_.empty() || closing_; });
        if (queue_.empty() || abandon_) break;
        // Only moves under the lock; the body is built after it is released.
        batch.clear();
        size_t bytes = 0;
        // Each line counts one byte more for its newline: with the default limits, lines of 2047
        // bytes fill a batch at 256 (524288 bytes), while short lines stop at 500. The first line
        // is taken whatever its size; otherwise one longer than maxBatchBytes would stay at the
        // front forever.
        while (!queue_.empty() && batch.size() < options_.maxBatchLines &&
               (batch.empty() || bytes + queue_.front().size() + 1 <= options_.maxBatchBytes)) {
            bytes += queue_.front().size() + 1;
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        const size_t lines = batch.size();
        lock.unlock();
        body.clear();
        body.reserve(bytes);
        for (const std::string& line : batch) {
            body += line;
            body += '\n';
        }
        lock.lock();
        double delay = options_.firstRetry;
        for (int failedTries = 0;;) {
            lock.unlock();
            const int outcome = Send(client, body);
            lock.lock();
            if (outcome == 0) {
                sent_ += lines;
                break;
            }
            // Only code 3 uses up tries: with maxTries 5, the fifth status 500 for a batch drops
            // it without another wait.
            if (outcome == 3) ++failedTries;
            if (outcome == 2 || failedTries >= options_.maxTries || abandon_) {
                dropped_ += lines;
                break;
            }
            // Back off; Close cuts the wait short.
            wake_.wait_for(lock, std::chrono::duration<double>(delay), [&] { return abandon_; });
            if (abandon_) {
                dropped_ += lines;
                break;
            }
            // With the defaults the waits are 0.5, 1, 2, 4, 8, 16 and then 30 seconds.
            delay = std::min(delay * 2.0, options_.maxRetry);
        }
        progress_.notify_all();
    }
    dropped_ += queue_.size();
    queue_.clear();
    // Cleared under the lock, before the connection is destroyed on return, so Close cannot call
    // Stop on a dead client.
    client_ = nullptr;
    finished_ = true;
    progress_.notify_all();
}

void EventUploader::Close(double seconds) {
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) return;
        closing_ = true;
        wake_.notify_all();
        if (!progress_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return finished_; })) {
            abandon_ = true;
            wake_.notify_all();
            // client_ is still null here if the thread has not finished opening the connection.
            if (client_) client_->Stop();
        }
    }
    // Joined after the lock is released, since Run needs mutex_ to finish.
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
