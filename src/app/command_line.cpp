/*
 * Declares the options on a CLI11 app, group by group, each bound to a variable that the parse
 * fills, then settles what the parse alone cannot. ReadCommandLine keeps the order: the Add
 * functions, the parse, the questions about which options were given, and last Settle, which turns
 * --set pairs into settings and refuses combinations that a check on one option cannot see. CLI11
 * keeps references to the bound variables, so Options and the settings list have to outlive the
 * parse. An option not given leaves its variable untouched, so the defaults are the initial values
 * in Options.
 */
#include "app/command_line.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <limits>
#include <vector>

#include "app/dev_preview.h"
#include "app/measurement.h"
#include "app/option_checks.h"
#include "build_config.h"

namespace {

// Options are added in the order --help lists them.

void AddRunOptions(CLI::App& app, Options& o, const std::string& maxSeconds) {
    app.add_flag("--headless", o.headless, "run without a window or sound, on a virtual clock");
    // Zero is refused because 0.0 in Options stands for no --seconds given, which is how Settle
    // reads it.
    app.add_option("--seconds", o.seconds,
                   "stop after this many seconds of real (unscaled) time, more than 0 and at most " + maxSeconds +
                       " (default: headless 10, window until closed)")
        ->check(NumberCheck([](double v) { return v > 0.0 && v <= eng::kMaxRunSeconds; },
                            "a run lasts more than 0 and at most " + maxSeconds + " seconds"));
    // --seconds stands still while the window is in the background; this one does not, so a
    // soak or CI run whose window never comes to the front still ends.
    app.add_option("--wall-seconds", o.wallSeconds,
                   "stop the window after this many seconds of wall time from its opening, counted with or "
                   "without the focus, more than 0 and at most " +
                       maxSeconds + " (default: no such limit); not with --headless")
        ->check(NumberCheck([](double v) { return v > 0.0 && v <= eng::kMaxRunSeconds; },
                            "a run lasts more than 0 and at most " + maxSeconds + " seconds"));
    // Stays empty when not given; FindFiles in app_main.cpp then looks up the per-user folder.
    app.add_option("--data-dir", o.dataDir,
                   "folder for stored settings, made when missing (default: the per-user data "
                   "folder); one game at a time on a folder: a second one exits with code 2")
        ->check(DataDirCheck());
    // The upper end is the largest uint32_t, the type of the seed, so a value that passes the
    // check fits. A given 0 cannot be told from no option at all.
    app.add_option("--seed", o.seed, "random seed, 0 to 4294967295 (default and 0: from the clock)")
        ->check(IntegerCheck(0, std::numeric_limits<uint32_t>::max(), "seeds are whole numbers from 0 to 4294967295"));
    // Only the file's existence is tested here. Its steps are read later by eng::LoadScript in
    // Run, where an exception ends the run with status 2.
    app.add_option("--script", o.script,
                   "scenario script: one 'at SECONDS STEP' a line; steps: tap [X Y], key NAME, click PATH, quit, "
                   "adclose, adclick, bot (the autopilot from then on)")
        ->check(CLI::ExistingFile);
    // Has no check of its own: whether the path hits a file of the data folder can be judged only
    // once that folder is settled, so FindFiles does it, for --screenshot as well.
    app.add_option("--trace", o.trace,
                   "write JSON lines of what happened to this file (not one of the data folder's files)");
    app.add_option("--content-dir", o.contentDir, "content folder (default: the installed content)")
        ->check(ContentDirCheck());
}

// Returns --window, whose count says whether it was given.
CLI::Option* AddWindowOptions(CLI::App& app, Options& o, const std::string& maxSeconds) {
    // The option is returned because its text cannot tell whether it was given: --window 540x960
    // equals the default in Options, yet has to win over the remembered size.
    CLI::Option* window =
        app.add_option("--window", o.window,
                       "window size in screen coordinates, WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxWindowSide) +
                           " (default: the size it had when the game last ended, at first 540x960)")
            ->check(WindowCheck());
    app.add_flag("--fullscreen", o.fullscreen, "fill the screen (F11 switches full screen on and off)");
    app.add_flag("--touchscreen", o.touchscreen, "read the mouse as a finger, as on a phone");
    CLI::Option* screenshot =
        app.add_option("--screenshot", o.screenshot,
                       "write a PNG of the window to this file (not one of the data folder's files), then exit");
    // Refused without --screenshot. Whether the moment falls within the run depends on --seconds
    // too, so that test waits for Settle.
    app.add_option("--screenshot-at", o.screenshotAt,
                   "seconds after start at which to take the screenshot, 0 to " + maxSeconds)
        ->needs(screenshot)
        ->check(NumberCheck([](double v) { return v >= 0.0 && v <= eng::kMaxRunSeconds; },
                            "from 0 to " + maxSeconds + " seconds after start"));
    return window;
}

// The options that give the autopilot a skill: either one makes it a simulated player.
struct SkillOptions {
    // Both point to options owned by the CLI::App, so they are valid only as long as the app is.
    CLI::Option* late = nullptr;
    CLI::Option* miss = nullptr;
};

SkillOptions AddPlayOptions(CLI::App& app, Options& o) {
    app.add_flag("--play-now", o.game.playNow, "skip the lobby: start playing as soon as the game scene is up");
    app.add_option("--level", o.game.level,
                   "play the level shown as LEVEL N, 1 to " + std::to_string(GameOptions::kMaxLevel) +
                       " (stores N - 1 as the level counter)")
        ->check(LevelCheck());
    CLI::Option* bot = app.add_flag("--bot", o.game.bot, "let the autopilot tap (demos, soak runs, tests)");
    SkillOptions skill;
    skill.late = app.add_option("--bot-late", o.game.botLate,
                                "skill of a simulated player: the autopilot plays the level's solved taps, each this "
                                "many seconds late (give or take a quarter), 0 to 1");
    skill.late->needs(bot)->check(NumberCheck([](double v) { return v >= 0.0 && v <= 1.0; }, "from 0 to 1 seconds"));
    skill.miss = app.add_option(
        "--bot-miss", o.game.botMiss,
        "skill of a simulated player: the autopilot plays the level's solved taps and leaves each out with "
        "this chance, 0 to 1");
    // Both ends are allowed: 0 leaves no solved tap out, 1 leaves each one out. The need for --bot
    // means that a skill without the autopilot is refused at the parse.
    skill.miss->needs(bot)->check(NumberCheck([](double v) { return v >= 0.0 && v <= 1.0; }, "a chance from 0 to 1"));
    app.add_option("--bot-revive", o.game.botRevive,
                   "the chance that the autopilot takes up the revive offer, 0 to 1 (default 0; with --bot-play-on)")
        ->needs(bot)
        ->check(NumberCheck([](double v) { return v >= 0.0 && v <= 1.0; }, "a chance from 0 to 1"));
    app.add_flag("--bot-play-on", o.game.botPlayOn,
                 "the autopilot also answers the revive offer and presses the end screen's next or try-again "
                 "button, so one run plays level after level")
        ->needs(bot);
    return skill;
}

void AddClockAndAnalyticsOptions(CLI::App& app, Options& o) {
    // Kept as text, since two notations are accepted; FindFiles turns it into o.game.now with
    // ReadNow after the parse.
    app.add_option("--now", o.now,
                   "the wall clock for the run starts at that moment and goes on with the game's real time: Unix "
                   "seconds (0 to " +
                       std::to_string(kMaxNow) + ") or a local date-time YYYY-MM-DDTHH:MM[:SS], e.g. 2026-12-24T10:30")
        ->check(NowCheck());
    app.add_option("--remote-config", o.remoteConfig,
                   "remote configuration document: a JSON file, or an http:// or https:// address to fetch it from "
                   "(default: remote_config.json of the content folder)")
        ->check(RemoteConfigCheck());
    app.add_option("--analytics-url", o.analyticsUrl,
                   "also upload the analytics events, as JSON lines in batches (POST), to this http:// or https:// "
                   "address")
        ->check(UploadUrlCheck());
    app.add_option("--analytics-fail", o.analyticsFail,
                   "make the analytics service's dependency check fail with this status: " + FailStatusNames())
        ->check(FailStatusCheck());
    app.add_flag("--offline", o.game.offline,
                 "the device reports no network connection: no ad loads, the game says it is offline");
}

void AddAdOptions(CLI::App& app, Options& o) {
    app.add_option("--ad-fill", o.ads.fillRate,
                   "share of the simulated ad network's loads that fill, 0 to 1 (default 1)")
        ->check(NumberCheck([](double v) { return v >= 0.0 && v <= 1.0; }, "a share from 0 to 1"));
    app.add_option("--ad-load-seconds", o.ads.loadSeconds,
                   "seconds an ad of the simulated network takes to load, 0 to 3600 (default 1)")
        ->check(NumberCheck([](double v) { return v >= 0.0 && v <= 3600.0; }, "from 0 to 3600 seconds"));
    // RewardedAdManager waits 20 tests of 0.1 s after the close, so this value picks its outcome:
    // the default 0.2 falls inside those 2.0 s and is paid, 5 falls outside and counts as skipped,
    // and with -3 the report is already in at the first test.
    app.add_option("--ad-reward-at", o.ads.rewardAt,
                   "seconds after a watched rewarded video closes at which its reward is reported, -15 to 60; "
                   "negative: before the close (default 0.2)")
        ->check(NumberCheck([](double v) { return v >= -15.0 && v <= 60.0; }, "from -15 to 60 seconds"));
    app.add_option("--ad-key", o.game.adKey,
                   "the ad network's application key, 9 lower-case hexadecimal digits (default: the build's)")
        ->check(AdKeyCheck());
}

void AddReminderAndLeaderboardOptions(CLI::App& app, Options& o) {
    // Only a flag here. FindFiles prints the list and ends the run before AppMain takes the data
    // folder's lock, so the reminders can be listed while a game is running on that folder.
    app.add_flag("--list-notifications", o.listNotifications,
                 "print the pending reminders of the data folder (identifier, local date-time, title, body; one a "
                 "line, tab-separated) and exit");
    // Starts at 1 because 0 in Options means that no reminder is to be opened; Run tests for more
    // than 0.
    app.add_option("--open-notification", o.openNotification,
                   "start the game as if reminder ID (see --list-notifications) had been opened")
        ->type_name("ID")
        ->check(IntegerCheck(1, std::numeric_limits<int64_t>::max(), "reminder identifiers are whole numbers from 1"));
    app.add_flag("--leaderboard-fail", o.leaderboardFail,
                 "make the leaderboard service's set-up fail: no sign-in, no scores, no leaderboard screen");
}

void AddDeveloperOptions(CLI::App& app, Options& o, std::vector<std::string>& settings) {
    // Without allow_extra_args(false) an option bound to a vector would go on taking the words
    // after it; with it, each --set takes one pair. take_all keeps every repeat, so --set A=1
    // --set B=2 leaves two entries.
    app.add_option("--set", settings,
                   "write a stored setting before the game starts, KEY=VALUE, e.g. TOTAL_COIN_KEY=5000 "
                   "(repeatable; the game's own keys take their kind from the key table, other keys an "
                   "integer when VALUE is a whole number, else a text)")
        ->type_name("KEY=VALUE")
        ->check(SettingCheck())
        ->allow_extra_args(false)
        ->take_all();
    app.add_flag("--log-overlay", o.game.logOverlay,
                 "show the latest 21 debug-log lines (plain and error) at the top right of the screen");
    // The help text is built from DevPreview::All(), so an entry added there is listed without a
    // change here.
    std::string previewHelp = "show a developer preview instead of the game:";
    for (const DevPreview::Entry& e : DevPreview::All()) previewHelp += std::string(" ") + e.name + " (" + e.what + ")";
    app.add_option("--preview", o.preview, previewHelp)->check(PreviewCheck());
}

// What the parsed options leave to be worked out, and the combinations refused as a whole.
std::optional<int> Settle(Options& o, const std::vector<std::string>& settings) {
#ifndef TARVEX_WINDOW
    // Set after the parse and ahead of the refusals below, so a build without the window also
    // turns down --screenshot and --wall-seconds.
    o.headless = true;  // this build has no window
#endif
    // Settings keep the order of the command line, and a key given twice yields two entries;
    // nothing is merged here.
    for (const std::string& pair : settings) {
        GameOptions::Setting setting;
        std::string why;
        GameOptions::ParseSetting(pair, setting, why);  // checked when the command line was read
        o.game.settings.push_back(std::move(setting));
    }
    // A screenshot the run would never take is refused rather than silently skipped.
    if (!o.screenshot.empty() && o.headless) {
        std::fprintf(stderr, "tarvex: --screenshot needs the window; there is none with --headless\n");
        return 2;
    }
    // A wall-time limit counts the window's time; a headless run ends by --seconds.
    if (o.wallSeconds > 0.0 && o.headless) {
        std::fprintf(stderr, "tarvex: --wall-seconds limits the window; with --headless use --seconds\n");
        return 2;
    }
    // Applies only when --seconds was given, as a window run otherwise has no such end. With
    // --seconds 5, --screenshot-at 8 is refused, while 5 passes because only a later moment fails.
    if (!o.screenshot.empty() && o.seconds > 0.0 && o.screenshotAt > o.seconds) {
        std::fprintf(stderr, "tarvex: --screenshot-at %g is after the run ends (--seconds %g)\n", o.screenshotAt,
                     o.seconds);
        return 2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, Options& o, Measurement* measurement) {
    CLI::App app{"Tarvex: flip lanes on the ring, dodge the obstacles, collect three keys."};
    // One text serves the help and the refusals, so both follow kMaxRunSeconds. fmt writes a
    // double in its shortest form, 0.5 where std::to_string gives 0.500000.
    const std::string maxSeconds = fmt::format("{}", eng::kMaxRunSeconds);
    AddRunOptions(app, o, maxSeconds);
    CLI::Option* window = AddWindowOptions(app, o, maxSeconds);
    const SkillOptions skill = AddPlayOptions(app, o);
    AddClockAndAnalyticsOptions(app, o);
    AddAdOptions(app, o);
    AddReminderAndLeaderboardOptions(app, o);
    std::vector<std::string> settings;
    AddDeveloperOptions(app, o, settings);
    // Has to come before the parse, which would otherwise refuse the measurement's options as
    // unknown.
    if (measurement) measurement->AddOptions(app);
    app.set_version_flag("--version", std::string("tarvex ") + TARVEX_VERSION);
    app.footer(
        "Numbers, in options and in scripts, are plain decimals such as 1000, 0.05 or -2.5: no exponent "
        "(1e3), hex, inf or nan.");
    try {
        // The parse reports --help and --version by exception as well. app.exit prints the
        // matching text and returns CLI11's own code, which differs by kind of error; the non-zero
        // ones are folded into 2.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with status 0; every refusal is status 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // Counts are read while app is alive, since it owns the options that window and skill point
    // to.
    o.windowGiven = window->count() > 0;
    // The count decides, not the value: --bot-late 0 also makes a simulated player, one that is
    // never late.
    o.game.botSkilled = skill.late->count() > 0 || skill.miss->count() > 0;
    return Settle(o, settings);
}
