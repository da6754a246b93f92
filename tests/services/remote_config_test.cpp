// The remote configuration's start-up sequence through the real start-up scene: defaults
// in force from the start, the service's dependency check, defaults registered, one fetch,
// activation, and the values pushed to the advertisement settings and GameConfig.
#include "services/remote_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ads/ads_manager.h"
#include "economy/player_pref_x.h"
#include "services/game_config.h"
#include "support/game_fixture.h"

using namespace tarvex;
using testing_support::FakeAnalytics;
using testing_support::GameTest;

namespace {

// The sequence's own debug lines (and the event it raises), in the order logged.
const std::vector<std::string> kSequenceLines = {"Prepare default RemoteConfig configData!",
                                                 "RemoteConfig configured and ready!",
                                                 "Fetching data...",
                                                 "Fetch canceled.",
                                                 "Fetch encountered an error.",
                                                 "Fetch completed successfully!",
                                                 "Remote data loaded and ready",
                                                 "Fetch throttled until ",
                                                 "Fetch failed for unknown reason",
                                                 "Latest Fetch call still pending.",
                                                 "VanLogEvent: remoteconfig_fetched"};

}  // namespace

// Fixture for the start-up tests. The log subscriber fills two lists: `sequence` takes messages
// that begin with an entry of kSequenceLines, whole and in the order logged, and `errors` takes
// those at Error level, so one message can land in both. It subscribes before a test loads the
// scene, so the first line of the sequence is caught too.
class RemoteConfigTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Date-time texts are local time; these expectations are written for UTC.
        setenv("TZ", "UTC", 1);
        // setenv only changes the environment; tzset makes the C library read TZ again. Both act
        // on the whole process.
        tzset();
        // 10:30:00 UTC on 24 December 2026. FakeAnalytics::fetchInfo holds the same number as its
        // last fetch time, so keep the two in step with the expected texts.
        engine().clock().Pin(1798108200);
        engine().log().Subscribe([this](eng::LogLevel level, const std::string& text) {
            // Compares the start of the text, because some of these lines end in a date. No entry
            // is a prefix of another, so a message is recorded at most once.
            for (const std::string& s : kSequenceLines)
                if (text.rfind(s, 0) == 0) sequence.push_back(text);
            if (level == eng::LogLevel::Error) errors.push_back(text);
        });
    }
    // Start-up scene, then frames until the fetch has finished (or `seconds` of play).
    void Boot(double seconds = 3.0) {
        harness->LoadScene(0);
        // The result of RunUntil is dropped, so Boot also returns when the fetch never finishes
        // within `seconds`; tests check IsFetched themselves.
        harness->RunUntil([] { return RemoteConfig::GetInstance().IsFetched(); }, seconds);
        Step(5);  // activation and the push that follow
    }
    std::vector<std::string> sequence;
    std::vector<std::string> errors;
};

// No frames are run after the scene load, so these values cannot come from a fetch. std::get
// throws when the box holds another kind, so each dictionary check covers the kind as well as the
// value.
TEST_F(RemoteConfigTest, DefaultsAreInForceFromTheStartWithTheirKinds) {
    harness->LoadScene(0);
    const ConfigData& d = RemoteConfig::GetInstance().configData;
    EXPECT_FALSE(RemoteConfig::GetInstance().IsFetched());
    EXPECT_EQ(std::get<int64_t>(d.at("inter_period")), 35);
    EXPECT_TRUE(std::get<bool>(d.at("enable_banner")));
    EXPECT_TRUE(std::get<bool>(d.at("enable_inter")));
    EXPECT_TRUE(std::get<bool>(d.at("enable_reward")));
    EXPECT_EQ(std::get<std::string>(d.at("new_version")), "1.0.0");
    EXPECT_EQ(std::get<int64_t>(d.at("update_mode")), 0);
    ASSERT_TRUE(AdsManager::Instance) << "the facade is made with the start-up scene's managers";
    EXPECT_EQ(AdsManager::Instance->adsConfig()->InterPeriod(), 35);
    EXPECT_FALSE(GameConfig::GetInstance().NewVersion()) << "none until first updated";
    EXPECT_EQ(GameConfig::GetInstance().UpdateMode(), UPDATE_MODE::Disable);
}

