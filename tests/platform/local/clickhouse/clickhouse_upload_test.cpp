// The event upload into a real ClickHouse server (Debian's clickhouse-server, started by
// scripts/analytics-server.sh with tools/analytics/schema.sql): a scripted session of the
// shipped game arrives in tarvex.events whole, with its names, parameters and order; a server
// that stops answering or goes away during a session loses no event once it is back, and no
// frame waits for it meanwhile. CTest label `clickhouse`.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/component_table.h"
#include "app/game_options.h"
#include "build_config.h"
#include "platform/engine_host.h"
#include "platform/local/local_analytics.h"
#include "support/engine_fixture.h"
#include "support/fake_analytics.h"
#include "support/game_binary.h"
#include "support/json_lines.h"

using testing_support::TempDir;

namespace {

constexpr int64_t kNow = 1796119200;  // 2026-12-01 10:00 UTC: the sessions' clock

// Gets a port from the kernel: the zeroed address leaves sin_port at 0, so bind picks an unused
// loopback port, getsockname reads the choice back and ntohs turns it into host byte order. The
// socket is closed before returning, because the server has to bind the port itself.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Runs a command through the shell; its standard output, and whether it exited with 0.
bool Shell(const std::string& command, std::string& out) {
    // Cleared first, so a caller never sees text of an earlier command, not even when popen fails.
    out.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose gives the wait status, which is 0 only for a normal exit with code 0; a shell killed
    // by a signal counts as failure too.
    return ::pclose(pipe) == 0;
}

// The server of the whole suite, in a scratch folder.
class Server {
  public:
    // Both ports are chosen once and live as long as the object, as does the folder. A Start after
    // a Stop therefore passes the script the same arguments, and a client that kept the old URL
    // can reach the server again.
    Server() : httpPort_(FreePort()), tcpPort_(FreePort()) {}
    // Succeeds only when the script exits with 0 and has printed a URL. Standard error is merged
    // into the output, so output() can explain a failed start.
    bool Start() {
        std::string out;
        const bool ok = Shell(Script() + " start " + dir_.str() + " " + std::to_string(httpPort_) + " " +
                                  std::to_string(tcpPort_) + " 2>&1",
                              out);
        const size_t last = out.rfind("http://");
        url_ = last == std::string::npos ? "" : out.substr(last, out.find('\n', last) - last);
        output_ = out;
        return ok && !url_.empty();
    }
    void Stop() {
        std::string out;
        Shell(Script() + " stop " + dir_.str() + " 2>&1", out);
    }
    // The process id from the file in the scratch folder, or 0 when the file is missing or holds
    // no number. Callers must check for 0 before kill, since kill(0, ...) signals the caller's own
    // process group.
    pid_t Pid() const {
        std::ifstream in(dir_.path() / "server.pid");
        pid_t pid = 0;
        in >> pid;
        return pid;
    }
    // A statement's answer, or the error text after "ERROR: ".
    std::string Query(const std::string& sql) const {
        httplib::Client client("127.0.0.1", httpPort_);
        // Bounds the wait for an answer to 30 seconds, so a server that hangs turns into an
        // "ERROR: " text and not a stuck test.
        client.set_read_timeout(30, 0);
        auto res = client.Post("/", sql, "text/plain");
        if (!res) return "ERROR: " + httplib::to_string(res.error());
        if (res->status != 200) return "ERROR: " + res->body;
        return res->body;
    }
    // JSONEachRow puts one object on each line, so the answer is parsed line by line and an empty
    // result gives no rows. An "ERROR: " text from Query is not JSON: parse throws, and the test
    // fails there.
    std::vector<nlohmann::json> Rows(const std::string& sql) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(Query(sql + " FORMAT JSONEachRow"));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    const std::string& url() const { return url_; }
    const std::string& output() const { return output_; }

