// LocalAnalytics: the embedded analytics and remote-configuration service (a checklist of
// what it implements, against platform/analytics.h):
//  - dependency check: Available, or the status given by `failStatus` (--analytics-fail);
//  - defaults, fetch, fetch information, activation, typed values: the remote document is a
//    JSON object read from a file or fetched over http(s) from `remoteConfigSource`, on a
//    worker thread, with the limits of RemoteSource. The document and its fetch time are
//    cached per source in <dataDir>/remote_config.db: a fetch whose cached document is
//    younger than the cache expiration answers from the cache. Throttle: at most
//    `fetchesPerHour` (5) fetches that reach the source in any hour, per data folder;
//    another is refused as throttled until the oldest of those is an hour old;
//  - a remote value of another kind than its key's default keeps the default, with one
//    warning line naming the key;
//  - events and the user property: one JSON line each ({"time", "name", "params"} with
//    [key, value] pairs; {"time", "user_property", "value"}; each followed by
//    "installation_id", "session_id" and "seq", the event's number in the session from 1),
//    appended to <dataDir>/analytics.jsonl by a background writer and, with `uploadUrl`,
//    uploaded in batches by EventUploader as rows of tarvex.events (ClickHouseRow). The
//    installation id is kept in <dataDir>/installation_id; the session id is new each run;
//  - Shutdown: flushes the file and the uploads for at most the seconds given;
//  - the host's clock (UseClockOf): the fetches and the uploads tell the host when their work
//    is under way and time their waits on its clock (outside_work.h), so that on a virtual
//    clock they are done at the frame after they were asked for; without it, the real clock.
// Its own log lines carry the tags "REMOTE CONFIG:" and "ANALYTICS:". All calls on the main
// thread; completions go to the continuation executor.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/analytics.h"
#include "platform/engine/outside_work.h"
#include "platform/local/clickhouse_row.h"
#include "platform/local/event_uploader.h"
#include "platform/local/json_line.h"
#include "platform/local/remote_source.h"

namespace eng {
class Backend;
}

namespace eng::local {

class ConfigCache;
class EventFileWriter;
class RemoteDocument;

struct LocalAnalyticsOptions {
    std::string dataDir;                         // analytics.jsonl and remote_config.db; empty = nothing on disk
    std::string remoteConfigSource;              // a file or an http(s) address; empty = no remote document
    std::string uploadUrl;                       // http(s) endpoint for the events; empty = no upload
    std::string appVersion;                      // the "app_version" of the uploaded rows
    std::optional<DependencyStatus> failStatus;  // the dependency check reports this instead
    RemoteSourceLimits sourceLimits;
    UploadOptions upload;
    int fetchesPerHour = 5;  // fetches that reach the source in any hour
};

class LocalAnalytics : public AnalyticsService, public std::enable_shared_from_this<LocalAnalytics> {
  public:
    explicit LocalAnalytics(LocalAnalyticsOptions options);
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void ActivateService() override;
    void SetDefaultsAsync(const std::map<std::string, ConfigBox>& defaults, std::function<void()> done) override;
    void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(TaskState)> done) override;
    ConfigInfo Info() const override;
    void ActivateAsync(std::function<void(bool)> done) override;
    ConfigValue GetValue(const std::string& key) const override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // Writes and uploads what is queued, for at most `seconds`, and ends the threads; later
    // events go nowhere. Logs the lines dropped, if any.
    void Shutdown(double seconds);
    // The fetches and the uploads run on `host`'s clock from now on: once, before the first
    // fetch or event (the run's wiring, when its engine is made).
    void UseClockOf(Backend& host);

    // For tests and benchmarks: waits (at most `seconds`) until every fetch asked for has
    // handed its completion to the executor.
    bool WaitFetchesDone(double seconds);
    // Waits until `lines` lines in all reached the file (and, with an upload, were sent or
    // dropped by the uploader).
    bool WaitEventsSettled(uint64_t lines, double seconds);
    // Fetches asked for whose completion has not run yet (main thread).
    int fetchesRunning() const { return fetchesRunning_; }
    uint64_t linesQueued() const { return linesQueued_; }
    uint64_t linesDropped() const;
    std::string eventFilePath() const;
    const EventIds& ids() const { return ids_; }

  private:
    struct FetchResult;
    FetchResult RunFetch(int64_t now, int64_t cacheExpiration);
    void FinishFetch(const FetchResult& r);
    void EndLine(uint64_t seq);  // the ids and "seq" that end every line, and the closing brace
    void Emit(std::string_view line, std::string row);
    void ReportDrops(bool always);
    bool Post(std::function<void()> job);  // false when the worker has stopped
    void WorkerLoop();

    LocalAnalyticsOptions options_;
    // Main thread.
    std::map<std::string, ConfigBox> defaults_;
    std::shared_ptr<RemoteDocument> fetched_;  // waiting for activation
    std::map<std::string, ConfigBox> active_;  // checked values of the active document
    ConfigInfo info_;
    int fetchesRunning_ = 0;
    uint64_t linesQueued_ = 0;
    EventIds ids_;
    uint64_t dropsReported_ = 0;
    int64_t lastDropReport_ = 0;  // Unix seconds
    bool shutDown_ = false;
    JsonLine line_;  // the event line being written, kept for its storage

    // The worker thread (fetches) and what only it touches.
    std::unique_ptr<RemoteSource> source_;
    std::unique_ptr<ConfigCache> cache_;
    std::mutex workMutex_;
    std::condition_variable workWake_;
    std::condition_variable workDone_;
    std::vector<std::function<void()>> jobs_;
    int jobsUnfinished_ = 0;
    bool workerStop_ = false;
    std::shared_ptr<OutsideWork> fetchWork_;  // the host's line for the fetches
    std::thread worker_;

    std::unique_ptr<EventFileWriter> writer_;
    std::unique_ptr<EventUploader> uploader_;
};

}  // namespace eng::local
