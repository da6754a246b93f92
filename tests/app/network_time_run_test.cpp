// Network time of headless runs through the game binary, against a real local HTTP server:
// four runs that fetch the remote document over http land it at the frame a file lands at,
// and trace the same from there on as the file's run; four runs against a server that never
// answers fall back to the defaults at the same frame, the read timeout after the fetch on
// the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/engine_fixture.h"
#include "support/game_binary.h"
#include "support/json_lines.h"
#include "support/test_http_server.h"

using testing_support::GameProcess;
using testing_support::ReadJsonLines;
using testing_support::TempDir;
using testing_support::TestHttpServer;

namespace {

constexpr const char* kDocument = R"({"inter_period": 20, "enable_banner": false})";

// The run's trace, each line without its wall-clock stamp.
std::vector<std::string> Trace(const TempDir& dir) {
    std::vector<std::string> lines;
    for (nlohmann::json j : ReadJsonLines(dir.path() / "t.jsonl")) {
        j.erase("wall");
        lines.push_back(j.dump());
    }
    return lines;
}

// Starts a headless run of `seconds` on its own data folder with the remote document from
// `source`, the same seed, clock and autopilot for every run.
std::unique_ptr<GameProcess> Start(const TempDir& dir, const std::string& source, const std::string& seconds) {
    return std::make_unique<GameProcess>(
        std::vector<std::string>{"--headless", "--data-dir", dir.str() + "/data", "--seed", "5", "--now",
                                 "2026-12-24T10:30", "--play-now", "--bot", "--remote-config", source, "--seconds",
                                 seconds, "--trace", dir.str() + "/t.jsonl"},
        dir.str() + "/stderr.txt");
}

// The frame of the first trace line that holds `text` (a log line or an event's name), or -1.
int64_t FrameOf(const TempDir& dir, const std::string& text) {
    for (const auto& j : ReadJsonLines(dir.path() / "t.jsonl")) {
        const std::string line = j.dump();
        if (line.find(text) != std::string::npos) return j["frame"].get<int64_t>();
    }
    return -1;
}

// Where the runs' traces first differ from the first's, for the failure message.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "line " + std::to_string(i + 1) + ":\n  " + a[i] + "\n  " + b[i];
    return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

}  // namespace

TEST(NetworkTimeRun, FourRunsLandAServedDocumentAtTheFrameOfAFileAndTraceAsItDoesFromThere) {
    TestHttpServer server;
    server.server.Get("/rc.json", [&](const httplib::Request&, httplib::Response& res) {
        server.Arrive();
        res.set_content(kDocument, "application/json");
    });
    // No answer until all four have asked: real time passes, differently for each run.
    server.Shut();
    std::thread letGo([&] {
        server.WaitArrived(4, 60.0);
        server.Open();
    });
    std::vector<TempDir> dirs(4);
    std::vector<std::unique_ptr<GameProcess>> games;
    for (const TempDir& dir : dirs) games.push_back(Start(dir, server.Url("/rc.json"), "12"));
    TempDir fileRun;
    fileRun.Write("rc.json", kDocument);
    std::unique_ptr<GameProcess> fromFile = Start(fileRun, fileRun.str() + "/rc.json", "12");
    for (auto& g : games) ASSERT_EQ(g->Wait(), 0) << g->StandardError();
    ASSERT_EQ(fromFile->Wait(), 0) << fromFile->StandardError();
    letGo.join();

    const int64_t fileFrame = FrameOf(fileRun, "remoteconfig_fetched");
    ASSERT_GE(fileFrame, 0) << "the file's document was fetched";
    const std::vector<std::string> expected = Trace(fileRun);
    // The first line of the remote configuration on: the whole trace, as nothing comes before it
    // but the start-up, which is the same in every run.
    const int64_t fetching = FrameOf(fileRun, "Fetching data...");
    ASSERT_GE(fetching, 0);
    for (const TempDir& dir : dirs) {
        EXPECT_EQ(FrameOf(dir, "remoteconfig_fetched"), fileFrame) << dir.str();
        EXPECT_EQ(FrameOf(dir, "Fetching data..."), fetching) << dir.str();
        const std::vector<std::string> trace = Trace(dir);
        EXPECT_TRUE(trace == expected) << dir.str() << ": " << FirstDifference(expected, trace);
    }
    EXPECT_NE(FrameOf(fileRun, "ads config: inter_period 20, enable_banner false"), -1)
        << "the document's values reached the game";
}

TEST(NetworkTimeRun, FourRunsAgainstAServerThatNeverAnswersFallBackAtTheSameFrame) {
    TestHttpServer server;
    server.server.Get("/rc.json", [&](const httplib::Request&, httplib::Response& res) {
        server.Arrive();  // held until the test ends, past the fetch's 5 s read timeout
        res.set_content(kDocument, "application/json");
    });
    server.Shut();
    std::vector<TempDir> dirs(4);
    std::vector<std::unique_ptr<GameProcess>> games;
    for (const TempDir& dir : dirs) games.push_back(Start(dir, server.Url("/rc.json"), "8"));
    for (auto& g : games) ASSERT_EQ(g->Wait(), 0) << g->StandardError();
    server.Open();

    const std::vector<std::string> first = Trace(dirs[0]);
    const int64_t asked = FrameOf(dirs[0], "Fetching data...");
    const int64_t fellBack = FrameOf(dirs[0], "timed out or lost the connection while reading");
    ASSERT_GE(asked, 0);
    // Asked for in one frame; the read timeout (5 s, 300 frames) runs from the next one.
    EXPECT_EQ(fellBack, asked + 1 + 300);
    EXPECT_EQ(FrameOf(dirs[0], "remoteconfig_fetched"), -1) << "no document came";
    for (const TempDir& dir : dirs) {
        EXPECT_EQ(FrameOf(dir, "timed out or lost the connection while reading"), fellBack) << dir.str();
        const std::vector<std::string> trace = Trace(dir);
        EXPECT_TRUE(trace == first) << dir.str() << ": " << FirstDifference(first, trace);
    }
}