  private:
    static std::string Script() { return std::string("bash ") + TARVEX_SOURCE_DIR + "/scripts/analytics-server.sh"; }
    TempDir dir_;
    int httpPort_;
    int tcpPort_;
    std::string url_;
    std::string output_;
};

// Holds one server for all tests of a suite, since starting it is costly compared with a query.
// Tests share the events table, so each must look only at its own session id.
class ClickHouseUpload : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = new Server();
        // The result is kept rather than asserted here, so that SetUp can fail each test with the
        // script's output.
        started_ = server_->Start();
    }
    static void TearDownTestSuite() {
        server_->Stop();
        delete server_;
        server_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so no test talks to a server that
    // never came up.
    void SetUp() override { ASSERT_TRUE(started_) << "the server did not start:\n" << server_->output(); }

    // The session's rows in the order of their numbers.
    static std::vector<nlohmann::json> SessionRows(const std::string& session) {
        // event_time is turned into Unix seconds to compare directly with the number in the file's
        // "time".
        return server_->Rows(
            "SELECT seq, name, param_keys, param_values, days, toUnixTimestamp(event_time) AS time, installation_id, "
            "app_version "
            "FROM tarvex.events WHERE session_id = '" +
            session + "' ORDER BY seq");
    }

    // The file's lines as the rows they must have become: name, keys and values as text.
    static void ExpectRowsMatchFile(const std::vector<nlohmann::json>& rows, const std::vector<nlohmann::json>& file) {
        // Must be fatal, because the loop indexes rows by the file's positions. It leaves only
        // this function; the calling test goes on.
        ASSERT_EQ(rows.size(), file.size()) << "one row per line of analytics.jsonl";
        for (size_t i = 0; i < file.size(); ++i) {
            const nlohmann::json& line = file[i];
            const nlohmann::json& row = rows[i];
            // Numbers start at 1 and have no gaps: the file's first line is seq 1. With the equal
            // sizes, this catches a doubled row as well as a lost or reordered one.
            EXPECT_EQ(row["seq"], i + 1) << "row " << i;
            EXPECT_EQ(row["installation_id"], line["installation_id"]);
            EXPECT_EQ(row["time"], line["time"]) << "row " << i;
            std::vector<std::string> keys, values;
            // A property line has no params list; it becomes a row named "user_property" whose
            // single key is the property and whose single value is its value.
            if (line.contains("user_property")) {
                EXPECT_EQ(row["name"], "user_property");
                keys = {line["user_property"]};
                values = {line["value"]};
            } else {
                EXPECT_EQ(row["name"], line["name"]) << "row " << i;
                for (const auto& p : line["params"]) {
                    keys.push_back(p[0]);
                    // A string is taken bare, since dump() would add quotes to it; other values
                    // use their JSON text, so the number 3 is expected as "3".
                    values.push_back(p[1].is_string() ? p[1].get<std::string>() : p[1].dump());
                }
            }
            EXPECT_EQ(row["param_keys"], keys) << "row " << i << " " << row["name"];
            EXPECT_EQ(row["param_values"], values) << "row " << i << " " << row["name"];
        }
    }

    static Server* server_;
    static bool started_;
};

Server* ClickHouseUpload::server_ = nullptr;
bool ClickHouseUpload::started_ = false;

// Keys and values are parallel arrays: the value sits at the index of its key. A missing key gives
// an empty string.
std::string FindValue(const nlohmann::json& row, const std::string& key) {
    const auto& keys = row["param_keys"];
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return row["param_values"][i];
    return "";
}

}  // namespace

