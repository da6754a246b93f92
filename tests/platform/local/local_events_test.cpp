// The embedded service's events: JSON lines in analytics.jsonl, in order, with typed values,
// written by a background writer; with an upload address, batches POSTed to a real local
// server, retried after a failure, dropped and counted when the queue overflows, and a flush
// at the end that gives up on time. Each line is byte for byte the JSON dump of its values.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/wall_clock.h"
#include "platform/local/local_analytics.h"
#include "support/engine_fixture.h"
#include "support/test_http_server.h"

using testing_support::TempDir;
using testing_support::TestHttpServer;

namespace {

std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    // A line that is not complete JSON makes parse throw and fails the test, so a half-written or
    // merged line can't slip through.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::shared_ptr<eng::local::LocalAnalytics> Service(const std::string& dataDir, const std::string& url = "",
                                                    eng::local::UploadOptions upload = {}) {
    // Each call makes a separate service with its own sequence numbers; two services given the
    // same folder share just the file.
    eng::local::LocalAnalyticsOptions o;
    o.dataDir = dataDir;
    o.uploadUrl = url;
    o.upload = upload;
    return std::make_shared<eng::local::LocalAnalytics>(o);
}

// Collects the lines POSTed to /events; the first `failFirst` POSTs are answered 500.
struct Collector {
    // The handler captures this, so a collector must stay where it was built, and the server it
    // refers to must outlive it.
    explicit Collector(TestHttpServer& s, int failFirst = 0) : server(s), failures(failFirst) {
        server.server.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            // Called before the lock is taken, so time spent in here does not hold up a test that
            // calls Lines().
            server.Arrive();
            std::lock_guard lock(mutex);
            ++posts;
            // A refused POST is counted, but its lines are not kept. When the same batch is sent
            // again its lines are stored once, so a duplicate in the list would be the service's
            // doing.
            if (failures > 0) {
                --failures;
                res.status = 500;
                return;
            }
            std::istringstream body(req.body);
            for (std::string line; std::getline(body, line);) lines.push_back(line);
            res.status = 200;
        });
    }
    // The server's handlers write here: they end before this does.
    ~Collector() { server.Stop(); }
    // Returns a copy made under the lock, because the handlers add lines from the server's
    // threads.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    TestHttpServer& server;
    std::mutex mutex;
    int failures = 0;
    int posts = 0;
    std::vector<std::string> lines;
};

}  // namespace

TEST(LocalEvents, EveryEventIsOneJsonLineInOrderWithTypedValues) {
    TempDir data;
    auto service = Service(data.str());
    service->SetUserProperty("user_first_open_time", "1798108200");
    service->LogEvent("level_show", {{"level", std::string("3")}, {"days", int64_t{1}}});
    service->LogEvent("probe", {{"f", 0.5}});
    service->LogEvent("click_go_home_button");
    // The lines are written in the background, so the file is read after the shutdown has flushed
    // them.
    service->Shutdown(2.0);
    const auto lines = ReadLines(service->eventFilePath());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["user_property"], "user_first_open_time");
    EXPECT_EQ(lines[0]["value"], "1798108200");
    EXPECT_EQ(lines[1]["name"], "level_show");
    // Parameters are a list of [name, value] pairs rather than an object, which keeps their order.
    // The text "3" stays text while the int64_t 1 becomes a number.
    EXPECT_EQ(lines[1]["params"], nlohmann::json::parse(R"([["level", "3"], ["days", 1]])"));
    EXPECT_TRUE(lines[1]["params"][1][1].is_number_integer());
    EXPECT_TRUE(lines[2]["params"][0][1].is_number_float());
    EXPECT_EQ(lines[3]["params"], nlohmann::json::array());
    for (const auto& l : lines) EXPECT_TRUE(l["time"].is_number_integer());
    EXPECT_EQ(service->linesDropped(), 0u);
}

TEST(LocalEvents, ALaterRunAppendsToTheSameFile) {
    TempDir data;
    for (int run = 0; run < 2; ++run) {
        // The service is shut down and destroyed at the end of each pass, so the second one opens
        // a file that is already complete and must not truncate it.
        auto service = Service(data.str());
        service->LogEvent("run_" + std::to_string(run));
        service->Shutdown(2.0);
    }
    const auto lines = ReadLines(data.str() + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "run_0");
    EXPECT_EQ(lines[1]["name"], "run_1");
}

