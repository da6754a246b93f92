// Rows for tarvex.events: every column the game sends, parameters as parallel arrays of
// text in the event's order, "days" in a column of its own, the user property as a row; and
// the installation id, made once per data folder and kept, while each launch has its own
// session id.
#include "platform/local/clickhouse_row.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/local/installation_id.h"
#include "platform/local/local_analytics.h"
#include "support/engine_fixture.h"
#include "support/json_lines.h"

using eng::local::ClickHouseRow;
using eng::local::EventIds;
using eng::local::InstallationId;
using testing_support::TempDir;

namespace {

// Rows come back from ClickHouseRow as text and are parsed as JSON before they are compared, so
// key order and spacing do not matter. The row tests share one fixed pair of ids and touch no
// disk. The installation tests work on temporary folders: one runs the whole LocalAnalytics
// service twice over the same folder and reads its event file, the others call InstallationId
// directly and look at the id and the warning it hands back.
const EventIds kIds{"0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210", "1.0.0"};

}  // namespace

TEST(ClickHouseRow, AnEventHasEveryColumnAndItsParametersInOrder) {
    // Three parameter types go in, and each comes out as text in param_values: 0.25 as "0.25" and
    // the integer 3 as "3".
    const auto row = nlohmann::json::parse(ClickHouseRow::Event(
        kIds, 7, 1798108200, "game_over",
        {{"result", std::string("Win")}, {"level", std::string("12")}, {"f", 0.25}, {"days", int64_t{3}}}));
    // Comparing whole objects also catches a column too many or one missing, which checks of
    // single keys would let through.
    EXPECT_EQ(row, nlohmann::json::parse(R"({"event_time": 1798108200,
        "installation_id": "0123456789abcdef0123456789abcdef", "session_id": "fedcba9876543210fedcba9876543210",
        "seq": 7, "app_version": "1.0.0", "name": "game_over", "param_keys": ["result", "level", "f", "days"],
        "param_values": ["Win", "12", "0.25", "3"], "days": 3})"));
}

TEST(ClickHouseRow, NoDaysIsMinusOneAndNoParametersAreEmptyArrays) {
    const auto bare = nlohmann::json::parse(ClickHouseRow::Event(kIds, 1, 5, "click_go_home_button", {}));
    EXPECT_EQ(bare["days"], -1);
    EXPECT_EQ(bare["param_keys"], nlohmann::json::array());
    EXPECT_EQ(bare["param_values"], nlohmann::json::array());
    // Here "days" is the text "2", not an integer, so the column keeps its -1.
    const auto text =
        nlohmann::json::parse(ClickHouseRow::Event(kIds, 1, 5, "revive_dialog_show", {{"days", std::string("2")}}));
    EXPECT_EQ(text["days"], -1) << "a days that is not a whole number stays a parameter only";
}

TEST(ClickHouseRow, AUserPropertyIsARowOfItsOwn) {
    const auto row =
        nlohmann::json::parse(ClickHouseRow::UserProperty(kIds, 1, 9, "user_first_open_time", "1798108200"));
    EXPECT_EQ(row["name"], "user_property");
    EXPECT_EQ(row["param_keys"], nlohmann::json::parse(R"(["user_first_open_time"])"));
    EXPECT_EQ(row["param_values"], nlohmann::json::parse(R"(["1798108200"])"));
}

TEST(InstallationId, IsMadeOnceAndKeptWhileEachLaunchHasItsOwnSession) {
    TempDir data;
    std::vector<EventIds> runs;
    // Both runs use the same folder, as two launches of one installation would.
    for (int run = 0; run < 2; ++run) {
        eng::local::LocalAnalyticsOptions o;
        o.dataDir = data.str();
        auto service = std::make_shared<eng::local::LocalAnalytics>(o);
        service->LogEvent("e");
        // The shutdown comes before the next run starts and before the file is read, so each run's
        // line is already there.
        service->Shutdown(2.0);
        runs.push_back(service->ids());
    }
    EXPECT_TRUE(InstallationId::IsId(runs[0].installationId));
    EXPECT_EQ(runs[0].installationId, runs[1].installationId);
    EXPECT_NE(runs[0].sessionId, runs[1].sessionId);
    const auto lines = testing_support::ReadJsonLines(data.str() + "/analytics.jsonl");
    // Both runs append to one file, so line i belongs to run i; the loop below indexes by that and
    // needs exactly two.
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i]["installation_id"], runs[i].installationId);
        EXPECT_EQ(lines[i]["session_id"], runs[i].sessionId);
        EXPECT_EQ(lines[i]["seq"], 1) << "numbered from 1 in each session";
    }
}

TEST(InstallationId, AFileWithoutAnIdIsReplacedWithAWarning) {
    TempDir data;
    { std::ofstream(data.str() + "/installation_id") << "not an id\n"; }
    std::string warning;
    const std::string id = InstallationId::LoadOrCreate(data.str(), &warning);
    EXPECT_TRUE(InstallationId::IsId(id));
    EXPECT_NE(warning.find("installation_id: line 1: expected 32 hex digits, got 'not an id'"), std::string::npos)
        << warning;
    // A fresh string, so that the first call's warning cannot be mistaken for one from the second.
    std::string again;
    EXPECT_EQ(InstallationId::LoadOrCreate(data.str(), &again), id) << "the new id was stored";
    EXPECT_TRUE(again.empty());
}

TEST(InstallationId, TwoFoldersAreTwoPlayers) {
    TempDir a, b;
    EXPECT_NE(InstallationId::LoadOrCreate(a.str(), nullptr), InstallationId::LoadOrCreate(b.str(), nullptr));
}
