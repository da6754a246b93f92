// EventUploader: sends JSON lines to an http(s) endpoint in batches (a POST whose body is
// the lines, one a line; ClickHouse's JSONEachRow insert takes exactly that) on a thread
// of its own, in the order they came. A batch that fails is sent again after a back-off
// that doubles from `firstRetry` up to `maxRetry`:
//  - no answer (no server, a connection cut, a timeout) or 408, 429, 502, 503, 504 (the
//    server is away or busy): retried until it goes through, so a server that comes back
//    gets every line that waited;
//  - any other 5xx (the server failed on this batch): at most `maxTries` sends in all;
//  - 413 (the batch is too large): sent again as its two halves, each under these same
//    rules, down to single lines; a single line refused with 413 is dropped and counted, the
//    failure naming it;
//  - any other 4xx (the server refuses this batch): final.
// The queue in memory holds at most `maxQueued` lines: a newer line that finds it full, a
// batch given up and whatever is left when Close runs out of time are dropped and counted.
// The caller never waits on the network. The work runs on a host's clock (UseWork,
// outside_work.h): from the first line appended until the queue is empty and nothing is in
// flight it is under way, and the back-offs and the time a timeout ran pass on that clock; by
// default the real one, on which nothing waits for it. With `user` set, every request carries it and
// `password` as HTTP basic authentication (never in the address, never logged).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/outside_work.h"
#include "platform/local/http_url.h"

namespace eng::local {

class HttpConnection;

struct UploadOptions {
    size_t maxQueued = 20000;           // lines waiting in memory
    size_t maxBatchLines = 500;         // lines per POST
    size_t maxBatchBytes = 512 * 1024;  // bytes per POST
    double connectTimeout = 2.0;        // seconds
    double readTimeout = 5.0;           // seconds
    double overallTimeout = 15.0;       // seconds one POST and its answer may take in all
    double firstRetry = 0.5;            // seconds before the first retry
    double maxRetry = 30.0;             // seconds, longest back-off
    int maxTries = 5;                   // sends of one batch the server failed on before it is dropped
    std::string user;                   // HTTP basic authentication; empty = none
    std::string password;
};

class EventUploader {
  public:
    EventUploader(HttpUrl url, UploadOptions options);
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    // Any thread; takes the queue's lock only.
    void Append(std::string line);
    // The host's line for this work, before the first Append.
    void UseWork(std::shared_ptr<OutsideWork> work);
    // Sends what is queued for at most `seconds`, then stops; the rest is dropped.
    void Close(double seconds);
    // Waits (at most `seconds`) until `count` lines in all were sent or dropped.
    bool WaitSettled(uint64_t count, double seconds);

    uint64_t sent() const;
    uint64_t dropped() const;
    // The last failure met (for the log), or empty.
    std::string lastFailure() const;

  private:
    void Run();
    // One POST of `body`: kSent, 1 retry (the server is away), 2 final refusal, 3 retry a
    // few times (the server failed on it), kTooLarge (413).
    int Send(HttpConnection& client, const std::string& body);
    // Sends `body` until it is sent (kSent), too large (kTooLarge) or given up (2), backing
    // off between tries; called and returns with `lock` held.
    int SendWithRetries(std::unique_lock<std::mutex>& lock, HttpConnection& client, const std::string& body);
    // Under the lock: the work is no longer under way (nothing queued, nothing in flight).
    void Settle();
    static constexpr int kSent = 0;
    static constexpr int kTooLarge = 4;

    HttpUrl url_;
    UploadOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable progress_;
    std::deque<std::string> queue_;
    uint64_t sent_ = 0;
    uint64_t dropped_ = 0;
    bool closing_ = false;
    bool abandon_ = false;
    bool finished_ = false;
    std::string lastFailure_;
    HttpConnection* client_ = nullptr;   // for Close to end a request in progress
    std::shared_ptr<OutsideWork> work_;  // the host's line
    bool underWay_ = false;              // work_ started: lines queued or in flight
    std::thread thread_;
};

}  // namespace eng::local
