// RemoteSource: where the remote configuration document comes from, a file or an http(s)
// address, read off the main thread with a connect, a read and an overall timeout and caps on
// the body's and the headers' size. Stop() (from any thread) ends a read in progress.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace eng::local {

class HttpConnection;

struct RemoteSourceLimits {
    double connectTimeout = 3.0;   // seconds
    double readTimeout = 5.0;      // seconds without a byte from the server
    double overallTimeout = 15.0;  // seconds for the whole answer
    size_t maxBytes = 256 * 1024;  // bytes of the document
};

struct SourceRead {
    bool ok = false;
    std::string body;
    std::string error;           // what went wrong, for the log
    double timedOutAfter = 0.0;  // seconds of the timeout that ended the read, 0 when none did
};

class RemoteSource {
  public:
    RemoteSource(std::string source, RemoteSourceLimits limits);
    ~RemoteSource();
    RemoteSource(const RemoteSource&) = delete;
    RemoteSource& operator=(const RemoteSource&) = delete;

    // Why `source` cannot be a source (empty when it can): an http(s) address must parse,
    // anything else is a file that must exist.
    static std::string Check(const std::string& source);

    const std::string& source() const { return source_; }
    bool isHttp() const;
    // What identifies the document for the cache: the source, and for a file its size and
    // modification time, so that an edited file is read again.
    std::string CacheKey() const;
    // Blocking; on a worker thread.
    SourceRead Read();
    void Stop();

  private:
    SourceRead ReadFile();
    SourceRead ReadHttp();

    std::string source_;
    RemoteSourceLimits limits_;
    std::mutex clientMutex_;
    HttpConnection* client_ = nullptr;  // the request in progress, for Stop
    bool stopped_ = false;
};

}  // namespace eng::local