TEST(LocalEvents, UploadsInBatchesAndRetriesAFailedBatch) {
    TempDir data;
    TestHttpServer server;
    Collector collector(server, /*failFirst=*/2);
    eng::local::UploadOptions upload;
    // A short first wait keeps the two refusals from slowing the test.
    upload.firstRetry = 0.01;
    upload.maxBatchLines = 50;
    auto service = Service(data.str(), server.Url("/events"), upload);
    for (int i = 0; i < 120; ++i) service->LogEvent("e", {{"i", int64_t{i}}});
    // Waits until all 120 lines are dealt with before shutting down, so the retries don't have to
    // fit into the two seconds of the final flush.
    ASSERT_TRUE(service->WaitEventsSettled(120, 10.0));
    service->Shutdown(2.0);
    const auto sent = collector.Lines();
    ASSERT_EQ(sent.size(), 120u) << "every line arrives once, the failed batch after its retries";
    // The upload carries rows of tarvex.events: parameter values as text.
    for (int i = 0; i < 120; ++i) EXPECT_EQ(nlohmann::json::parse(sent[i])["param_values"][0], std::to_string(i));
    // 120 lines at no more than 50 a batch need at least 50 + 50 + 20, three accepted POSTs, plus
    // the two refused. It is a lower bound because the uploader may send a smaller batch before
    // more lines have come in.
    EXPECT_GE(collector.posts, 3 + 2) << "at least three batches of at most 50, two of them refused first";
    EXPECT_EQ(service->linesDropped(), 0u);
    EXPECT_EQ(ReadLines(service->eventFilePath()).size(), 120u) << "the file has them all too";
}

TEST(LocalEvents, AFullQueueDropsLinesCountsThemAndTheFileKeepsThem) {
    TempDir data;
    TestHttpServer server;
    Collector collector(server);
    server.Shut();  // the first POST hangs: the queue behind it fills up
    eng::local::UploadOptions upload;
    upload.maxQueued = 10;
    upload.maxBatchLines = 5;
    // Long enough that the held POST does not time out and start a retry while the queue is being
    // counted.
    upload.readTimeout = 30.0;
    auto service = Service(data.str(), server.Url("/events"), upload);
    eng::HarnessOptions h;
    eng::Harness harness(h);  // the drop count goes to the engine's log
    std::vector<std::string> warnings;
    harness.engine().log().Subscribe([&](eng::LogLevel level, const std::string& text) {
        if (level == eng::LogLevel::Warning) warnings.push_back(text);
    });
    service->LogEvent("first");
    // Once the first line's POST has arrived, that line has left the queue. The 30 that follow
    // then meet an empty queue of 10, which makes the number dropped exact: 30 - 10 = 20.
    ASSERT_TRUE(server.WaitArrived(1, 10.0));
    for (int i = 0; i < 30; ++i) service->LogEvent("more");
    EXPECT_EQ(service->linesDropped(), 20u) << "10 wait in memory, 20 found the queue full";
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("dropped"), std::string::npos) << warnings[0];
    server.Open();
    service->Shutdown(2.0);
    // The held line and the 10 that were queued are delivered once the server opens. The file has
    // all 31, since a full upload queue does not affect it.
    EXPECT_EQ(collector.Lines().size(), 11u);
    EXPECT_EQ(ReadLines(service->eventFilePath()).size(), 31u);
}

TEST(LocalEvents, TheFlushAtTheEndGivesUpOnAServerThatNeverAnswers) {
    TempDir data;
    TestHttpServer server;
    Collector collector(server);
    server.Shut();
    eng::local::UploadOptions upload;
    upload.readTimeout = 60.0;
    auto service = Service(data.str(), server.Url("/events"), upload);
    for (int i = 0; i < 5; ++i) service->LogEvent("e");
    // Makes sure that a POST is under way, so the shutdown has a request to abandon and not just a
    // queue to empty.
    ASSERT_TRUE(server.WaitArrived(1, 10.0));
    const auto start = std::chrono::steady_clock::now();
    service->Shutdown(0.3);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The limit is far above the 0.3 s asked for, to allow for a slow machine, and far below the
    // read timeout.
    EXPECT_LT(took, 5.0) << "bounded by the flush time, not the read timeout of 60 s";
    // The lines in the unanswered POST count as dropped along with any still queued, since the
    // server never confirmed them.
    EXPECT_EQ(service->linesDropped(), 5u);
    EXPECT_EQ(ReadLines(service->eventFilePath()).size(), 5u) << "the file is written before the uploads";
}

