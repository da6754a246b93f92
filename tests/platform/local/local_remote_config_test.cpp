// The embedded service's remote configuration against a real HTTP server on the loopback
// address that also misbehaves, through the real start-up scene: the document served, a
// server error, a server that never answers, a body over the cap, malformed JSON (a number beyond
// a double, lists nested too deep included), a value
// of the wrong kind and no server at all. Each ends with the served values or the defaults,
// one clear log line, and frames that never waited for the network.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "ads/ads_manager.h"
#include "app/component_table.h"
#include "core/loading_screen.h"
#include "platform/local/local_analytics.h"
#include "services/game_config.h"
#include "services/remote_config.h"
#include "support/engine_fixture.h"
#include "support/fake_analytics.h"
#include "support/test_http_server.h"

using namespace tarvex;
using testing_support::TempDir;
using testing_support::TestHttpServer;

namespace {

// The tests that need time to pass start a second run at an offset from this value, so cache and
// throttle ages come out exact whatever the machine's clock says.
constexpr int64_t kNow = 1798108200;  // Unix seconds the runs' clock stands at
// The oversized body carries 3 * 4096 = 12288 bytes of padding and the deep lists about 2000
// brackets, so only the first goes over. The table's "larger than 4096 bytes" has to change along
// with this value.
constexpr size_t kCap = 4096;         // bytes: the document cap in these tests

// One run of the game's start-up on a data folder, with the embedded service installed.
class GameRun {
  public:
    // Order matters here: the singletons are reset before the harness is built, and the clock is
    // pinned and the log subscribed before Start loads a scene, so start-up runs at `now` and its
    // lines are all recorded.
    GameRun(const std::string& dataDir, const std::string& source, int64_t now = kNow, double readTimeout = 0.5) {
        eng::local::LocalAnalyticsOptions o;
        o.dataDir = dataDir;
        o.remoteConfigSource = source;
        o.sourceLimits.connectTimeout = 1.0;
        // The default of half a second lets the server that never answers fail well inside
        // Settle's 10 s bound.
        o.sourceLimits.readTimeout = readTimeout;
        o.sourceLimits.maxBytes = kCap;
        service = std::make_shared<eng::local::LocalAnalytics>(o);
        testing_support::ResetServiceSingletons();
        eng::HarnessOptions h;
        h.registerComponents = RegisterGameComponents;
        h.services.SetAnalytics(service);
        harness = std::make_unique<eng::Harness>(h);
        harness->engine().clock().Pin(now);
        // The callback keeps `this`, which holds because a GameRun can be neither copied nor
        // moved, and its destructor drops the harness while the vectors still exist.
        harness->engine().log().Subscribe([this](eng::LogLevel level, const std::string& text) {
            lines.push_back(text);
            // rfind with position 0 matches only at the start of the text, so this is a prefix
            // test.
            if (text.rfind("REMOTE CONFIG:", 0) == 0) serviceLines.push_back(text);
            // Start waits on this exact text, so rewording the game's line would make each run
            // fail there.
            if (text == "Fetching data...") fetchAsked = true;
            (void)level;
        });
    }
    // The harness goes first, while the members its log callback writes to are alive. The service
    // is still held here, so its worker can then be given up to a second to stop, and the
    // singletons are left fresh for the next run in the same process.
    ~GameRun() {
        harness.reset();
        service->Shutdown(1.0);
        testing_support::ResetServiceSingletons();
    }

    // Start-up until the fetch has been asked for.
    void Start() {
        // A failed ASSERT here or in Settle returns only from the helper; the calling test goes on
        // to its own checks.
        harness->LoadScene(0);
        ASSERT_TRUE(harness->RunUntil([&] { return fetchAsked; }, 1.0));
    }
    // Waits for the worker (bounded), then frames until the result is in and pushed.
    void Settle() {
        // This wait is in real time and has to come first: RunUntil counts virtual seconds, which
        // can pass in an instant while the worker is still on the network.
        ASSERT_TRUE(service->WaitFetchesDone(10.0)) << "the fetch never ended";
        // IsFetched turns true after a failed fetch as well, so this does not tell a served
        // document from the defaults.
        ASSERT_TRUE(harness->RunUntil([] { return RemoteConfig::GetInstance().IsFetched(); }, 1.0));
        harness->Step(5);
    }
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // Throws if the key is missing or holds another kind, which fails the test instead of
    // comparing a wrong value.
    int64_t InterPeriod() const { return std::get<int64_t>(RemoteConfig::GetInstance().configData.at("inter_period")); }

