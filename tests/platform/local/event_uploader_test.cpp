// The event upload against a real local HTTP server that misbehaves: answers that say "come
// back later" are retried until the batch goes through, a server that fails on a batch gets
// a few tries, a refusal is final; the back-off doubles; a server that is gone and comes back
// on the same port gets every line that waited; the flush at the end is bounded whatever the
// server does; credentials go as basic authentication.
#include "platform/local/event_uploader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>

#include "support/test_http_server.h"

using eng::local::EventUploader;
using eng::local::HttpUrl;
using eng::local::UploadOptions;
using testing_support::TestHttpServer;

namespace {

using Clock = std::chrono::steady_clock;

// Answers POST /insert: the first `failures` with `failStatus`, then 200, keeping the lines
// of each accepted body and the arrival time and Authorization header of every request.
struct Endpoint {
    Endpoint(TestHttpServer& s, int failStatus, int failures) : server(s), status(failStatus), left(failures) {
        server.server.Post("/insert", [this](const httplib::Request& req, httplib::Response& res) {
            server.Arrive();
            std::lock_guard lock(mutex);
            arrivals.push_back(Clock::now());
            authorization.push_back(req.get_header_value("Authorization"));
            if (left > 0) {
                --left;
                res.status = status;
                return;
            }
            std::istringstream body(req.body);
            for (std::string line; std::getline(body, line);) lines.push_back(line);
            res.status = 200;
        });
    }
    ~Endpoint() { server.Stop(); }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    TestHttpServer& server;
    std::mutex mutex;
    int status;
    int left;
    std::vector<std::string> lines;
    std::vector<Clock::time_point> arrivals;
    std::vector<std::string> authorization;
};

HttpUrl UrlOf(const std::string& text) { return *HttpUrl::Parse(text); }

UploadOptions Quick() {
    UploadOptions o;
    o.firstRetry = 0.02;
    o.maxRetry = 0.16;
    o.connectTimeout = 1.0;
    o.readTimeout = 5.0;
    return o;
}

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("{\"seq\":" + std::to_string(i) + "}");
    return out;
}

struct Case {
    const char* what;
    int status;      // the answer to the first `failures` POSTs
    int failures;    // how many are answered so
    int maxTries;    // UploadOptions::maxTries
    bool delivered;  // the batch arrives in the end
    int posts;       // POSTs of the one batch in all
};