TEST_F(ClickHouseUpload, AScriptedSessionArrivesWholeWithItsNamesParametersAndOrder) {
    TempDir run;
    // The loading overlay ends when the configuration fetch does, on a thread of its own, so
    // the script leaves the lobby to --play-now and the taps to the autopilot.
    run.Write("session.txt", "at 70 quit\n");
    testing_support::GameProcess game(
        {"--headless", "--play-now", "--bot", "--bot-miss", "0", "--bot-play-on", "--seconds", "100", "--script",
         run.str() + "/session.txt", "--now", std::to_string(kNow), "--data-dir", run.str() + "/data",
         "--analytics-url", server_->url()},
        run.str() + "/stderr.txt");
    ASSERT_EQ(game.Wait(), 0) << game.StandardError();
    const auto file = testing_support::ReadJsonLines(run.path() / "data" / "analytics.jsonl");
    // Makes sure file[0] exists before the session id is read from it.
    ASSERT_GT(file.size(), 4u);
    const std::string session = file[0]["session_id"];
    const auto rows = SessionRows(session);
    ExpectRowsMatchFile(rows, file);

    // The session as a player would tell it: the first open, level 1 shown and won, next, level 2.
    std::vector<std::string> names;
    for (const auto& r : rows) names.push_back(r["name"]);
    // Index of the first event with this name at or after `from`, or names.size() when there is
    // none, hence the checks against rows.size().
    auto at = [&](const std::string& name, size_t from = 0) {
        return static_cast<size_t>(std::find(names.begin() + static_cast<long>(from), names.end(), name) -
                                   names.begin());
    };
    EXPECT_EQ(names[0], "user_property");
    EXPECT_EQ(FindValue(rows[0], "user_first_open_time"), std::to_string(kNow));
    const size_t shown = at("level_show"), over1 = at("game_over"), next = at("click_next_game_button");
    // Checking the last of the three is enough: with next in range, the two comparisons below also
    // fail if shown or over1 was not found.
    ASSERT_LT(next, rows.size());
    EXPECT_LT(shown, over1);
    EXPECT_LT(over1, next);
    // Searched from the click onward, so that level 1's own level_show is not found again.
    const size_t shown2 = at("level_show", next);
    ASSERT_LT(shown2, rows.size());
    EXPECT_EQ(rows[shown]["param_values"], nlohmann::json::parse(R"(["1", "0"])"));
    EXPECT_EQ(rows[shown2]["param_values"], nlohmann::json::parse(R"(["2", "0"])"));
    const auto& over = rows[over1];
    EXPECT_EQ(over["param_keys"], nlohmann::json::parse(R"(["result", "level", "days"])"));
    EXPECT_EQ(over["param_values"], nlohmann::json::parse(R"(["Win", "1", "0"])"));
    // The days column repeats the event's "days" parameter. The property row has no such parameter
    // and holds -1, which keeps it apart from day 0.
    EXPECT_EQ(over["days"], 0);
    EXPECT_EQ(rows[0]["days"], -1);
    EXPECT_EQ(rows[0]["time"], kNow);
    EXPECT_EQ(rows[0]["app_version"], TARVEX_VERSION);
}

namespace {

// Stopped freezes the process while its port stays open, so a connection can be made but gets no
// answer; Gone leaves no listener, so connecting itself fails.
enum class Outage { Stopped, Gone };

// A suite of its own, so the inherited SetUpTestSuite starts a separate server for it, and the
// outages do not touch the other tests' server.
class DeadServer : public ClickHouseUpload, public ::testing::WithParamInterface<Outage> {};

}  // namespace

