// What an analytics event costs the main thread: events per second through the game's gate
// (FirebaseManager::LogEvent, with its typed conversion and debug line) into the embedded
// service's file sink, and the longest single LogEvent call while 10,000 events are written
// to analytics.jsonl and uploaded to a local HTTP server (the target is under 0.1 ms: no
// frame waits on the disk or the network). The files live in the temporary folder.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "alloc_counter.h"
#include "app/component_table.h"
#include "platform/headless/harness.h"
#include "platform/local/local_analytics.h"
#include "scratch_dir.h"
#include "services/firebase_manager.h"
#include "services/tracker/general_game_event_tracker.h"
#include "util/do_on_main_thread.h"

namespace {

using Scratch = bench_support::ScratchDir;

// An engine with a main-thread dispatcher and the embedded service, brought up as the game
// brings it up, so that LogEvent sends.
struct Setup {
    explicit Setup(eng::local::LocalAnalyticsOptions o) {
        service = std::make_shared<eng::local::LocalAnalytics>(std::move(o));
        tarvex::FirebaseManager::ResetForTests();
        eng::HarnessOptions h;
        h.registerComponents = RegisterGameComponents;
        h.services.SetAnalytics(service);
        harness = std::make_unique<eng::Harness>(h);
        eng::GameObject::Create("MainThreadDispatcher")->AddComponent<tarvex::DoOnMainThread>();
        tarvex::FirebaseManager::GetInstance().CheckAndFixDependenciesAsync(nullptr, nullptr);
        harness->Step();
    }
    ~Setup() {
        service->Shutdown(2.0);
        harness.reset();
        tarvex::FirebaseManager::ResetForTests();
    }
    std::shared_ptr<eng::local::LocalAnalytics> service;
    std::unique_ptr<eng::Harness> harness;
};

// The game's most common event shape: a level text and the day count.
void RaiseOne(int i) {
    tarvex::FirebaseManager::LogEvent("level_show", {"level", std::to_string(i % 110 + 1), "days", 3});
}

void BM_LogEventIntoTheFile(benchmark::State& state) {
    Scratch dir;
    eng::local::LocalAnalyticsOptions o;
    o.dataDir = dir.str();
    Setup s(o);
    int i = 0;
    for (auto _ : state) RaiseOne(i++);
    s.service->WaitEventsSettled(s.service->linesQueued(), 30.0);
    state.SetItemsProcessed(state.iterations());
    state.counters["dropped"] = static_cast<double>(s.service->linesDropped());
}
BENCHMARK(BM_LogEventIntoTheFile);

// The whole path of the game's events, from the catalogue through the gate (typed conversion,
// debug line) into the embedded service, with the service ready: after the first few events
// of each shape the gate reuses its storage ("allocs_per_event"; the level texts here are
// short enough to need no heap storage).
void BM_GateLogEventAllocations(benchmark::State& state) {
    using tarvex::VantroEventTracker::GeneralGameEventTracker;
    Scratch dir;
    eng::local::LocalAnalyticsOptions o;
    o.dataDir = dir.str();
    Setup s(o);
    auto raise = [](int i) {
        const std::string level = std::to_string(i % 110 + 1);
        GeneralGameEventTracker::LogGameOver(level, tarvex::VantroEventTracker::GameResult::Win, 80, 12);
        GeneralGameEventTracker::LogRewardComplete(tarvex::VantroEventTracker::AdsType::Revive,
                                                   tarvex::VantroEventTracker::AdsSource::InGame);
        GeneralGameEventTracker::LogBannerShow();
    };
    for (int i = 0; i < 100; ++i) raise(i);  // the buffers reach their size
    s.service->WaitEventsSettled(s.service->linesQueued(), 30.0);
    int i = 0;
    const uint64_t before = bench::ThreadHeapAllocations();
    for (auto _ : state) raise(i++);
    const uint64_t allocations = bench::ThreadHeapAllocations() - before;
    state.counters["allocs_per_event"] =
        static_cast<double>(allocations) / static_cast<double>(3 * std::max<int64_t>(1, state.iterations()));
    s.service->WaitEventsSettled(s.service->linesQueued(), 30.0);
    state.counters["dropped"] = static_cast<double>(s.service->linesDropped());
}
BENCHMARK(BM_GateLogEventAllocations);

// The embedded service's own share of an event, called directly with parameters made once:
// the line is written into a reused buffer and queued into the writer's reused buffer, so
// after the first few events the main thread allocates nothing ("allocs_per_event").
void BM_ServiceLogEventAllocations(benchmark::State& state) {
    Scratch dir;
    eng::local::LocalAnalyticsOptions o;
    o.dataDir = dir.str();
    auto service = std::make_shared<eng::local::LocalAnalytics>(o);
    const std::vector<eng::EventParameter> params = {
        {"level", std::string("level_105_of_the_ring")}, {"days", int64_t{3}}, {"share", 0.25}};
    for (int i = 0; i < 100; ++i) service->LogEvent("level_show", params);  // the buffers reach their size
    service->WaitEventsSettled(service->linesQueued(), 30.0);
    const uint64_t before = bench::ThreadHeapAllocations();
    for (auto _ : state) service->LogEvent("level_show", params);
    const uint64_t allocations = bench::ThreadHeapAllocations() - before;
    state.counters["allocs_per_event"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    service->Shutdown(5.0);
    state.counters["dropped"] = static_cast<double>(service->linesDropped());
}
BENCHMARK(BM_ServiceLogEventAllocations);

// The longest call among 10,000, with the writer and the uploader busy behind it.
void BM_LongestStallWhileWritingAndUploading(benchmark::State& state) {
    constexpr int kEvents = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        Scratch dir;
        httplib::Server server;
        std::atomic<size_t> received{0};
        server.Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
            received += static_cast<size_t>(std::count(req.body.begin(), req.body.end(), '\n'));
            res.status = 200;
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        eng::local::LocalAnalyticsOptions o;
        o.dataDir = dir.str();
        o.uploadUrl = "http://127.0.0.1:" + std::to_string(port) + "/events";
        double longest = 0.0, total = 0.0;
        std::vector<double> calls;
        calls.reserve(kEvents);
        {
            Setup s(o);
            state.ResumeTiming();
            for (int i = 0; i < kEvents; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                RaiseOne(i);
                const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                longest = std::max(longest, took);
                total += took;
                calls.push_back(took);
            }
            state.PauseTiming();
            s.service->WaitEventsSettled(kEvents, 30.0);
            state.counters["uploaded"] = static_cast<double>(received.load());
            state.counters["dropped"] = static_cast<double>(s.service->linesDropped());
        }
        server.stop();
        serving.join();
        state.counters["longest_call_ms"] = longest * 1e3;
        state.counters["mean_call_us"] = total / kEvents * 1e6;
        std::sort(calls.begin(), calls.end());
        state.counters["p99_call_us"] = calls[calls.size() * 99 / 100] * 1e6;
        state.counters["p999_call_us"] = calls[calls.size() * 999 / 1000] * 1e6;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongestStallWhileWritingAndUploading)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
