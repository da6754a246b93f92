// The services' network time on their host's clock, against a real local HTTP server: headless,
// a served document is in at the frame after it was asked for however long the server takes,
// a server that never answers falls back at the read timeout counted on the virtual clock, and
// an upload's back-offs and timeouts pass on the virtual clock, to the frame; in a window
// (every backend but the headless one) no frame waits while the server holds the answer.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/headless/harness.h"
#include "platform/local/event_uploader.h"
#include "platform/local/local_analytics.h"
#include "support/engine_fixture.h"
#include "support/test_http_server.h"

using testing_support::TempDir;
using testing_support::TestHttpServer;

namespace {

// A backend as the window's is for this purpose: not headless, and its services' work on the
// real clock it does not replace.
class WindowLikeBackend final : public eng::Backend {
  public:
    const char* Name() const override { return "window-like"; }
    bool IsHeadless() const override { return false; }
    void PollEvents(eng::Engine&) override {}
    void Render(eng::Engine&) override {}
    glm::ivec2 ScreenSize() const override { return {540, 960}; }
    float Dpi() const override { return 160.0f; }
    bool OpenURL(const std::string&) override { return true; }
    std::string DefaultDataDir() const override { return ""; }
};

// The service's completions, queued from its worker and run on the test's (main) thread.
class Completions {
  public:
    explicit Completions(eng::AnalyticsService& service) {
        service.SetMainThreadExecutor([this](eng::AnalyticsService::Continuation c) {
            std::lock_guard lock(mutex_);
            queued_.push_back(std::move(c));
        });
    }
    // Runs what is queued; how many there were.
    size_t Run() {
        std::vector<eng::AnalyticsService::Continuation> now;
        {
            std::lock_guard lock(mutex_);
            now.swap(queued_);
        }
        for (auto& c : now) c();
        return now.size();
    }

  private:
    std::mutex mutex_;
    std::vector<eng::AnalyticsService::Continuation> queued_;
};

std::shared_ptr<eng::local::LocalAnalytics> Service(const std::string& dataDir, const std::string& source,
                                                    double readTimeout) {
    eng::local::LocalAnalyticsOptions o;
    o.dataDir = dataDir;
    o.remoteConfigSource = source;
    o.sourceLimits.connectTimeout = 1.0;
    o.sourceLimits.readTimeout = readTimeout;
    return std::make_shared<eng::local::LocalAnalytics>(o);
}

// A document served once the test lets the request go (it arrives with the gate shut).
void ServeHeldDocument(TestHttpServer& server) {
    server.server.Get("/c", [&server](const httplib::Request&, httplib::Response& res) {
        server.Arrive();
        res.set_content(R"({"inter_period": 9})", "application/json");
    });
    server.Shut();
}

eng::HarnessOptions Empty(const TempDir& content) {
    eng::HarnessOptions h;
    h.contentDir = content.str();
    return h;
}

}  // namespace

TEST(NetworkTime, HeadlessAServedDocumentIsInAtTheFrameAfterItWasAskedForHoweverLongTheServerTakes) {
    TempDir data, content;
    TestHttpServer server;
    ServeHeldDocument(server);
    auto service = Service(data.str(), server.Url("/c"), 30.0);
    eng::Harness harness(Empty(content));
    service->UseClockOf(harness.backend());
    Completions completions(*service);
    // The server answers only once the request has reached it, on another thread: real time
    // passes, the next frame boundary waits for it.
    std::thread letGo([&] {
        server.WaitArrived(1, 10.0);
        server.Open();
    });
    eng::TaskState state = eng::TaskState::Canceled;
    service->FetchAsync(0, [&](eng::TaskState s) { state = s; });
    harness.Step(1);
    EXPECT_EQ(completions.Run(), 1u) << "the answer was handed over before the frame began";
    EXPECT_EQ(state, eng::TaskState::Completed);
    letGo.join();
    service->Shutdown(1.0);
}

TEST(NetworkTime, HeadlessAServerThatNeverAnswersFallsBackAtTheReadTimeoutOnTheVirtualClock) {
    TempDir data, content;
    TestHttpServer server;
    ServeHeldDocument(server);  // and never let go until the test ends
    auto service = Service(data.str(), server.Url("/c"), 0.5);
    std::vector<std::string> warnings;
    eng::Harness harness(Empty(content));
    harness.engine().log().Subscribe([&](eng::LogLevel, const std::string& text) { warnings.push_back(text); });
    service->UseClockOf(harness.backend());
    Completions completions(*service);
    eng::TaskState state = eng::TaskState::Canceled;
    service->FetchAsync(0, [&](eng::TaskState s) { state = s; });
    int landed = -1;
    for (int frame = 1; frame <= 120 && landed < 0; ++frame) {
        harness.Step(1);
        if (completions.Run() > 0) landed = frame;
    }
    // Asked for before frame 1; its boundary (1/60 s) begins the 0.5 s: frame 31 (31/60 s).
    EXPECT_EQ(landed, 31);
    EXPECT_EQ(state, eng::TaskState::Faulted);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("timed out"), std::string::npos) << warnings.back();
    server.Open();
    service->Shutdown(1.0);
}

