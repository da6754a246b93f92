/*
 * Keeps remote configuration values and records analytics events, with fetches run on a worker
 * thread. A fetch travels from FetchAsync through Post to the worker, where RunFetch tries cache,
 * hourly limit and source in that order; its result comes back through Continue to FinishFetch,
 * and its values take effect only when ActivateAsync resolves them against the defaults. Events
 * are built in line_ on the calling thread and handed by Emit to the file writer and the uploader,
 * whichever exist. The job queue, its counter and the stop flag are shared under workMutex_.
 */
#include "platform/local/local_analytics.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <type_traits>

#include "platform/engine/backend.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/wall_clock.h"
#include "platform/local/config_cache.h"
#include "platform/local/event_file_writer.h"
#include "platform/local/installation_id.h"
#include "platform/local/remote_document.h"

namespace eng::local {

namespace {

constexpr int64_t kThrottleWindow = 3600;  // seconds over which fetches are counted

// A log line of this service; to standard error once the engine is gone.
void Warn(const std::string& line) {
    if (Engine::Exists())
        Debug::LogWarning(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

// What RunFetch hands from the worker to FinishFetch. It starts as Faulted, so a path that returns
// early without a document counts as failed. Warnings travel along as text and are logged on the
// main thread.
struct LocalAnalytics::FetchResult {
    TaskState state = TaskState::Faulted;
    double timedOutAfter = 0.0;  // seconds of the source's timeout that ended the read, if one did
    ConfigInfo info;
    std::shared_ptr<RemoteDocument> document;
    std::vector<std::string> warnings;
};

LocalAnalytics::LocalAnalytics(LocalAnalyticsOptions options)
    : options_(std::move(options)), fetchWork_(RealClockWork()) {
    std::string idWarning;
    ids_.installationId = InstallationId::LoadOrCreate(options_.dataDir, &idWarning);
    ids_.sessionId = InstallationId::NewId();
    ids_.appVersion = options_.appVersion;
    if (!idWarning.empty()) Warn(idWarning);
    if (!options_.remoteConfigSource.empty())
        source_ = std::make_unique<RemoteSource>(options_.remoteConfigSource, options_.sourceLimits);
    const std::filesystem::path dir = options_.dataDir;
    // Made even without a data folder, because RunFetch uses cache_ without a null test. source_,
    // writer_ and uploader_ may stay null, and their users test for that.
    cache_ = std::make_unique<ConfigCache>(dir.empty() ? "" : (dir / "remote_config.db").string());
    if (!dir.empty()) writer_ = std::make_unique<EventFileWriter>((dir / "analytics.jsonl").string());
    if (!options_.uploadUrl.empty()) {
        std::string why;
        if (std::optional<HttpUrl> url = HttpUrl::Parse(options_.uploadUrl, &why))
            uploader_ = std::make_unique<EventUploader>(*url, options_.upload);
        else
            Warn("ANALYTICS: no upload: " + options_.uploadUrl + ": " + why);
    }
    // Started last, so that the thread finds the source and the cache already in place.
    worker_ = std::thread([this] { WorkerLoop(); });
}

// Does nothing more if Shutdown already ran. Otherwise it joins the worker, which must end before
// the members go: its jobs hold a bare `this`.
LocalAnalytics::~LocalAnalytics() { Shutdown(2.0); }

std::string LocalAnalytics::eventFilePath() const {
    return options_.dataDir.empty() ? "" : (std::filesystem::path(options_.dataDir) / "analytics.jsonl").string();
}

// --- the worker -----------------------------------------------------------------------------

bool LocalAnalytics::Post(std::function<void()> job) {
    {
        // The stop flag is read under the same lock that guards the queue, so no job can slip in
        // after Shutdown has set it.
        std::lock_guard lock(workMutex_);
        if (workerStop_) return false;
        jobs_.push_back(std::move(job));
        ++jobsUnfinished_;
    }
    workWake_.notify_one();
    return true;
}

void LocalAnalytics::UseClockOf(Backend& host) {
    // A fetch already posted keeps the handle it started with, since FetchAsync copies the shared
    // pointer into its job.
    fetchWork_ = host.NewOutsideWork();
    if (uploader_) uploader_->UseWork(host.NewOutsideWork());
}

void LocalAnalytics::WorkerLoop() {
    std::unique_lock lock(workMutex_);
    for (;;) {
        workWake_.wait(lock, [&] { return !jobs_.empty() || workerStop_; });
        if (workerStop_) break;
        std::vector<std::function<void()>> jobs;
        // Takes the whole batch and runs it unlocked, so Post does not wait for a slow read. Jobs
        // posted meanwhile gather in jobs_ for the next round. The stop flag is looked at between
        // batches only: a batch once taken runs to its end, while jobs still in jobs_ at the stop
        // are not run.
        jobs.swap(jobs_);
        lock.unlock();
        for (auto& job : jobs) {
            job();
            std::lock_guard l(workMutex_);
            // Counted down only after the job has returned, so zero in WaitFetchesDone means the
            // completions were handed over, not that they have run.
            --jobsUnfinished_;
            workDone_.notify_all();
        }
        lock.lock();
    }
}

bool LocalAnalytics::WaitFetchesDone(double seconds) {
    std::unique_lock lock(workMutex_);
    return workDone_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return jobsUnfinished_ == 0; });
}

// --- remote configuration ------------------------------------------------------------------

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    const DependencyStatus status = options_.failStatus.value_or(DependencyStatus::Available);
    Continue([done, status] {
        if (done) done(status);
    });
}

void LocalAnalytics::ActivateService() {}

void LocalAnalytics::SetDefaultsAsync(const std::map<std::string, ConfigBox>& defaults, std::function<void()> done) {
    // Replaces the whole set rather than merging. Values already in active_ were checked against
    // the earlier defaults and stay as they are until the next activation.
    defaults_ = defaults;
    Continue([done] {
        if (done) done();
    });
}

// Runs on the worker and leaves the main-thread members alone; everything it finds out goes into
// the result. The failure set at the top stands unless a path below overwrites it.
LocalAnalytics::FetchResult LocalAnalytics::RunFetch(int64_t now, int64_t cacheExpiration) {
    FetchResult r;
    r.info.lastFetchStatus = LastFetchStatus::Failure;
    r.info.lastFetchFailureReason = FetchFailureReason::Error;
    if (!source_) {
        // Nothing to fetch from: a successful fetch of an empty document.
        r.document = std::make_shared<RemoteDocument>(*RemoteDocument::Parse("{}", nullptr));
        r.state = TaskState::Completed;
        r.info.lastFetchStatus = LastFetchStatus::Success;
        r.info.lastFetchFailureReason = FetchFailureReason::Invalid;
        r.info.fetchTime = now;
        return r;
    }
    const std::string& name = source_->source();
    const std::string key = source_->CacheKey();
    // `at` is when the document was read from its source, so an answer from the cache reports the
    // older time and not the time of this call.
    auto succeed = [&](std::shared_ptr<RemoteDocument> doc, int64_t at) {
        r.document = std::move(doc);
        r.state = TaskState::Completed;
        r.info.lastFetchStatus = LastFetchStatus::Success;
        r.info.lastFetchFailureReason = FetchFailureReason::Invalid;
        r.info.fetchTime = at;
    };
    if (std::optional<ConfigCache::Entry> cached = cache_->Find(key)) {
        // A time in the future (the clock was set back) is no fresh document.
        const int64_t age = now - cached->fetchedAt;
        // With a document fetched at 1000 and an expiration of 3600, a call at 4599 is answered
        // from the cache and one at 4600 is not. An expiration of 0 skips the cache. Answers from
        // here come before the throttle, so they are neither counted nor refused.
        if (age >= 0 && age < cacheExpiration) {
            // A cached text that no longer parses is passed over, and the fetch goes on to the
            // source.
            if (auto doc = RemoteDocument::Parse(cached->document, nullptr)) {
                succeed(std::make_shared<RemoteDocument>(std::move(*doc)), cached->fetchedAt);
                return r;
            }
        }
    }
    // Attempts of the last hour. At 10000 the query starts at 6401, so an attempt at 6400, exactly
    // an hour old, no longer counts. Attempts later than `now`, left by a clock that was set back,
    // are left out so that they cannot block fetches.
    std::vector<int64_t> recent;
    for (int64_t at : cache_->AttemptsSince(now - kThrottleWindow + 1))
        if (at <= now) recent.push_back(at);
    // A limit of 0 or less turns the throttle off. With a limit of 5 and attempts at 100, 200,
    // 300, 400 and 500, the index is 5 - 5 = 0 and the throttle ends at 100 + 3600 = 3700; with
    // six attempts it is the second that has to expire.
    if (options_.fetchesPerHour > 0 && recent.size() >= static_cast<size_t>(options_.fetchesPerHour)) {
        r.info.lastFetchFailureReason = FetchFailureReason::Throttled;
        r.info.throttledEndTime =
            recent[recent.size() - static_cast<size_t>(options_.fetchesPerHour)] + kThrottleWindow;
        return r;
    }
    const SourceRead read = source_->Read();
    // Recorded before the outcome is looked at, so a failed read uses up one of the hour's fetches
    // too.
    cache_->RecordAttempt(now, now - kThrottleWindow);
    r.timedOutAfter = read.timedOutAfter;
    if (!read.ok) {
        r.warnings.push_back("REMOTE CONFIG: " + name + ": " + read.error + "; the values in force stay");
    } else {
        std::string why;
        if (std::optional<RemoteDocument> doc = RemoteDocument::Parse(read.body, &why)) {
            // Stored only once it has parsed, so a malformed body does not replace the last good
            // document in the cache.
            cache_->Store(key, read.body, now);
            succeed(std::make_shared<RemoteDocument>(std::move(*doc)), now);
        } else {
            r.warnings.push_back("REMOTE CONFIG: " + name + ": " + why + "; the values in force stay");
        }
    }
    if (!cache_->problem().empty()) r.warnings.push_back("REMOTE CONFIG: " + cache_->problem());
    return r;
}

void LocalAnalytics::FetchAsync(int64_t cacheExpirationSeconds, std::function<void(TaskState)> done) {
    const int64_t now = WallClock::NowUnixSeconds();
    ++fetchesRunning_;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // Empty unless a shared_ptr owns the service, and then no completion would be delivered. The
    // job itself may use `this` because Shutdown joins the worker, but the continuation can run
    // after the service is gone and needs the weak pointer.
    std::weak_ptr<LocalAnalytics> weak = weak_from_this();
    // Under way from this frame until its completion is handed over (the host may hold the
    // next frame for it); a read that ran into a timeout ends that long after, on its clock.
    std::shared_ptr<OutsideWork> work = fetchWork_;
    work->Start();
    const bool posted = Post([this, weak, now, cacheExpirationSeconds, done, work] {
        auto result = std::make_shared<FetchResult>(RunFetch(now, cacheExpirationSeconds));
        if (result->timedOutAfter > 0) work->TimedOut(result->timedOutAfter);
        Continue([weak, result, done] {
            std::shared_ptr<LocalAnalytics> self = weak.lock();
            if (!self) return;  // the service is gone; so is whoever asked
            self->FinishFetch(*result);
            if (done) done(result->state);
        });
        // Last, after Continue: a host that holds its frame for this work must find the completion
        // already queued when the hold ends.
        work->Done();
    });
    // The job will not run, so the Start above is balanced here.
    if (!posted) work->Done();
}

// Takes a result over on the main thread. A failed fetch keeps the time of the last success and
// leaves a document still waiting for activation in place. While other fetches run the status
// stays Pending: with two under way, the first to finish shows Pending and the second its own
// outcome.
void LocalAnalytics::FinishFetch(const FetchResult& r) {
    --fetchesRunning_;
    const int64_t lastSuccess = info_.fetchTime;
    info_ = r.info;
    if (r.state != TaskState::Completed) info_.fetchTime = lastSuccess;
    if (fetchesRunning_ > 0) info_.lastFetchStatus = LastFetchStatus::Pending;
    if (r.document) fetched_ = r.document;
    for (const std::string& w : r.warnings) Warn(w);
}

ConfigInfo LocalAnalytics::Info() const { return info_; }

void LocalAnalytics::ActivateAsync(std::function<void(bool)> done) {
    bool changed = false;
    if (fetched_) {
        std::vector<std::string> warnings;
        // Replaces the active values as a whole. Dropping fetched_ afterwards makes a second
        // activation without a new fetch report false; `changed` tells that a document was
        // waiting, not that some value differs.
        active_ = fetched_->Resolve(defaults_, warnings);
        fetched_.reset();
        changed = true;
        for (const std::string& w : warnings) Warn("REMOTE CONFIG: " + options_.remoteConfigSource + ": " + w);
    }
    Continue([done, changed] {
        if (done) done(changed);
    });
}

// An activated remote value wins over a default, and an unknown key gives an empty ConfigValue. A
// document fetched but not yet activated has no effect here.
ConfigValue LocalAnalytics::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second, ValueSource::Remote);
    if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue(it->second, ValueSource::Default);
    return ConfigValue();
}