class UploadAnswers : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(UploadAnswers, TheBatchIsRetriedOrDroppedAsTheAnswerSays) {
    const Case& c = GetParam();
    TestHttpServer server;
    Endpoint endpoint(server, c.status, c.failures);
    UploadOptions o = Quick();
    o.maxTries = c.maxTries;
    EventUploader uploader(UrlOf(server.Url("/insert")), o);
    const auto lines = Numbered(20);
    for (const auto& l : lines) uploader.Append(l);
    ASSERT_TRUE(uploader.WaitSettled(20, 20.0)) << c.what;
    EXPECT_EQ(server.arrived(), c.posts) << c.what;
    if (c.delivered) {
        EXPECT_EQ(endpoint.Lines(), lines) << c.what << ": every line once, in order";
        EXPECT_EQ(uploader.dropped(), 0u) << c.what;
    } else {
        EXPECT_TRUE(endpoint.Lines().empty()) << c.what;
        EXPECT_EQ(uploader.dropped(), 20u) << c.what;
        EXPECT_EQ(uploader.lastFailure(), "HTTP " + std::to_string(c.status)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UploadAnswers,
                         ::testing::Values(Case{"503 busy, more times than maxTries", 503, 8, 3, true, 9},
                                           Case{"429 too many requests", 429, 6, 3, true, 7},
                                           Case{"502 bad gateway", 502, 4, 2, true, 5},
                                           Case{"500 twice, within maxTries", 500, 2, 3, true, 3},
                                           Case{"500 until maxTries runs out", 500, 10, 3, false, 3},
                                           Case{"400 refused at once", 400, 10, 5, false, 1},
                                           Case{"422 refused at once", 422, 10, 5, false, 1}));

namespace {

// Answers POST /insert with 413 when the body has more than `maxLines` lines or holds
// `refused`, else keeps its lines.
struct SizeLimitedEndpoint {
    SizeLimitedEndpoint(TestHttpServer& s, size_t maxLines, std::string refused = "") : server(s) {
        server.server.Post("/insert", [this, maxLines, refused](const httplib::Request& req, httplib::Response& res) {
            server.Arrive();
            std::vector<std::string> got;
            std::istringstream body(req.body);
            for (std::string line; std::getline(body, line);) got.push_back(line);
            std::lock_guard lock(mutex);
            bodies.push_back(got.size());
            if (got.size() > maxLines || (!refused.empty() && req.body.find(refused) != std::string::npos)) {
                res.status = 413;
                return;
            }
            lines.insert(lines.end(), got.begin(), got.end());
            res.status = 200;
        });
    }
    ~SizeLimitedEndpoint() { server.Stop(); }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    TestHttpServer& server;
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<size_t> bodies;  // lines in each POST, in order
};

}  // namespace

TEST(EventUploader, ABatchTooLargeIsSentAgainAsItsHalvesUntilItFits) {
    TestHttpServer server;
    SizeLimitedEndpoint endpoint(server, 4);
    EventUploader uploader(UrlOf(server.Url("/insert")), Quick());
    const auto lines = Numbered(20);
    // The first line's POST is held while the other 19 queue up behind it as one batch.
    server.Shut();
    uploader.Append(lines[0]);
    ASSERT_TRUE(server.WaitArrived(1, 10.0));
    for (size_t i = 1; i < lines.size(); ++i) uploader.Append(lines[i]);
    server.Open();
    ASSERT_TRUE(uploader.WaitSettled(20, 20.0));
    EXPECT_EQ(endpoint.Lines(), lines) << "every line once, in order";
    EXPECT_EQ(uploader.sent(), 20u);
    EXPECT_EQ(uploader.dropped(), 0u);
    // Each refused part is followed by its first half (how the lines fell into batches
    // depends on when the upload thread woke).
    std::lock_guard lock(endpoint.mutex);
    size_t refused = 0;
    for (size_t i = 0; i < endpoint.bodies.size(); ++i) {
        if (endpoint.bodies[i] <= 4) continue;
        ++refused;
        ASSERT_LT(i + 1, endpoint.bodies.size());
        EXPECT_EQ(endpoint.bodies[i + 1], endpoint.bodies[i] / 2) << ::testing::PrintToString(endpoint.bodies);
    }
    EXPECT_GT(refused, 0u) << "the test needs a batch over the server's limit";
}

TEST(EventUploader, ASingleRowTooLargeIsDroppedAndNamedTheOthersAllArrive) {
    TestHttpServer server;
    SizeLimitedEndpoint endpoint(server, 1000, "\"big\"");
    EventUploader uploader(UrlOf(server.Url("/insert")), Quick());
    auto lines = Numbered(7);
    const std::string big = "{\"seq\":99,\"big\":\"" + std::string(200, 'x') + "\"}";
    lines.insert(lines.begin() + 3, big);
    for (const auto& l : lines) uploader.Append(l);
    ASSERT_TRUE(uploader.WaitSettled(8, 20.0));
    auto others = lines;
    others.erase(others.begin() + 3);
    EXPECT_EQ(endpoint.Lines(), others) << "every other line once, in order";
    EXPECT_EQ(uploader.sent(), 7u);
    EXPECT_EQ(uploader.dropped(), 1u);
    const std::string failure = uploader.lastFailure();
    EXPECT_EQ(
        failure.find("HTTP 413 for a single row of " + std::to_string(big.size()) + " bytes, dropped: {\"seq\":99"), 0u)
        << failure;
}

TEST(EventUploader, TheBackOffDoublesUpToItsLongest) {
    TestHttpServer server;
    Endpoint endpoint(server, 503, 6);
    UploadOptions o = Quick();
    o.firstRetry = 0.05;
    o.maxRetry = 0.2;
    EventUploader uploader(UrlOf(server.Url("/insert")), o);
    uploader.Append("{}");
    ASSERT_TRUE(uploader.WaitSettled(1, 20.0));
    ASSERT_EQ(endpoint.arrivals.size(), 7u);
    // The waits between sends: 0.05, 0.1, 0.2, then 0.2 each (never shorter than that).
    const double wanted[] = {0.05, 0.1, 0.2, 0.2, 0.2, 0.2};
    for (size_t i = 1; i < endpoint.arrivals.size(); ++i) {
        const double gap = std::chrono::duration<double>(endpoint.arrivals[i] - endpoint.arrivals[i - 1]).count();
        EXPECT_GE(gap, wanted[i - 1] * 0.95) << "wait before send " << i + 1;
    }
}

TEST(EventUploader, AServerThatIsGoneAndComesBackGetsEveryLine) {
    int port = 0;
    {
        TestHttpServer probe;  // a free port, then nobody on it
        port = probe.port();
    }
    UploadOptions o = Quick();
    o.maxTries = 2;  // only failures of the server itself count; no answer at all never does
    EventUploader uploader(UrlOf("http://127.0.0.1:" + std::to_string(port) + "/insert"), o);
    const auto lines = Numbered(1200);
    for (const auto& l : lines) uploader.Append(l);
    // Until a send has failed the test cannot tell "not tried yet" from "failing".
    for (int i = 0; i < 1000 && uploader.lastFailure().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(uploader.lastFailure().empty()) << "the first send met nobody";
    EXPECT_EQ(uploader.sent(), 0u);

    httplib::Server back;
    std::mutex mutex;
    std::vector<std::string> received;
    back.Post("/insert", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        std::istringstream body(req.body);
        for (std::string line; std::getline(body, line);) received.push_back(line);
        res.status = 200;
    });
    ASSERT_TRUE(back.bind_to_port("127.0.0.1", port)) << "port " << port << " taken meanwhile";
    std::thread serving([&] { back.listen_after_bind(); });
    const bool settled = uploader.WaitSettled(1200, 20.0);
    back.stop();
    serving.join();
    ASSERT_TRUE(settled);
    EXPECT_EQ(uploader.dropped(), 0u);
    EXPECT_EQ(received, lines) << "every line once, in order, after the server came back";
}

TEST(EventUploader, TheFlushAtTheEndIsBoundedWhenNobodyIsThere) {
    int port = 0;
    {
        TestHttpServer probe;
        port = probe.port();
    }
    UploadOptions o = Quick();
    EventUploader uploader(UrlOf("http://127.0.0.1:" + std::to_string(port) + "/insert"), o);
    for (const auto& l : Numbered(50)) uploader.Append(l);
    const auto start = Clock::now();
    uploader.Close(0.3);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LT(took, 2.0) << "retries without end stop when the flush time is up";
    EXPECT_EQ(uploader.dropped(), 50u);
    uploader.Append("late");
    EXPECT_EQ(uploader.dropped(), 51u) << "a line after the close is counted, not kept";
}

TEST(EventUploader, TheFlushAtTheEndSendsWhatIsQueued) {
    TestHttpServer server;
    Endpoint endpoint(server, 200, 0);
    UploadOptions o = Quick();
    o.maxBatchLines = 100;
    EventUploader uploader(UrlOf(server.Url("/insert")), o);
    const auto lines = Numbered(1000);
    for (const auto& l : lines) uploader.Append(l);
    uploader.Close(2.0);
    EXPECT_EQ(endpoint.Lines(), lines);
    EXPECT_GE(server.arrived(), 10) << "batches of at most 100 lines";
}

TEST(EventUploader, CredentialsGoAsBasicAuthenticationOnlyWhenGiven) {
    for (const bool given : {false, true}) {
        TestHttpServer server;
        Endpoint endpoint(server, 200, 0);
        UploadOptions o = Quick();
        if (given) {
            o.user = "writer";
            o.password = "s3cret";
        }
        EventUploader uploader(UrlOf(server.Url("/insert")), o);
        uploader.Append("{}");
        ASSERT_TRUE(uploader.WaitSettled(1, 10.0));
        ASSERT_EQ(endpoint.authorization.size(), 1u);
        // base64("writer:s3cret")
        EXPECT_EQ(endpoint.authorization[0], given ? "Basic d3JpdGVyOnMzY3JldA==" : "");
    }
}
