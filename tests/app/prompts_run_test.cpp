// The prompts, reminders and leaderboard through the game binary: a forced update 1.5 s
// after start, the reminders a run at 10:30 leaves in the data folder and --list-notifications
// prints, a reminder opened with --open-notification, --leaderboard-fail, and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "support/engine_fixture.h"
#include "support/game_binary.h"
#include "support/json_lines.h"

using testing_support::GameProcess;
using testing_support::ReadJsonLines;
using testing_support::TempDir;

namespace {

// One ended run of the game. Wait() also reports an end by signal as a negative number (the
// saved-progress test compares it with -SIGKILL), so a test that expects 0 or 2 fails on a crash
// too.
struct Finished {
    int code = -1;
    std::string out;  // standard output and error together
};

// Blocks until the game has exited. The data folder is always data under dir, so runs given the
// same TempDir see each other's saved state, which the reminder tests rely on; a new TempDir
// starts from nothing.
Finished RunGame(const TempDir& dir, std::vector<std::string> args, bool headless = true) {
    setenv("TZ", "UTC", 1);  // the child's local time, for the date-times it prints
    std::vector<std::string> all = {"--data-dir", dir.str() + "/data"};
    if (headless) all.insert(all.begin(), "--headless");
    all.insert(all.end(), args.begin(), args.end());
    testing_support::ProcessOptions o;
    o.standardOutputToo = true;
    GameProcess p(all, dir.str() + "/out.txt", o);
    Finished f;
    // Wait comes before the read: the output file is complete only once the child has ended.
    f.code = p.Wait();
    f.out = p.StandardError();
    return f;
}

// Keeps the lines that begin with prefix, since rfind from position 0 can match nowhere else. The
// empty default keeps every line, blank ones included; a newline at the end of the text adds no
// extra line.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix = "") {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// Splits at tabs and keeps empty fields, so positions stay fixed: "7", tab, tab, "x" gives "7", ""
// and "x". The text after the last tab is added behind the loop, so a line without tabs gives one
// field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
        out.push_back(line.substr(at, tab - at));
    out.push_back(line.substr(at));
    return out;
}

}  // namespace

TEST(PromptsRun, AForcedUpdateShowsOneAndAHalfSecondsAfterStartWithoutCancel) {
    TempDir dir;
    dir.Write("rc.json", R"({"update_mode": 2, "new_version": "9.0.0"})");
    const Finished f = RunGame(dir, {"--remote-config", dir.str() + "/rc.json", "--seconds", "4", "--now",
                                     "2026-12-24T10:30", "--trace", dir.str() + "/trace.jsonl"});
    ASSERT_EQ(f.code, 0) << f.out;
    // Comparing the whole vector also fails when the line is logged twice.
    EXPECT_EQ(Lines(f.out, "[log] vanlog isShowUpdateDialog"),
              (std::vector<std::string>{"[log] vanlog isShowUpdateDialog True || sNewVersion 9.0.0 || updateMode "
                                        "ForceUpdate"}))
        << f.out;
    // -1 stands for never shown; it is 2.5 away from the expected 1.5, so a missing dialog fails
    // the check below.
    double shownAt = -1.0;
    bool cancelShown = false;
    for (const auto& j : ReadJsonLines(dir.path() / "trace.jsonl", "ui")) {
        if (j["path"] == "InAppUpdateDialog/Container" && j["active"] == true && shownAt < 0) shownAt = j["rt"];
        if (j["path"] == "InAppUpdateDialog/Container/Panel/btnCancel" && j["active"] == true) cancelShown = true;
    }
    // The tolerance is one frame at 60 frames a second, about 0.017 s.
    EXPECT_NEAR(shownAt, 1.5, 1.0 / 60.0);
    EXPECT_FALSE(cancelShown);
    bool event = false;
    for (const auto& j : ReadJsonLines(dir.path() / "trace.jsonl", "analytics"))
        event = event || j["name"] == "dialog_force_update_show";
    EXPECT_TRUE(event);
}

TEST(PromptsRun, ARunAt1030LeavesEightRemindersThatTheListShows) {
    TempDir dir;
    ASSERT_EQ(RunGame(dir, {"--seconds", "3", "--now", "2026-12-24T10:30"}).code, 0);
    // One minute later all eight are still ahead. The list comes from what the first run left in
    // the data folder.
    const Finished list = RunGame(dir, {"--list-notifications", "--now", "2026-12-24T10:31"});
    ASSERT_EQ(list.code, 0) << list.out;
    const std::vector<std::string> lines = Lines(list.out);
    ASSERT_EQ(lines.size(), 8u) << list.out;
    // Counted from 10:30 on the 24th: 2 and 6 hours, then 1, 2, 3, 5, 7 and 14 days. By noon on
    // the 25th the first three have passed, which leaves the five checked at the end.
    const std::vector<std::string> when = {"2026-12-24T12:30", "2026-12-24T16:30", "2026-12-25T10:30",
                                           "2026-12-26T10:30", "2026-12-27T10:30", "2026-12-29T10:30",
                                           "2026-12-31T10:30", "2027-01-07T10:30"};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        // Identifier, time, title and body, in that order. This has to be an ASSERT, because the
        // next lines index up to f[3].
        ASSERT_EQ(f.size(), 4u) << lines[i];
        EXPECT_EQ(f[1], when[i]) << lines[i];
        EXPECT_FALSE(f[2].empty());
        EXPECT_TRUE(f[3] == "Tarvex is calling!📞" || f[3] == "Join the race now🏃") << lines[i];
    }
    // Later, the reminders whose time has come are no longer pending.
    EXPECT_EQ(Lines(RunGame(dir, {"--list-notifications", "--now", "2026-12-25T12:00"}).out).size(), 5u);
}