    std::shared_ptr<eng::local::LocalAnalytics> service;
    std::unique_ptr<eng::Harness> harness;
    std::vector<std::string> lines;
    // The subset of `lines` that begins with the service's own prefix, in the order logged; the
    // table compares it entry by entry.
    std::vector<std::string> serviceLines;
    bool fetchAsked = false;
};

// A loopback port that was free a moment ago and has no listener now.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets bind pick a free one; getsockname then reads back which it was.
    // The socket never listens, so a connection to that port finds nobody.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Each value but NoServer selects what the /config.json handler does; for NoServer the URL points
// at a closed port and the handler is not reached.
enum class Behaviour { Serve, Error500, NeverAnswer, TooLarge, Malformed, WrongKind, NoServer, HugeNumber, DeepLists };

struct ServerCase {
    const char* name;
    Behaviour behaviour;
    // Also true for wrong_kinds: the keys of a wrong kind are refused one by one and the rest of
    // the document still counts.
    bool served;                        // the remote values reach the game
    std::vector<std::string> mentions;  // the service's log lines, one each, containing these
};

}  // namespace

class ServerTable : public ::testing::TestWithParam<ServerCase> {
  protected:
    TempDir data;
    TestHttpServer server;
};

// Runs one whole start-up per table row, then checks the game's log lines, the kinds of the
// values, the ad manager's copy and the service's own lines.
TEST_P(ServerTable, EndsWithTheServedValuesOrTheDefaultsAndOneClearLine) {
    const ServerCase& c = GetParam();
    // The default of enable_inter is true, so the false sent here is what tells served values from
    // defaults in the checks below.
    const std::string good = R"({"inter_period": 7, "update_mode": 2, "new_version": "9.9.9", "enable_inter": false})";
    server.server.Get("/config.json", [&](const httplib::Request&, httplib::Response& res) {
        // Counts the request and holds it while the gate is shut, so every behaviour below happens
        // after the gate.
        server.Arrive();
        switch (c.behaviour) {
            case Behaviour::Serve:
                res.set_content(good, "application/json");
                break;
            case Behaviour::Error500:
                res.status = 500;
                res.set_content("oops", "text/plain");
                break;
            case Behaviour::NeverAnswer:
                break;  // held at the gate until the test ends
            case Behaviour::TooLarge:
                res.set_content(R"({"pad": ")" + std::string(3 * kCap, 'x') + R"("})", "application/json");
                break;
            case Behaviour::Malformed:
                res.set_content(R"({"inter_period": 7,)", "application/json");
                break;
            case Behaviour::WrongKind:
                // Two keys of the wrong kind and one good one: enable_inter must still arrive as
                // false although its neighbours are refused.
                res.set_content(R"({"inter_period": 7.5, "enable_banner": "yes", "enable_inter": false})",
                                "application/json");
                break;
            case Behaviour::NoServer:
                break;
            case Behaviour::HugeNumber:
                // The grammar of JSON allows 1e400, but a double ends near 1.8e308; the whole
                // document is expected to be refused, inter_period included.
                res.set_content(R"({"inter_period": 7, "x": 1e400})", "application/json");
                break;
            case Behaviour::DeepLists:
                // Under the cap, beyond the depth content may have.
                res.set_content(R"({"inter_period": 7, "x": )" + std::string(1000, '[') + std::string(1000, ']') + "}",
                                "application/json");
                break;
        }
    });
    // Shut before the run starts, or the request could pass the gate and be answered.
    if (c.behaviour == Behaviour::NeverAnswer) server.Shut();
    std::string url = server.Url("/config.json");
    if (c.behaviour == Behaviour::NoServer) {
        url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/config.json";
    }

    GameRun run(data.str(), url);
    run.Start();
    run.Settle();

    EXPECT_TRUE(RemoteConfig::GetInstance().IsFetched());
    const ConfigData& d = RemoteConfig::GetInstance().configData;
    if (c.served) {
        EXPECT_TRUE(run.Logged("Fetch completed successfully!"));
        EXPECT_TRUE(run.Logged("VanLogEvent: remoteconfig_fetched"));
        EXPECT_FALSE(std::get<bool>(d.at("enable_inter")));
    } else {
        EXPECT_TRUE(run.Logged("Fetch encountered an error."));
        EXPECT_TRUE(run.Logged("Fetch failed for unknown reason"));
        EXPECT_FALSE(run.Logged("VanLogEvent: remoteconfig_fetched"));
        EXPECT_TRUE(std::get<bool>(d.at("enable_inter"))) << "the defaults stay";
    }
    // Every key keeps its kind, whatever the server sent.
    EXPECT_TRUE(std::holds_alternative<int64_t>(d.at("inter_period")));
    EXPECT_TRUE(std::holds_alternative<bool>(d.at("enable_banner")));
    EXPECT_TRUE(std::holds_alternative<std::string>(d.at("new_version")));
    ASSERT_TRUE(AdsManager::Instance);
    // The ads side must agree with the remote configuration after a failure too, not only when
    // values were served.
    EXPECT_EQ(AdsManager::Instance->adsConfig()->InterPeriod(), run.InterPeriod());

    // An ASSERT, because the loop below indexes serviceLines by the positions of `mentions`.
    ASSERT_EQ(run.serviceLines.size(), c.mentions.size()) << ::testing::PrintToString(run.serviceLines);
    for (size_t i = 0; i < c.mentions.size(); ++i)
        EXPECT_NE(run.serviceLines[i].find(c.mentions[i]), std::string::npos) << run.serviceLines[i];
}