TEST_F(RemoteConfigTest, ASuccessfulFetchLogsItsStepsInOrderAndPushesTheValues) {
    // Values that differ from the defaults, so a push that did not happen shows up. enable_inter
    // and enable_reward are left out, and the fake then answers for them from the registered
    // defaults.
    analytics().remote = {{"inter_period", int64_t{5}},
                          {"enable_banner", false},
                          {"new_version", std::string("2.3.4")},
                          {"update_mode", int64_t{2}}};
    Boot();
    ASSERT_TRUE(RemoteConfig::GetInstance().IsFetched());
    // An ASSERT, since the lines below index up to sequence[5].
    ASSERT_EQ(sequence.size(), 6u) << ::testing::PrintToString(sequence);
    EXPECT_EQ(sequence[0], "Prepare default RemoteConfig configData!");
    EXPECT_EQ(sequence[1], "RemoteConfig configured and ready!");
    EXPECT_EQ(sequence[2], "Fetching data...");
    EXPECT_EQ(sequence[3], "Fetch completed successfully!");
    EXPECT_EQ(sequence[4], "Remote data loaded and ready (last fetch time Thu Dec 24 10:30:00 2026).");
    EXPECT_EQ(sequence[5], "VanLogEvent: remoteconfig_fetched");
    EXPECT_EQ(analytics().defaults.size(), 6u) << "the whole dictionary is registered as defaults";

    const ConfigData& d = RemoteConfig::GetInstance().configData;
    EXPECT_EQ(std::get<int64_t>(d.at("inter_period")), 5);
    EXPECT_FALSE(std::get<bool>(d.at("enable_banner")));
    EXPECT_TRUE(std::get<bool>(d.at("enable_inter"))) << "no remote value: the default stays";
    // Two consumers are checked apart from the dictionary: the advertisement settings here and
    // GameConfig below. Each holds values pushed to it after activation.
    EXPECT_EQ(AdsManager::Instance->adsConfig()->InterPeriod(), 5);
    EXPECT_FALSE(AdsManager::Instance->adsConfig()->EnableBanner());
    EXPECT_EQ(GameConfig::GetInstance().UpdateMode(), UPDATE_MODE::ForceUpdate);
    EXPECT_EQ(GameConfig::GetInstance().NewVersion(), "2.3.4");
    EXPECT_TRUE(PlayerPrefX::GetBool(RemoteConfig::IS_FETCH_CONFIG_SUCCESS));
    EXPECT_EQ(analytics().fetches, 1);
}

TEST_F(RemoteConfigTest, GameConfigRereadsTheDictionaryWhenAsked) {
    analytics().remote = {{"new_version", std::string("3.0.0")}, {"update_mode", int64_t{1}}};
    Boot();
    // Written straight into the dictionary, past the service. GameConfig shows 7 only after
    // UpdateConfigData copies it over the 1 that Boot delivered; the version was not touched and
    // stays 3.0.0.
    RemoteConfig::GetInstance().configData["update_mode"] = int64_t{7};
    GameConfig::GetInstance().UpdateConfigData();
    EXPECT_EQ(static_cast<int32_t>(GameConfig::GetInstance().UpdateMode()), 7) << "other values pass through";
    EXPECT_EQ(GameConfig::GetInstance().NewVersion(), "3.0.0");
}

// One way for a fetch to end without success, with the log lines expected from it.
struct OutcomeCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    // Passed to the fetch's continuation; it decides the first line after "Fetching data...".
    eng::TaskState state;
    // What Info() reports once the fetch has ended; until then the fake reports Pending.
    eng::ConfigInfo info;
    std::vector<std::string> lines;  // after "Fetching data..."
};

class FetchOutcomeTable : public RemoteConfigTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(FetchOutcomeTable, EveryOutcomeSetsIsFetchedAndAFailureKeepsTheDefaults) {
    const OutcomeCase& c = GetParam();
    analytics().fetchState = c.state;
    analytics().fetchInfo = c.info;
    // A value is waiting on the service, but the fake serves it only after ActivateAsync. Reading
    // 35 below therefore shows that a failed fetch activates nothing.
    analytics().remote = {{"inter_period", int64_t{5}}};
    Boot();
    EXPECT_TRUE(RemoteConfig::GetInstance().IsFetched()) << "the loading screen never waits for a failed fetch";
    // Guards the begin() + 3 below: the first three lines (defaults prepared, configured,
    // fetching) are common to every row.
    ASSERT_GE(sequence.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(sequence.begin() + 3, sequence.end()), c.lines);
    EXPECT_EQ(analytics().activations, 0);
    EXPECT_EQ(std::get<int64_t>(RemoteConfig::GetInstance().configData.at("inter_period")), 35);
    EXPECT_FALSE(PlayerPrefX::GetBool(RemoteConfig::IS_FETCH_CONFIG_SUCCESS));
    EXPECT_EQ(analytics().fetches, 1) << "no outcome starts another fetch";
}