// --- analytics -------------------------------------------------------------------------------

void LocalAnalytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    if (shutDown_) return;
    const int64_t now = WallClock::NowUnixSeconds();
    // The number this line will get when Emit counts it: 1 for the first, with events and user
    // properties sharing one sequence.
    const uint64_t seq = linesQueued_ + 1;
    // {"time", "name", "params": [[key, value], ...], ids, "seq"}, written into the reused line.
    line_.Clear();
    line_.BeginObject();
    line_.Key("time");
    line_.Int(now);
    line_.Key("name");
    line_.String(name);
    line_.Key("params");
    line_.BeginArray();
    for (const EventParameter& p : parameters) {
        line_.BeginArray();
        line_.String(p.name);
        // The branch is picked at compile time for each kind the parameter can hold; whatever is
        // neither string nor int64_t is written as a double. An integer parameter "level" of 3
        // gives ["level",3].
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    line_.String(v);
                else if constexpr (std::is_same_v<V, int64_t>)
                    line_.Int(v);
                else
                    line_.Double(v);
            },
            p.value);
        line_.EndArray();
    }
    line_.EndArray();
    EndLine(seq);
    // The upload row is built only when there is an uploader to take it; otherwise Emit ignores
    // the empty string.
    Emit(line_.text(), uploader_ ? ClickHouseRow::Event(ids_, seq, now, name, parameters) : std::string());
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (shutDown_) return;
    const int64_t now = WallClock::NowUnixSeconds();
    const uint64_t seq = linesQueued_ + 1;
    line_.Clear();
    line_.BeginObject();
    line_.Key("time");
    line_.Int(now);
    line_.Key("user_property");
    line_.String(name);
    line_.Key("value");
    line_.String(value);
    EndLine(seq);
    Emit(line_.text(), uploader_ ? ClickHouseRow::UserProperty(ids_, seq, now, name, value) : std::string());
}