TEST_P(DeadServer, DuringASessionLosesNoEventOnceItIsBackAndStallsNoFrame) {
    const Outage outage = GetParam();
    const pid_t pid = server_->Pid();
    ASSERT_GT(pid, 0);
    if (outage == Outage::Stopped)
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);  // connections wait unanswered
    else
        server_->Stop();  // nobody on the port

    TempDir data;
    eng::local::LocalAnalyticsOptions o;
    o.dataDir = data.str();
    o.uploadUrl = server_->url();
    o.appVersion = TARVEX_VERSION;
    o.upload.readTimeout = 60.0;  // the held request is answered when the server goes on
    o.upload.maxRetry = 0.5;
    o.upload.maxTries = 1;  // a server that is away never uses up a try
    // Held here as well as by the harness, so the service outlives the game and can still deliver
    // its queue once the server is back.
    auto service = std::make_shared<eng::local::LocalAnalytics>(o);
    testing_support::ResetServiceSingletons();
    double longestFrame = 0.0;  // seconds of wall time
    {
        eng::HarnessOptions h;
        h.registerComponents = RegisterGameComponents;
        h.services.SetAnalytics(service);
        eng::Harness harness(h);
        GameOptions g;
        g.playNow = true;
        g.bot = true;
        g.botPlayOn = true;
        g.botSkilled = true;
        g.botMiss = 0.05f;
        g.now = kNow;
        ApplyGameOptions(harness.engine(), g);
        harness.LoadScene(0);
        // 7200 steps, two minutes at 60 frames a second, all of them during the outage.
        for (int frame = 0; frame < 60 * 120; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            harness.Step();
            // Keeps the worst frame, not an average, in which a single blocked frame among
            // thousands would vanish.
            longestFrame =
                std::max(longestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    // Read after the harness is gone, so the count covers the whole session; it is the number
    // waited for below.
    const uint64_t events = service->linesQueued();
    EXPECT_GT(events, 20u) << "two minutes of play";
    EXPECT_LT(longestFrame, 0.25) << "a frame waited on the network (connect timeout 2 s, read timeout 60 s)";
    EXPECT_EQ(service->ids().sessionId.size(), 32u);

    // The outage ends only now, with the whole session already played. Either way the server
    // answers at the address given in uploadUrl.
    if (outage == Outage::Stopped)
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
    else
        ASSERT_TRUE(server_->Start()) << server_->output();
    // Not fatal, so that Shutdown and the reset of the singletons still run when the wait times
    // out.
    EXPECT_TRUE(service->WaitEventsSettled(events, 60.0));
    service->Shutdown(2.0);
    testing_support::ResetServiceSingletons();
    EXPECT_EQ(service->linesDropped(), 0u);
    const auto rows = SessionRows(service->ids().sessionId);
    ExpectRowsMatchFile(rows, testing_support::ReadJsonLines(data.path() / "analytics.jsonl"));
}

// Names the cases in the test list, so they end in /Stopped and /Gone instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Outages, DeadServer, ::testing::Values(Outage::Stopped, Outage::Gone),
                         [](const auto& p) { return p.param == Outage::Stopped ? "Stopped" : "Gone"; });

// Not a check of speed: a long stream from one game arrives whole; the rate is printed.
TEST_F(ClickHouseUpload, AStreamOfEventsFromOneGameArrivesWhole) {
    TempDir data;
    eng::local::LocalAnalyticsOptions o;
    o.dataDir = data.str();
    o.uploadUrl = server_->url();
    // Twice the number of events sent, so the loop cannot fill the queue however slowly the upload
    // drains it.
    o.upload.maxQueued = 200000;
    auto service = std::make_shared<eng::local::LocalAnalytics>(o);
    constexpr int kEvents = 100000;
    const auto start = std::chrono::steady_clock::now();
    // The values cycle with different periods: every third event is a "Win", levels run from 1 to
    // 110 and days from 0 to 6. Event 110 is level 1 again, a "Lose" on day 5.
    for (int i = 0; i < kEvents; ++i)
        service->LogEvent("game_over", {{"result", std::string(i % 3 ? "Lose" : "Win")},
                                        {"level", std::to_string(1 + i % 110)},
                                        {"days", int64_t{i % 7}}});
    ASSERT_TRUE(service->WaitEventsSettled(kEvents, 120.0));
    // Measured from the first LogEvent until the last event is settled, so the rate covers
    // queueing and upload together.
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    service->Shutdown(2.0);
    EXPECT_EQ(service->linesDropped(), 0u);
    // Both numbers are needed: one event lost and another stored twice would still count 100000
    // rows, but only 99999 distinct seq. The answer is one tab-separated line.
    const std::string count = server_->Query("SELECT count(), uniqExact(seq) FROM tarvex.events WHERE session_id = '" +
                                             service->ids().sessionId + "'");
    EXPECT_EQ(count, std::to_string(kEvents) + "\t" + std::to_string(kEvents) + "\n");
    std::printf("%d events into ClickHouse in %.2f s: %.0f events per second\n", kEvents, took, kEvents / took);
    RecordProperty("events_per_second", static_cast<int>(kEvents / took));
}