TEST(NetworkTime, InAWindowNoFrameWaitsWhileTheServerHoldsTheAnswer) {
    TempDir data, content;
    TestHttpServer server;
    ServeHeldDocument(server);
    // A frame that waited for the request would wait out its 0.5 s read timeout and find the
    // failure handed over.
    auto service = Service(data.str(), server.Url("/c"), 0.5);
    eng::EngineConfig cfg;
    cfg.contentDir = content.str();
    cfg.memoryStore = true;
    eng::Engine engine(std::move(cfg), std::make_unique<WindowLikeBackend>());
    service->UseClockOf(engine.backend());
    Completions completions(*service);
    service->FetchAsync(0, nullptr);
    ASSERT_TRUE(server.WaitArrived(1, 10.0)) << "the request is in flight";
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_EQ(completions.Run(), 0u) << "a frame waited for the network";
    EXPECT_EQ(service->fetchesRunning(), 1);
    server.Open();
    ASSERT_TRUE(service->WaitFetchesDone(10.0));
    EXPECT_EQ(completions.Run(), 1u);
    service->Shutdown(1.0);
}

namespace {

// POST /e: answered with `status`, counting arrivals; with `hold`, held at the gate instead.
struct UploadEndpoint {
    UploadEndpoint(TestHttpServer& s, int answer, bool hold) : server(s), status(answer) {
        server.server.Post("/e", [this](const httplib::Request&, httplib::Response& res) {
            ++arrivals;
            server.Arrive();
            res.status = status;
        });
        if (hold) server.Shut();
    }
    TestHttpServer& server;
    int status;
    std::atomic<int> arrivals{0};
};

// The arrivals seen after each of `frames` frames.
std::vector<int> ArrivalsByFrame(eng::Harness& harness, UploadEndpoint& endpoint, int frames) {
    std::vector<int> seen{0};
    for (int i = 1; i <= frames; ++i) {
        harness.Step(1);
        seen.push_back(endpoint.arrivals.load());
    }
    return seen;
}

}  // namespace

TEST(NetworkTime, HeadlessAnUploadsRetriesComeAtTheirBackOffsOnTheVirtualClock) {
    TempDir content;
    TestHttpServer server;
    UploadEndpoint endpoint(server, 503, false);
    eng::local::UploadOptions o;
    o.firstRetry = 0.5;
    o.maxRetry = 30.0;
    eng::local::EventUploader uploader(*eng::local::HttpUrl::Parse(server.Url("/e")), o);
    eng::Harness harness(Empty(content));
    uploader.UseWork(harness.backend().NewOutsideWork());
    uploader.Append("{\"seq\":1}");
    const std::vector<int> seen = ArrivalsByFrame(harness, endpoint, 215);
    // Sent before frame 1's boundary; back-offs of 0.5, 1 and 2 s from it: frames 31, 91, 211.
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[30], 1);
    EXPECT_EQ(seen[31], 2);
    EXPECT_EQ(seen[90], 2);
    EXPECT_EQ(seen[91], 3);
    EXPECT_EQ(seen[210], 3);
    EXPECT_EQ(seen[211], 4);
    uploader.Close(0.1);  // waiting on a clock that no longer runs: given up
    EXPECT_EQ(uploader.dropped(), 1u);
}

TEST(NetworkTime, HeadlessAnUploadToAServerThatNeverAnswersHoldsEachBoundaryOnlyUntilItsTimeout) {
    TempDir content;
    TestHttpServer server;
    UploadEndpoint endpoint(server, 200, true);
    eng::local::UploadOptions o;
    o.firstRetry = 0.5;
    o.readTimeout = 0.3;
    o.overallTimeout = 5.0;
    eng::local::EventUploader uploader(*eng::local::HttpUrl::Parse(server.Url("/e")), o);
    eng::Harness harness(Empty(content));
    uploader.UseWork(harness.backend().NewOutsideWork());
    uploader.Append("{\"seq\":1}");
    const std::vector<int> seen = ArrivalsByFrame(harness, endpoint, 70);
    // The first POST's 0.3 s read timeout runs from frame 1 (to frame 19), then 0.5 s of
    // back-off: the second POST at frame 49; its own timeout and back-off pass beyond frame 70.
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[48], 1);
    EXPECT_EQ(seen[49], 2);
    EXPECT_EQ(seen[70], 2);
    server.Open();
    uploader.Close(0.1);
}