void LocalAnalytics::EndLine(uint64_t seq) {
    line_.Key("installation_id");
    line_.String(ids_.installationId);
    line_.Key("session_id");
    line_.String(ids_.sessionId);
    line_.Key("seq");
    line_.UInt(seq);
    line_.EndObject();
}

// Counts the line even when there is neither writer nor uploader, so that "seq" goes on rising.
// `line` views the buffer of line_, which the next event overwrites.
void LocalAnalytics::Emit(std::string_view line, std::string row) {
    ++linesQueued_;
    if (uploader_) uploader_->Append(std::move(row));
    if (writer_) writer_->Append(line);
    ReportDrops(false);
}

uint64_t LocalAnalytics::linesDropped() const {
    // Adds up both destinations, so a line lost by the file and by the upload counts twice.
    return (writer_ ? writer_->dropped() : 0) + (uploader_ ? uploader_->dropped() : 0);
}

void LocalAnalytics::ReportDrops(bool always) {
    const uint64_t dropped = linesDropped();
    if (dropped == dropsReported_) return;
    const int64_t now = WallClock::NowUnixSeconds();
    // The first drop is reported at once, later ones at most every 10 seconds: after a report at
    // 100, new drops at 105 stay silent and appear in the total at 110. `always` lifts this wait,
    // but not the test above for something new.
    if (!always && dropsReported_ > 0 && now - lastDropReport_ < 10) return;
    dropsReported_ = dropped;
    lastDropReport_ = now;
    const uint64_t notWritten = writer_ ? writer_->dropped() : 0;
    const uint64_t notSent = uploader_ ? uploader_->dropped() : 0;
    std::string line = "ANALYTICS: " + std::to_string(dropped) + " event lines dropped so far";
    if (notWritten) line += "; " + std::to_string(notWritten) + " not written to " + eventFilePath();
    if (writer_ && !writer_->problem().empty()) line += " (" + writer_->problem() + ")";
    if (notSent) {
        line += "; " + std::to_string(notSent) + " not uploaded to " + options_.uploadUrl;
        if (!uploader_->lastFailure().empty()) line += " (last failure: " + uploader_->lastFailure() + ")";
    }
    Warn(line);
}