TEST(PromptsRun, AnOpenedReminderLogsItsClickAndTheRunSchedulesANewSet) {
    TempDir dir;
    ASSERT_EQ(RunGame(dir, {"--seconds", "3", "--now", "2026-12-24T10:30"}).code, 0);
    const std::vector<std::string> before =
        Lines(RunGame(dir, {"--list-notifications", "--now", "2026-12-24T10:31"}).out);
    ASSERT_EQ(before.size(), 8u);
    const std::vector<std::string> tapped = Fields(before[0]);
    // The reminder was due at 12:30, so it is opened a minute after its time, by the identifier in
    // its first field.
    const Finished f = RunGame(dir, {"--seconds", "3", "--now", "2026-12-24T12:31", "--open-notification", tapped[0],
                                     "--trace", dir.str() + "/trace.jsonl"});
    ASSERT_EQ(f.code, 0) << f.out;
    EXPECT_EQ(Lines(f.out, "[log] vantronotificationclick : " + tapped[2] + tapped[3]).size(), 1u) << f.out;
    int clicks = 0;
    for (const auto& j : ReadJsonLines(dir.path() / "trace.jsonl", "analytics"))
        if (j["name"] == "notification_click") {
            ++clicks;
            // A braced pair of strings is a JSON array, not an object, so each parameter is
            // compared as [name, value] and its position counts.
            EXPECT_EQ(j["params"][0], (nlohmann::json{"type", "local"}));
            EXPECT_EQ(j["params"][1], (nlohmann::json{"title", tapped[2]}));
            EXPECT_EQ(j["params"][2], (nlohmann::json{"body", tapped[3]}));
        }
    EXPECT_EQ(clicks, 1);
    const std::vector<std::string> after =
        Lines(RunGame(dir, {"--list-notifications", "--now", "2026-12-24T12:32"}).out);
    // Seven of the old reminders were still ahead at 12:31; had they stayed beside the new eight,
    // the list would hold 15.
    ASSERT_EQ(after.size(), 8u) << "12:31 is in both early windows";
    EXPECT_EQ(Fields(after[0])[1], "2026-12-24T14:31");
    // Compared as numbers, because as text "10" would sort before "9".
    EXPECT_GT(std::stoll(Fields(after[0])[0]), std::stoll(tapped[0])) << "identifiers are not used again";
}

TEST(PromptsRun, TheLeaderboardFailsItsSetUpOnRequestAndTheGameGoesOn) {
    TempDir dir;
    const Finished f = RunGame(dir, {"--seconds", "3", "--leaderboard-fail"});
    ASSERT_EQ(f.code, 0) << f.out;
    EXPECT_EQ(Lines(f.out, "[log] LEADERBOARD: the service could not be set up (--leaderboard-fail)").size(), 1u)
        << f.out;
    EXPECT_TRUE(Lines(f.out, "[log] LEADERBOARD: signed in").empty());
    // The active scene shows that start-up went on after the failure.
    EXPECT_FALSE(Lines(f.out, "[log] SCENE: 1 active").empty());
}