namespace {

// The line the service wrote before it composed lines itself: nlohmann's compact dump of
// the same values, invalid UTF-8 replaced.
std::string DumpedEventLine(int64_t time, const std::string& name, const std::vector<eng::EventParameter>& params,
                            const eng::local::EventIds& ids, uint64_t seq) {
    // ordered_json keeps keys in the order they are added; plain json would sort them by name and
    // the bytes would not match.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const eng::EventParameter& p : params)
        std::visit([&](const auto& v) { list.push_back({p.name, v}); }, p.value);
    nlohmann::ordered_json line = {{"time", time},
                                   {"name", name},
                                   {"params", std::move(list)},
                                   {"installation_id", ids.installationId},
                                   {"session_id", ids.sessionId},
                                   {"seq", seq}};
    // An indent of -1 gives one compact line, and false leaves valid UTF-8 unescaped. The replace
    // handler writes U+FFFD for bad bytes, where the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Leaves the lines unparsed, because parsing would hide differences in spacing, key order, escapes
// and number format. A newline inside a value is escaped as \n, so splitting on real newlines is
// enough.
std::vector<std::string> RawLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct LineCase {
    const char* name;
    std::string eventName;
    std::vector<eng::EventParameter> params;
};

class EventLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(EventLineTest, TheLineIsByteForByteTheJsonDumpOfItsValues) {
    const LineCase& c = GetParam();
    TempDir data;
    auto service = Service(data.str());
    // The service stamps the time itself, so the test can't know it exactly. Every second from
    // before to after is tried, which covers a clock that ticks during the calls.
    const int64_t before = eng::WallClock::NowUnixSeconds();
    service->LogEvent(c.eventName, c.params);
    service->LogEvent(c.eventName, c.params);  // the reused line starts afresh
    const int64_t after = eng::WallClock::NowUnixSeconds();
    service->Shutdown(2.0);
    const auto lines = RawLines(service->eventFilePath());
    ASSERT_EQ(lines.size(), 2u);
    // A new service numbers its lines from 1. The second line has to match with seq 2 and nothing
    // left over from the first.
    for (uint64_t seq = 1; seq <= 2; ++seq) {
        const std::string& got = lines[seq - 1];
        bool matched = false;
        for (int64_t t = before; t <= after && !matched; ++t)
            matched = got == DumpedEventLine(t, c.eventName, c.params, service->ids(), seq);
        EXPECT_TRUE(matched) << got << "\nexpected "
                             << DumpedEventLine(before, c.eventName, c.params, service->ids(), seq);
    }
}

// The smallest int64_t is written as a subtraction because its digits alone don't fit the type.
// 2.0 keeps its fraction and -0.0 its sign, while nan and infinity become null, as JSON has
// neither. Control bytes below 0x20 are escaped but 0x7f is not, and "a\0b" needs its length of 3
// or it would end at the zero byte. The invalid texts are a character cut short, an overlong form,
// a surrogate and a stray continuation byte.
INSTANTIATE_TEST_SUITE_P(
    Values, EventLineTest,
    ::testing::Values(
        LineCase{"NoParameters", "click_go_home_button", {}},
        LineCase{"TextAndWholeNumbers",
                 "level_show",
                 {{"level", std::string("3")}, {"days", int64_t{1}}, {"big", int64_t{-9223372036854775807LL - 1}}}},
        LineCase{"Fractions",
                 "probe",
                 {{"half", 0.5},
                  {"whole", 2.0},
                  {"tiny", 1e-7},
                  {"huge", 1e20},
                  {"third", 1.0 / 3.0},
                  {"negzero", -0.0},
                  {"nan", std::nan("")},
                  {"inf", HUGE_VAL}}},
        LineCase{"EscapedText",
                 "quote\"back\\slash",
                 {{"ctl", std::string("tab\tnl\ncr\rbs\bff\f\x01\x1f\x7f")}, {"nul", std::string("a\0b", 3)}}},
        LineCase{"Utf8Text", "caf\xc3\xa9", {{"snow", std::string("\xe2\x98\x83 \xf0\x9f\x8e\x84")}}},
        LineCase{"InvalidUtf8IsReplaced",
                 "bad\xff",
                 {{"cut", std::string("x\xe2\x98")},
                  {"overlong", std::string("\xc0\xaf")},
                  {"surrogate", std::string("\xed\xa0\x80")},
                  {"stray", std::string("a\x80z")}}}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST(LocalEvents, AUserPropertyLineIsByteForByteTheJsonDumpOfItsValues) {
    TempDir data;
    auto service = Service(data.str());
    const int64_t before = eng::WallClock::NowUnixSeconds();
    // The quotes and the newline must be escaped in both name and value; a raw newline would split
    // the record and make two lines of it.
    service->SetUserProperty("first \"open\"", "1798108200\n");
    const int64_t after = eng::WallClock::NowUnixSeconds();
    service->Shutdown(2.0);
    const auto lines = RawLines(service->eventFilePath());
    ASSERT_EQ(lines.size(), 1u);
    bool matched = false;
    for (int64_t t = before; t <= after && !matched; ++t) {
        // The record has user_property and value where an event has name and params; the ids and
        // the sequence number follow in the same order.
        nlohmann::ordered_json line = {{"time", t},
                                       {"user_property", "first \"open\""},
                                       {"value", "1798108200\n"},
                                       {"installation_id", service->ids().installationId},
                                       {"session_id", service->ids().sessionId},
                                       {"seq", 1}};
        matched = lines[0] == line.dump();
    }
    EXPECT_TRUE(matched) << lines[0];
}

}  // namespace