bool LocalAnalytics::WaitEventsSettled(uint64_t lines, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto left = [&] { return std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count(); };
    bool ok = true;
    // Both waits share one deadline. The call stands before `&& ok`, so the uploader is waited for
    // even when the file was late.
    if (writer_) ok = writer_->WaitWritten(lines, std::max(0.0, left())) && ok;
    if (uploader_) ok = uploader_->WaitSettled(lines, std::max(0.0, left())) && ok;
    return ok;
}

void LocalAnalytics::Shutdown(double seconds) {
    if (shutDown_) return;
    // Set first, so that new events are refused while the queues empty and a second call returns
    // at once.
    shutDown_ = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto left = [&] {
        return std::max(0.0, std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count());
    };
    // The source is stopped and the waits cancelled before the join, since the worker may be in
    // the middle of a read. The join has no limit of its own; the time it takes comes off what is
    // left for the two closes.
    if (source_) source_->Stop();
    fetchWork_->Cancel();  // a timeout's time on a clock that no longer runs
    {
        std::lock_guard lock(workMutex_);
        workerStop_ = true;
    }
    workWake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // The file first (it is local and fast), then the uploads with the time left.
    if (writer_) writer_->Close(left());
    if (uploader_) uploader_->Close(left());
    // After both closes, so that lines given up there are in the count.
    ReportDrops(true);
}

}  // namespace eng::local