TEST(PromptsRun, BadReminderOptionsAreRefusedWithStatusTwo) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Not a number, below the range, negative, and well formed but absent from this folder's
    // schedule.
    const std::vector<Case> cases = {
        {{"--open-notification", "abc"}, "--open-notification"},
        {{"--open-notification", "0"}, "reminder identifiers are whole numbers from 1"},
        {{"--open-notification", "-3"}, "--open-notification"},
        {{"--open-notification", "77"}, "--open-notification: the schedule in"},
    };
    for (const Case& c : cases) {
        const Finished f = RunGame(dir, c.args);
        EXPECT_EQ(f.code, 2) << ::testing::PrintToString(c.args) << f.out;
        EXPECT_NE(f.out.find(c.says), std::string::npos) << ::testing::PrintToString(c.args) << f.out;
    }
    // Same folder as the refused runs, so this also shows that none of them left a reminder
    // behind.
    const Finished list = RunGame(dir, {"--list-notifications"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(Lines(list.out), (std::vector<std::string>{"no pending reminders"}));
}

TEST(PromptsRun, NextPressedBeforeTheRatingPromptOpensNoSheetOverTheNextRun) {
    // Level 10 is won by the autopilot and its end screen opens at about 15.2 s; the rating
    // check waits a second. Next 0.5 s in (no interstitial fills) starts level 11 at once.
    TempDir dir;
    dir.Write("next.script", "at 15.75 click Canvas/UIEndGame/goWin/btnNextGame\n");
    const Finished f = RunGame(
        dir, {"--level", "10", "--play-now", "--bot", "--ad-fill", "0", "--seconds", "45", "--now", "2026-12-24T10:30",
              "--script", dir.str() + "/next.script", "--trace", dir.str() + "/trace.jsonl"});
    ASSERT_EQ(f.code, 0) << f.out;
    double endScreen = -1.0, nextRun = -1.0, nextResult = -1.0, secondEndScreen = -1.0;
    std::vector<double> sheets;
    int scenes = 0;
    // Read without a kind filter, because the steps below depend on the order of records of
    // different kinds.
    for (const auto& j : ReadJsonLines(dir.path() / "trace.jsonl")) {
        const std::string kind = j.value("kind", "");
        const double rt = j["rt"];
        // The first game_over sets endScreen; each later one overwrites secondEndScreen, which
        // therefore ends up with the last.
        if (kind == "analytics" && j["name"] == "game_over") (endScreen < 0 ? endScreen : secondEndScreen) = rt;
        if (kind == "scene" && ++scenes == 3) nextRun = rt;
        // Waiting for nextRun skips level 10's own result.
        if (kind == "result" && nextRun > 0 && nextResult < 0) nextResult = rt;
        if (kind == "ui" && j["path"] == "ReviewSheet" && j["active"] == true) sheets.push_back(rt);
    }
    ASSERT_GT(endScreen, 0.0) << f.out;
    // Guards the fixed 15.75 in the script: if level 10 ends at another time, the test fails here
    // instead of pressing Next at a moment that proves nothing.
    EXPECT_NEAR(15.75 - endScreen, 0.5, 0.1) << "Next is pressed half a second into the end screen";
    ASSERT_GT(nextRun, endScreen) << "Next starts the next run";
    ASSERT_GT(nextResult, nextRun) << f.out;
    for (double at : sheets) EXPECT_FALSE(at > nextRun && at < nextResult) << "a review sheet over the run at " << at;
    // The prompt is still to come: the next won level's end screen asks again.
    ASSERT_GT(secondEndScreen, nextResult) << "the autopilot wins level 11";
    ASSERT_EQ(sheets.size(), 1u) << f.out;
    // With the first end screen at 15.25 its prompt would have come at 16.25, after the press; the
    // only sheet must belong to the second end screen.
    EXPECT_NEAR(sheets[0] - secondEndScreen, 1.0, 0.05);
}

TEST(PromptsRun, ADialogUpDuringARunTakesEveryTapAndTheRunnerFlipsOnlyWithoutIt) {
    // The forced update dialog comes up 1.5 s after start and stays; --play-now starts level
    // 10's run beneath it at about 3.2 s. The same tap without the dialog flips the runner.
    TempDir dir;
    dir.Write("rc.json", R"({"update_mode": 2, "new_version": "9.0.0"})");
    dir.Write("taps.script", "at 4.0 tap 0.5 0.5\n");
    // Plays the level once and returns how many Touch sounds the trace holds. There is no --bot,
    // so the scripted tap is the only input.
    auto flips = [&](bool dialog) {
        std::vector<std::string> args = {"--level",
                                         "10",
                                         "--play-now",
                                         "--seconds",
                                         "5.5",
                                         "--script",
                                         dir.str() + "/taps.script",
                                         "--trace",
                                         dir.str() + "/trace.jsonl"};
        if (dialog) args.insert(args.end(), {"--remote-config", dir.str() + "/rc.json"});
        const Finished f = RunGame(dir, args);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda
        // returning int cannot do.
        EXPECT_EQ(f.code, 0) << f.out;
        int touches = 0;
        bool shown = false, running = false;
        for (const auto& j : ReadJsonLines(dir.path() / "trace.jsonl")) {
            const std::string kind = j.value("kind", "");
            if (kind == "sound" && j.value("clip", "") == "Touch") ++touches;
            // Without proof that the run started, zero touches would say nothing about the dialog.
            if (kind == "sound" && j.value("clip", "") == "music_0" && j["action"] == "play") running = true;
            // The last record wins, so this tells whether the dialog is still up at the end, not
            // whether it ever appeared.
            if (kind == "ui" && j["path"] == "InAppUpdateDialog/Container") shown = j["active"] == true;
        }
        EXPECT_TRUE(running) << "the run started";
        EXPECT_EQ(shown, dialog);
        return touches;
    };
    EXPECT_EQ(flips(true), 0) << "the dialog takes the tap";
    EXPECT_EQ(flips(false), 1) << "without it, the tap flips the runner";
}