// Mentions are matched by position. In wrong_kinds the line for enable_banner comes first although
// the document names inter_period first. The row names become test names, so they keep to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerTable,
    ::testing::Values(ServerCase{"served", Behaviour::Serve, true, {}},
                      ServerCase{"server_error", Behaviour::Error500, false, {"HTTP 500"}},
                      ServerCase{"never_answers", Behaviour::NeverAnswer, false, {"timed out"}},
                      ServerCase{"body_over_the_cap", Behaviour::TooLarge, false, {"larger than 4096 bytes"}},
                      ServerCase{"malformed_json", Behaviour::Malformed, false, {"not valid JSON"}},
                      ServerCase{"wrong_kinds",
                                 Behaviour::WrongKind,
                                 true,
                                 {"\"enable_banner\" holds a text where a boolean belongs",
                                  "\"inter_period\" holds a fraction where a whole number belongs"}},
                      ServerCase{"no_server", Behaviour::NoServer, false, {"could not connect"}},
                      ServerCase{"number_beyond_a_double", Behaviour::HugeNumber, false, {"not valid JSON"}},
                      ServerCase{"nested_too_deep", Behaviour::DeepLists, false, {"nested deeper than 512 levels"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LocalRemoteConfig, TheServedDocumentReachesTheGame) {
    TempDir data;
    TestHttpServer server;
    server.server.Get("/c", [](const httplib::Request&, httplib::Response& res) {
        // The update_mode of 2 must come out as ForceUpdate, and "extra" is a key the game lacks,
        // with a list for its value.
        res.set_content(R"({"inter_period": 7, "update_mode": 2, "new_version": "9.9.9", "extra": [1]})",
                        "application/json");
    });
    GameRun run(data.str(), server.Url("/c"));
    run.Start();
    run.Settle();
    EXPECT_EQ(run.InterPeriod(), 7);
    EXPECT_EQ(AdsManager::Instance->adsConfig()->InterPeriod(), 7);
    EXPECT_EQ(GameConfig::GetInstance().UpdateMode(), UPDATE_MODE::ForceUpdate);
    EXPECT_EQ(GameConfig::GetInstance().NewVersion(), "9.9.9");
    EXPECT_TRUE(run.serviceLines.empty()) << "a key the game does not know is no fault";
}

TEST(LocalRemoteConfig, FramesGoOnWhileTheServerHoldsTheAnswer) {
    TempDir data;
    TestHttpServer server;
    server.server.Get("/c", [&](const httplib::Request&, httplib::Response& res) {
        server.Arrive();
        res.set_content(R"({"inter_period": 9})", "application/json");
    });
    server.Shut();
    // Thirty real seconds outlast the stepping below, so the fetch can't time out and end the wait
    // by itself.
    GameRun run(data.str(), server.Url("/c"), kNow, /*readTimeout=*/30.0);
    run.Start();
    // Without this wait the frames could all run before the request was sent, and the test would
    // prove nothing about a held answer.
    ASSERT_TRUE(server.WaitArrived(1, 10.0)) << "the request reached the server";
    const uint64_t before = run.harness->engine().time().frameCount;
    run.harness->Step(600);  // 10 s of the virtual clock with the answer held back
    EXPECT_EQ(run.harness->engine().time().frameCount, before + 600);
    EXPECT_FALSE(RemoteConfig::GetInstance().IsFetched()) << "the answer has not come yet";
    ASSERT_TRUE(LoadingScreen::Instance);
    EXPECT_TRUE(LoadingScreen::Instance->didTriggerFadeOutAnimation) << "the loading screen stopped waiting at 5 s";
    // The game has moved on to the next scene with the fetch still open; the late answer must
    // nevertheless reach the configuration once the gate opens.
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1);
    server.Open();
    run.Settle();
    EXPECT_EQ(run.InterPeriod(), 9);
}

TEST(LocalRemoteConfig, AFetchWithinTheHourAnswersFromTheCacheAndALaterOneFetchesAgain) {
    TempDir data;
    TestHttpServer server;
    server.server.Get("/c", [&](const httplib::Request&, httplib::Response& res) {
        server.Arrive();
        // The value names the request it came from: Arrive has already counted, so the first
        // answer is 10 + 1 = 11 and the second 12.
        res.set_content(R"({"inter_period": )" + std::to_string(10 + server.arrived()) + "}", "application/json");
    });
    struct Step {
        int64_t at;
        int requests;
        int64_t interPeriod;
    };
    // The runs share only the data folder and the server, so an answer without a new request comes
    // from what the folder kept. At +3599 s it still serves 11; at exactly +3600 s it has expired
    // and 12 is fetched.
    for (const Step s : {Step{kNow, 1, 11}, Step{kNow + 3599, 1, 11}, Step{kNow + 3600, 2, 12}}) {
        GameRun run(data.str(), server.Url("/c"), s.at);
        run.Start();
        run.Settle();
        EXPECT_EQ(server.arrived(), s.requests) << "at +" << s.at - kNow << " s";
        EXPECT_EQ(run.InterPeriod(), s.interPeriod) << "at +" << s.at - kNow << " s";
        EXPECT_TRUE(run.Logged("VanLogEvent: remoteconfig_fetched"));
    }
}

TEST(LocalRemoteConfig, TheSixthFetchInAnHourIsThrottledAndStillEndsTheWait) {
    TempDir data;
    TestHttpServer server;
    server.server.Get("/c", [&](const httplib::Request&, httplib::Response& res) {
        server.Arrive();
        res.status = 503;
    });
    for (int i = 0; i < 6; ++i) {
        // Six runs a minute apart on one folder, at +0 to +300 s. Failed fetches count towards the
        // limit, and the count survives from run to run.
        GameRun run(data.str(), server.Url("/c"), kNow + i * 60);
        run.Start();
        run.Settle();
        EXPECT_TRUE(RemoteConfig::GetInstance().IsFetched());
        if (i < 5) {
            EXPECT_EQ(server.arrived(), i + 1);
        } else {
            EXPECT_EQ(server.arrived(), 5) << "a throttled fetch does not reach the server";
            const std::string until = "Fetch throttled until ";
            const auto it = std::find_if(run.lines.begin(), run.lines.end(),
                                         [&](const std::string& l) { return l.rfind(until, 0) == 0; });
            ASSERT_NE(it, run.lines.end());
            const eng::ConfigInfo info = run.service->Info();
            EXPECT_EQ(info.lastFetchFailureReason, eng::FetchFailureReason::Throttled);
            // The oldest fetch was at kNow, so the end is kNow + 3600, not an hour after the
            // refused sixth at kNow + 300.
            EXPECT_EQ(info.throttledEndTime, kNow + 3600) << "an hour after the oldest of the five";
            // No document was ever served, so there is nothing cached and this is the game's
            // default.
            EXPECT_EQ(run.InterPeriod(), 35);
        }
    }
}

TEST(LocalRemoteConfig, AFileSourceIsReadAndAnEditedFileIsReadAgain) {
    TempDir data;
    const std::string file = data.str() + "/rc.json";
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // run reads it.
    std::ofstream(file) << R"({"inter_period": 5})";
    {
        // The block ends this run before the edit and before the next GameRun, whose constructor
        // resets the singletons this one uses.
        GameRun run(data.str(), file);
        run.Start();
        run.Settle();
        EXPECT_EQ(run.InterPeriod(), 5);
    }
    // The next run has the same folder and the same clock, well within the cache hour, so only the
    // change to the file can bring the 6. The padding makes the size differ as well.
    std::ofstream(file) << R"({"inter_period": 6, "pad": "changes the size"})";
    GameRun run(data.str(), file);
    run.Start();
    run.Settle();
    EXPECT_EQ(run.InterPeriod(), 6);
}