// The task state gives the first line, and the info adds a second where it has one to give. The
// "throttled" row's end time, 1798111800, is 3600 seconds after the pinned clock, hence 11:30:00.
// A failure with the reason Invalid adds no second line.
INSTANTIATE_TEST_SUITE_P(
    Table, FetchOutcomeTable,
    ::testing::Values(OutcomeCase{"throttled",
                                  eng::TaskState::Faulted,
                                  {eng::LastFetchStatus::Failure, eng::FetchFailureReason::Throttled, 1798111800, 0},
                                  {"Fetch encountered an error.", "Fetch throttled until Thu Dec 24 11:30:00 2026"}},
                      OutcomeCase{"error",
                                  eng::TaskState::Faulted,
                                  {eng::LastFetchStatus::Failure, eng::FetchFailureReason::Error, 0, 0},
                                  {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
                      OutcomeCase{"other_reason",
                                  eng::TaskState::Faulted,
                                  {eng::LastFetchStatus::Failure, eng::FetchFailureReason::Invalid, 0, 0},
                                  {"Fetch encountered an error."}},
                      OutcomeCase{"canceled_pending",
                                  eng::TaskState::Canceled,
                                  {eng::LastFetchStatus::Pending, eng::FetchFailureReason::Invalid, 0, 0},
                                  {"Fetch canceled.", "Latest Fetch call still pending."}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RemoteConfigTest, AFailedDependencyCheckRegistersNothingFetchesNothingAndNeverSetsIsFetched) {
    analytics().status = eng::DependencyStatus::UnavailableDisabled;
    // IsFetched stays false here, so the full six seconds are played, enough for the game to reach
    // scene 1.
    Boot(6.0);
    EXPECT_FALSE(RemoteConfig::GetInstance().IsFetched());
    EXPECT_TRUE(sequence.empty()) << ::testing::PrintToString(sequence);
    EXPECT_TRUE(analytics().defaults.empty());
    EXPECT_EQ(analytics().fetches, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].ends_with("UnavailableDisabled"));
    // LogFirstOpenTime has no readiness check of its own, so an empty list means the start-up does
    // not get as far as calling it.
    EXPECT_TRUE(analytics().userProperties.empty());
    EXPECT_TRUE(analytics().events.empty()) << "events are dropped";
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1) << "the game goes on with the defaults";
}

TEST_F(RemoteConfigTest, EventsOfTheGameFlowGoOutOnceTheServiceIsUp) {
    Boot();
    ASSERT_TRUE(harness->RunUntil([] { return eng::SceneManager::GetActiveSceneIndex() == 1; }, 5.0));
    Step();
    // Points into the fake's event vector, where a further event could move the elements; no frame
    // is run while it is in use.
    const auto* show = analytics().Last("level_show");
    ASSERT_NE(show, nullptr);
    ASSERT_EQ(show->parameters.size(), 2u);
    EXPECT_EQ(show->parameters[0].name, "level");
    EXPECT_EQ(std::get<std::string>(show->parameters[0].value), "1");
    EXPECT_EQ(show->parameters[1].name, "days");
}

// Two runs on one data folder: the first-open user property goes out on the first only.
TEST(RemoteConfigRuns, TheFirstOpenPropertyIsSentOncePerInstallation) {
    testing_support::TempDir data;
    std::vector<size_t> sent;
    for (int run = 0; run < 2; ++run) {
        // Declared before the harness, so it is destroyed after it. It gives each run a new fake
        // and reset singletons, as a new process would have, and leaves the data folder as the
        // only carry-over.
        testing_support::ServiceScope services;
        eng::HarnessOptions o;
        o.registerComponents = RegisterGameComponents;
        // The settings must reach the folder, or the second run would look like a first one.
        o.memoryStore = false;
        o.dataDir = data.str();
        o.services = services.Services();
        eng::Harness harness(o);
        harness.engine().clock().Pin(1798108200 + run * 3600);
        harness.LoadScene(0);
        ASSERT_TRUE(harness.RunUntil([] { return RemoteConfig::GetInstance().IsFetched(); }, 3.0));
        sent.push_back(services.fake->userProperties.size());
        if (run == 0) {
            ASSERT_EQ(services.fake->userProperties.size(), 1u);
            EXPECT_EQ(services.fake->userProperties[0].first, "user_first_open_time");
            EXPECT_EQ(services.fake->userProperties[0].second, "1798108200");
        }
        // The fallback is 1, so reading 0 proves that the flag was stored.
        EXPECT_EQ(eng::StoredSettings::GetInt(RemoteConfig::IS_FIRST_OPEN_TIME, 1), 0);
    }
    EXPECT_EQ(sent, (std::vector<size_t>{1, 0}));
}
