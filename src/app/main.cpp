// tarvex: command line, picks the backend, runs the loop.
//
// Without --headless the game opens its desktop window (SDL2 + OpenGL); where there is no
// display it says so in one line and runs headless instead. Built without TARVEX_WINDOW
// (tarvex_headless) it has no window at all and always runs headless.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/component_table.h"
#include "app/dev_preview.h"
#include "app/game_options.h"
#include "app/gl_driver_warm_up.h"
#include "app/window_geometry.h"
#ifdef TARVEX_WINDOW
#include "bench/desktop/bench_scene.h"
#ifdef TARVEX_ALLOC_COUNTER
#include "bench/alloc_counter.h"
#endif
#endif
#include "build_config.h"
#include "platform/engine/data_dir.h"
#include "platform/engine/data_dir_lock.h"
#include "platform/engine/game_files.h"
#include "platform/engine/read_number.h"
#include "platform/headless/harness.h"
#include "platform/local/ad_network.h"
#include "platform/local/fetch_settler.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_leaderboard.h"
#include "platform/local/local_notifications.h"
#include "platform/local/local_store_review.h"
#include "platform/local/remote_source.h"
#ifdef TARVEX_WINDOW
#include "platform/sdl/desktop_loop.h"
#include "platform/sdl/sdl_backend.h"
#endif

namespace {

struct Options {
    bool headless = false;
    double seconds = 0.0;
    std::string dataDir;
    uint32_t seed = 0;
    std::string script;
    std::optional<eng::Script> loadedScript;  // read before anything starts, so a bad step
                                              // is reported before a window opens
    std::string trace;
    std::string contentDir;
    eng::GameFiles files;  // where the content and generated assets are (build tree or installed)
    // desktop window
    std::string window = "540x960";
    bool windowGiven = false;  // --window was given: it wins over the remembered size
    bool fullscreen = false;
    bool touchscreen = false;
    std::string screenshot;
    double screenshotAt = 0.0;
    GameOptions game;
    // services
    std::string now;           // --now as given; read into game.now
    std::string remoteConfig;  // file or http(s) address; empty = the content folder's
    std::string analyticsUrl;
    std::string analyticsFail;
    eng::local::SimulatedAdOptions ads;  // the simulated ad network (--ad-fill, --ad-load-seconds, --ad-reward-at)
    bool listNotifications = false;      // print the pending reminders and exit
    int64_t openNotification = 0;        // start as if this reminder had been opened (0: none)
    bool leaderboardFail = false;
    eng::ServiceSet services;                                 // this run's, handed to its engine
    eng::local::LocalAnalytics* analytics = nullptr;          // in `services`: settled, flushed at the end
    eng::local::LocalNotifications* notifications = nullptr;  // in `services`: --open-notification
    std::string preview;  // a developer preview instead of the game (empty: the game)
    // measurement (hidden)
    bool benchScene = false;
    long frames = 0;
    long long launchNs = 0;
    double measureFrom = 0.0;  // seconds of real time before the measured frames
};

constexpr int kMaxWindowSide = WindowGeometry::kMaxSide;  // screen coordinates

// Reads "WxH" (or "WXH"): two whole numbers from 1 to kMaxWindowSide, nothing else.
bool ParseWindowSize(const std::string& s, glm::ivec2& out) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    const eng::IntegerRead w = eng::ReadInteger(std::string_view(s).substr(0, x), 1, kMaxWindowSide);
    const eng::IntegerRead h = eng::ReadInteger(std::string_view(s).substr(x + 1), 1, kMaxWindowSide);
    if (!w.ok() || !h.ok()) return false;
    out = {static_cast<int>(w.value), static_cast<int>(h.value)};
    return true;
}

// Command-line checks. CLI11 prints a refusal as "--option: <what the check returned>".
// A check that accepts rewrites the text as the number it read, so that CLI11's own
// conversion sees exactly that number.

// A decimal number (see eng::ReadNumber) for which `inRange` holds; `rule` says which.
CLI::Validator NumberCheck(std::function<bool(double)> inRange, std::string rule) {
    return CLI::Validator(
        [inRange, rule](std::string& text) -> std::string {
            const double big = std::numeric_limits<double>::max();
            const eng::NumberRead r = eng::ReadNumber(text, -big, big);
            if (!r.ok()) return r.error;
            if (!inRange(r.value)) return rule + "; got " + text;
            text = fmt::format("{}", r.value);
            return "";
        },
        "");
}

// A whole number from lo to hi; `rule` says which. CLI11 leaves the option's name out of the
// refusal for hidden options, so those pass it as `hiddenName`.
CLI::Validator IntegerCheck(int64_t lo, int64_t hi, std::string rule, std::string hiddenName = "") {
    return CLI::Validator(
        [lo, hi, rule, hiddenName](std::string& text) -> std::string {
            const eng::IntegerRead r = eng::ReadInteger(text, lo, hi);
            if (r.ok()) {
                text = std::to_string(r.value);
                return "";
            }
            const std::string why = r.outOfRange && !rule.empty() ? rule + "; got " + text : r.error;
            return hiddenName.empty() ? why : hiddenName + ": " + why;
        },
        "");
}

CLI::Validator LevelCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const eng::IntegerRead r = eng::ReadInteger(text, 1, GameOptions::kMaxLevel);
            if (r.ok()) {
                text = std::to_string(r.value);
                return "";
            }
            if (!r.outOfRange) return r.error;
            const bool low = text[0] == '-' || eng::ReadInteger(text, 0, 0).ok();
            if (low) return "levels are numbered from 1; got " + text;
            return "levels are numbered from 1 to " + std::to_string(GameOptions::kMaxLevel) + "; got " + text;
        },
        "");
}

CLI::Validator AdKeyCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (eng::IsWellFormedAdKey(text)) return "";
            return "expects the ad network's application key, 9 lower-case hexadecimal digits (0-9, a-f), e.g. "
                   "7c1e4a09d; got '" +
                   text + "'";
        },
        "");
}

CLI::Validator PreviewCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (DevPreview::Find(text)) return "";
            return "unknown preview '" + text + "'; known: " + DevPreview::Names();
        },
        "");
}

// The game options, then the game from its start-up scene or the developer preview asked for.
void StartContent(eng::Engine& engine, const Options& o, const std::function<void()>& loadStartup) {
    engine.AttachServices();  // the services' screens, hooks and script steps, on this engine
    ApplyGameOptions(engine, o.game);
    if (const DevPreview::Entry* preview = DevPreview::Find(o.preview))
        DevPreview::Start(*preview);
    else
        loadStartup();
}

CLI::Validator WindowCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            glm::ivec2 size;
            if (ParseWindowSize(text, size)) return "";
            return "expects WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxWindowSide) + ", e.g. 540x960; got '" +
                   text + "'";
        },
        "");
}

// A folder the game reads from: it must be there and hold the scene list.
CLI::Validator ContentDirCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            if (!std::filesystem::is_directory(text, ec)) return "'" + text + "' is not a folder";
            if (!std::filesystem::is_regular_file(std::filesystem::path(text) / "scenes" / "build.json", ec))
                return "'" + text + "' holds no scenes/build.json; it is not a content folder";
            return "";
        },
        "");
}

// The settings folder is made when missing, but a file of that name is refused.
CLI::Validator DataDirCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            if (std::filesystem::exists(text, ec) && !std::filesystem::is_directory(text, ec))
                return "'" + text + "' is not a folder";
            return "";
        },
        "");
}

// A stored setting, KEY=VALUE (see GameOptions::ParseSetting).
CLI::Validator SettingCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            GameOptions::Setting setting;
            std::string why;
            return GameOptions::ParseSetting(text, setting, why) ? "" : why;
        },
        "");
}

CLI::Validator NowCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::string why;
            const std::optional<int64_t> t = ReadNow(text, why);
            if (!t) return why;
            text = std::to_string(*t);
            return "";
        },
        "");
}

CLI::Validator RemoteConfigCheck() {
    return CLI::Validator([](std::string& text) -> std::string { return eng::local::RemoteSource::Check(text); }, "");
}

CLI::Validator UploadUrlCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::string why;
            if (!eng::local::HttpUrl::Parse(text, &why)) return "'" + text + "': " + why;
            return "";
        },
        "");
}

std::string FailStatusNames() {
    std::string names;
    for (int i = 1; i <= static_cast<int>(eng::DependencyStatus::UnavailableOther); ++i)
        names +=
            std::string(names.empty() ? "" : ", ") + eng::DependencyStatusName(static_cast<eng::DependencyStatus>(i));
    return names;
}

CLI::Validator FailStatusCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto status = eng::DependencyStatusFromName(text);
            if (status && *status != eng::DependencyStatus::Available) return "";
            return "expects one of " + FailStatusNames() + "; got '" + text + "'";
        },
        "");
}

// The analytics and remote-configuration service of this run, for its engine.
void StartAnalytics(Options& o) {
    eng::local::LocalAnalyticsOptions a;
    a.dataDir = o.dataDir;
    a.remoteConfigSource = o.remoteConfig;
    if (a.remoteConfigSource.empty()) {
        const std::filesystem::path shipped =
            std::filesystem::path(o.contentDir.empty() ? o.files.contentDir : o.contentDir) / "remote_config.json";
        std::error_code ec;
        if (std::filesystem::is_regular_file(shipped, ec)) a.remoteConfigSource = shipped.string();
    }
    a.uploadUrl = o.analyticsUrl;
    a.appVersion = TARVEX_VERSION;
    // The upload's credentials come from the environment only, never the command line.
    if (const char* user = std::getenv("TARVEX_ANALYTICS_USER")) a.upload.user = user;
    if (const char* password = std::getenv("TARVEX_ANALYTICS_PASSWORD")) a.upload.password = password;
    if (!o.analyticsFail.empty()) a.failStatus = eng::DependencyStatusFromName(o.analyticsFail);
    auto service = std::make_shared<eng::local::LocalAnalytics>(std::move(a));
    o.analytics = service.get();
    o.services.SetAnalytics(std::move(service));
}

// The ad network, notification, store-review and leaderboard services of this run, for its
// engine (which runs them on its clock and draws their screens).
void StartLocalServices(Options& o) {
    eng::local::SimulatedAdOptions a = o.ads;
    a.seed = o.seed != 0 ? o.seed : static_cast<uint32_t>(std::random_device{}());
    o.services.SetAds(std::make_shared<eng::local::SimulatedAdNetwork>(a));
    auto notifications = std::make_shared<eng::local::LocalNotifications>(o.dataDir);
    o.notifications = notifications.get();
    o.services.SetNotifications(std::move(notifications));
    o.services.SetStoreReview(std::make_shared<eng::local::LocalStoreReview>(o.dataDir));
    eng::local::LocalLeaderboardOptions l;
    l.dataDir = o.dataDir;
    l.failSetUp = o.leaderboardFail;
    o.services.SetLeaderboard(std::make_shared<eng::local::LocalLeaderboard>(std::move(l)));
}

int RunHeadless(Options& o) {
    eng::HarnessOptions h;
    h.contentDir = o.contentDir.empty() ? o.files.contentDir : o.contentDir;
    h.generatedDir = o.files.generatedDir;
    h.dataDir = o.dataDir;
    h.memoryStore = false;
    h.seed = o.seed;
    h.echoLog = true;
    h.tracePath = o.trace;
    h.registerComponents = RegisterGameComponents;
    h.services = std::exchange(o.services, eng::ServiceSet());
    eng::Harness harness(h);
    if (o.loadedScript) harness.backend().SetScript(*o.loadedScript);
    // On the virtual clock a fetch from a file lands at the same frame every run.
    if (o.analytics) harness.engine().AddSystem(std::make_unique<eng::local::FetchSettler>(*o.analytics));
    StartContent(harness.engine(), o, [&] { harness.LoadScene(0); });
    const double seconds = o.seconds > 0 ? o.seconds : 10.0;
    harness.RunSeconds(seconds);
    if (o.analytics) o.analytics->Shutdown(2.0);  // what is queued is written (and sent) now
    eng::Engine& e = harness.engine();
    std::printf(
        "tarvex %s headless: %llu frames, %.2f s real time, %.2f s game time, scene %d, %zu "
        "objects%s\n",
        TARVEX_VERSION, static_cast<unsigned long long>(e.time().frameCount), e.time().realtime, e.time().time,
        e.world().activeScene(), e.world().ObjectCount(), e.quitRequested() ? ", quit requested" : "");
    harness.Finish();
    return e.exitCode();
}

#ifdef TARVEX_WINDOW
// Returns -1 when there is no display (the caller then runs headless). `warmUp` is done with
// once the window has its context.
int RunDesktop(Options& o, GlDriverWarmUp& warmUp) {
    // The trace file first: one that cannot be written is refused before a window opens.
    std::unique_ptr<eng::TraceFile> trace;
    if (!o.trace.empty()) trace = std::make_unique<eng::TraceFile>(o.trace);
    // The window as the player left it last time, unless the command line says otherwise.
    const std::string geometryPath = WindowGeometry::PathIn(o.dataDir);
    std::string geometryWarning;
    const WindowGeometry saved = WindowGeometry::Load(geometryPath, geometryWarning);
    eng::SdlOptions so;
    so.window = saved.size;
    if (o.windowGiven) ParseWindowSize(o.window, so.window);  // checked when the command line was read
    so.position = saved.position;
    so.fullscreen = o.fullscreen || (!o.windowGiven && saved.fullscreen);
    so.windowClass = TARVEX_APP_ID;
    so.forceTouchscreen = o.touchscreen;
    so.title = "Tarvex";
    so.spritesDir = o.files.generatedDir + "/sprites";
    so.audioDir = (std::filesystem::path(o.files.generatedDir) / "audio").string();
    std::string error;
    std::unique_ptr<eng::SdlBackend> backend = eng::SdlBackend::Create(so, error);
    warmUp.Finish();
    if (!backend) {
        std::printf("tarvex: %s; running headless\n", error.c_str());
        return -1;
    }
    eng::SdlBackend& sdl = *backend;

    eng::EngineConfig cfg;
    cfg.contentDir = o.contentDir.empty() ? o.files.contentDir : o.contentDir;
    cfg.generatedDir = o.files.generatedDir;
    cfg.dataDir = o.dataDir;
    cfg.seed = o.seed;
    cfg.echoLog = true;
    cfg.registerComponents = RegisterGameComponents;
    cfg.services = std::exchange(o.services, eng::ServiceSet());
    eng::Engine engine(std::move(cfg), std::move(backend));
    if (trace) trace->Attach(engine);
    if (!geometryWarning.empty()) engine.log().Write(eng::LogLevel::Warning, "WINDOW: " + geometryWarning);
    if (o.loadedScript) {
        sdl.Scripts()->SetTouchscreen(sdl.HasTouchscreen());
        sdl.Scripts()->SetScript(*o.loadedScript);
    }

    eng::DesktopLoopOptions lo;
    lo.seconds = o.seconds;
    lo.frames = o.frames;
    lo.screenshot = o.screenshot;
    lo.screenshotAt = o.screenshotAt;
    lo.launchNs = o.launchNs;
    lo.measureFrom = o.measureFrom;
    eng::FrameStats stats;
#ifdef TARVEX_ALLOC_COUNTER
    eng::SetAllocationCounter([]() -> unsigned long long { return bench::ThreadHeapAllocations(); });
#endif
    if (o.benchScene) {
        eng::BuildBenchScene(engine);
        if (lo.frames == 0) lo.frames = 600;
    } else {
        StartContent(engine, o, [&] { engine.scenes().LoadNow(0); });
    }
    const int code = eng::RunDesktopLoop(engine, sdl, lo, &stats);
    WindowGeometry left;
    left.size = sdl.windowedSize();
    left.position = sdl.windowedPosition();
    left.fullscreen = sdl.fullscreen();
    if (std::string saveError; !left.Save(geometryPath, saveError))
        engine.log().Write(eng::LogLevel::Warning,
                           "WINDOW: " + saveError + "; the window's size and place are not kept");
    if (o.analytics) o.analytics->Shutdown(2.0);
    if (o.benchScene || o.launchNs > 0) {
        // Frame 1 carries the one-time set-up (shader compiles, first uploads); leave it out.
        if (o.measureFrom <= 0.0)
            for (auto* v : {&stats.frameSeconds, &stats.threadCpuSeconds, &stats.renderCpuSeconds})
                if (v->size() > 1) v->erase(v->begin());
        using S = eng::FrameStats;
        const double perFrame = stats.measuredFrames > 0 ? 1.0 / static_cast<double>(stats.measuredFrames) : 0.0;
        std::printf(
            "frames=%zu frame_mean_ms=%.3f frame_p99_ms=%.3f thread_cpu_mean_ms=%.3f "
            "thread_cpu_p99_ms=%.3f "
            "render_cpu_mean_ms=%.3f render_cpu_p99_ms=%.3f first_frame_ms=%.1f ui_frame_ms=%.1f "
            "ui_frame=%ld proc_cpu_ms=%.3f main_allocs=%.3f render_allocs=%.3f\n",
            stats.frameSeconds.size(), S::MeanMs(stats.frameSeconds), S::PercentileMs(stats.frameSeconds, 99.0),
            S::MeanMs(stats.threadCpuSeconds), S::PercentileMs(stats.threadCpuSeconds, 99.0),
            S::MeanMs(stats.renderCpuSeconds), S::PercentileMs(stats.renderCpuSeconds, 99.0),
            stats.firstFrameSeconds * 1e3, stats.firstUiFrameSeconds * 1e3, stats.firstUiFrame,
            stats.processCpuSeconds * 1e3 * perFrame, static_cast<double>(stats.mainAllocations) * perFrame,
            static_cast<double>(stats.renderAllocations) * perFrame);
    }
    if (trace) trace->Finish();
    return code;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // glibc gives each thread that allocates an arena of its own (the driver's, the audio's,
    // the services' workers: dozens), each keeping its freed memory. Two are plenty for a game
    // whose frames allocate nothing; set before any thread starts.
    mallopt(M_ARENA_MAX, 2);
#endif
    CLI::App app{"Tarvex: flip lanes on the ring, dodge the obstacles, collect three keys."};
    Options o;
    const std::string maxSeconds = fmt::format("{}", eng::kMaxRunSeconds);
    app.add_flag("--headless", o.headless, "run without a window or sound, on a virtual clock");
    app.add_option("--seconds", o.seconds,
                   "stop after this many seconds of real (unscaled) time, more than 0 and at most " + maxSeconds +
                       " (default: headless 10, window until closed)")
        ->check(NumberCheck([](double v) { return v > 0.0 && v <= eng::kMaxRunSeconds; },
                            "a run lasts more than 0 and at most " + maxSeconds + " seconds"));
    app.add_option("--data-dir", o.dataDir,
                   "folder for stored settings, made when missing (default: the per-user data "
                   "folder); one game at a time on a folder: a second one exits with code 2")
        ->check(DataDirCheck());
    app.add_option("--seed", o.seed, "random seed, 0 to 4294967295 (default and 0: from the clock)")
        ->check(IntegerCheck(0, std::numeric_limits<uint32_t>::max(), "seeds are whole numbers from 0 to 4294967295"));
    app.add_option("--script", o.script,
                   "scenario script: one 'at SECONDS STEP' a line; steps: tap [X Y], key NAME, click PATH, quit, "
                   "adclose, adclick, bot (the autopilot from then on)")
        ->check(CLI::ExistingFile);
    app.add_option("--trace", o.trace, "write JSON lines of what happened to this file");
    app.add_option("--content-dir", o.contentDir, "content folder (default: the installed content)")
        ->check(ContentDirCheck());
    CLI::Option* window =
        app.add_option("--window", o.window,
                       "window size in screen coordinates, WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxWindowSide) +
                           " (default: the size it had when the game last ended, at first 540x960)")
            ->check(WindowCheck());
    app.add_flag("--fullscreen", o.fullscreen, "fill the screen (F11 switches full screen on and off)");
    app.add_flag("--touchscreen", o.touchscreen, "read the mouse as a finger, as on a phone");
    CLI::Option* screenshot =
        app.add_option("--screenshot", o.screenshot, "write a PNG of the window to this file, then exit");
    app.add_option("--screenshot-at", o.screenshotAt,
                   "seconds after start at which to take the screenshot, 0 to " + maxSeconds)
        ->needs(screenshot)
        ->check(NumberCheck([](double v) { return v >= 0.0 && v <= eng::kMaxRunSeconds; },
                            "from 0 to " + maxSeconds + " seconds after start"));
    app.add_flag("--play-now", o.game.playNow, "skip the lobby: start playing as soon as the game scene is up");
    app.add_option("--level", o.game.level,
                   "play the level shown as LEVEL N, 1 to " + std::to_string(GameOptions::kMaxLevel) +
                       " (stores N - 1 as the level counter)")
        ->check(LevelCheck());
    CLI::Option* bot = app.add_flag("--bot", o.game.bot, "let the autopilot tap (demos, soak runs, tests)");
    CLI::Option* botLate =
        app.add_option("--bot-late", o.game.botLate,
                       "skill of a simulated player: the autopilot plays the level's solved taps, each this many "
                       "seconds late (give or take a quarter), 0 to 1");
    botLate->needs(bot)->check(NumberCheck([](double v) { return v >= 0.0 && v <= 1.0; }, "from 0 to 1 seconds"));
    CLI::Option* botMiss = app.add_option(
        "--bot-miss", o.game.botMiss,
        "skill of a simulated player: the autopilot plays the level's solved taps and leaves each out with "
        "this chance, 0 to 1");
    botMiss->needs(bot)->check(NumberCheck([](double v) { return v >= 0.0 && v <= 1.0; }, "a chance from 0 to 1"));
    app.add_option("--bot-revive", o.game.botRevive,
                   "the chance that the autopilot takes up the revive offer, 0 to 1 (default 0; with --bot-play-on)")
        ->needs(bot)
        ->check(NumberCheck([](double v) { return v >= 0.0 && v <= 1.0; }, "a chance from 0 to 1"));
    app.add_flag("--bot-play-on", o.game.botPlayOn,
                 "the autopilot also answers the revive offer and presses the end screen's next or try-again "
                 "button, so one run plays level after level")
        ->needs(bot);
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
    app.add_option("--ad-fill", o.ads.fillRate,
                   "share of the simulated ad network's loads that fill, 0 to 1 (default 1)")
        ->check(NumberCheck([](double v) { return v >= 0.0 && v <= 1.0; }, "a share from 0 to 1"));
    app.add_option("--ad-load-seconds", o.ads.loadSeconds,
                   "seconds an ad of the simulated network takes to load, 0 to 3600 (default 1)")
        ->check(NumberCheck([](double v) { return v >= 0.0 && v <= 3600.0; }, "from 0 to 3600 seconds"));
    app.add_option("--ad-reward-at", o.ads.rewardAt,
                   "seconds after a watched rewarded video closes at which its reward is reported, -15 to 60; "
                   "negative: before the close (default 0.2)")
        ->check(NumberCheck([](double v) { return v >= -15.0 && v <= 60.0; }, "from -15 to 60 seconds"));
    app.add_option("--ad-key", o.game.adKey,
                   "the ad network's application key, 9 lower-case hexadecimal digits (default: the build's)")
        ->check(AdKeyCheck());
    app.add_flag("--list-notifications", o.listNotifications,
                 "print the pending reminders of the data folder (identifier, local date-time, title, body; one a "
                 "line, tab-separated) and exit");
    app.add_option("--open-notification", o.openNotification,
                   "start the game as if reminder ID (see --list-notifications) had been opened")
        ->type_name("ID")
        ->check(IntegerCheck(1, std::numeric_limits<int64_t>::max(), "reminder identifiers are whole numbers from 1"));
    app.add_flag("--leaderboard-fail", o.leaderboardFail,
                 "make the leaderboard service's set-up fail: no sign-in, no scores, no leaderboard screen");
    std::vector<std::string> settings;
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
    std::string previewHelp = "show a developer preview instead of the game:";
    for (const DevPreview::Entry& e : DevPreview::All()) previewHelp += std::string(" ") + e.name + " (" + e.what + ")";
    app.add_option("--preview", o.preview, previewHelp)->check(PreviewCheck());
    app.add_flag("--bench-scene", o.benchScene, "")->group("");
    app.add_option("--frames", o.frames, "")
        ->group("")
        ->check(IntegerCheck(0, std::numeric_limits<long>::max(), "", "--frames"));
    app.add_option("--launch-ns", o.launchNs, "")
        ->group("")
        ->check(IntegerCheck(0, std::numeric_limits<long long>::max(), "", "--launch-ns"));
    app.add_option("--measure-from", o.measureFrom, "")
        ->group("")
        ->check(NumberCheck([](double v) { return v >= 0.0 && v <= eng::kMaxRunSeconds; }, "0 to " + maxSeconds));
    app.set_version_flag("--version", std::string("tarvex ") + TARVEX_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with status 0; every refusal is status 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    o.windowGiven = window->count() > 0;
    o.game.botSkilled = botLate->count() > 0 || botMiss->count() > 0;
#ifndef TARVEX_WINDOW
    o.headless = true;  // this build has no window
#endif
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
    if (!o.screenshot.empty() && o.seconds > 0.0 && o.screenshotAt > o.seconds) {
        std::fprintf(stderr, "tarvex: --screenshot-at %g is after the run ends (--seconds %g)\n", o.screenshotAt,
                     o.seconds);
        return 2;
    }

    // The game's own files: the build tree's, or the install beside the binary, whole.
    o.files = eng::LocateGameFiles();
    if (!o.files.ok()) {
        std::fprintf(stderr, "tarvex: %s\n", o.files.error.c_str());
        return 2;
    }

    // The saved game's folder, never a shared temporary one, held for this game alone: a
    // second game on it would write the same coins and level over this one's.
    if (o.dataDir.empty()) {
        std::string why;
        o.dataDir = eng::PerUserDataDir(&why);
        if (o.dataDir.empty()) {
            std::fprintf(stderr, "tarvex: no folder for the saved game: %s; pass --data-dir FOLDER\n", why.c_str());
            return 2;
        }
    }
    if (!o.now.empty()) {
        std::string why;
        o.game.now = ReadNow(o.now, why);  // checked when the command line was read
    }
    if (o.listNotifications) {
        const eng::local::LocalNotifications schedule(std::filesystem::is_directory(o.dataDir) ? o.dataDir
                                                                                               : std::string());
        std::fputs(NotificationListing(schedule.PendingAt(o.game.now.value_or(std::time(nullptr)))).c_str(), stdout);
        return 0;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);  // a failure is the store's to report
    eng::DataDirLock dataLock(o.dataDir);
    if (dataLock.busy()) {
        std::fprintf(stderr, "tarvex: %s; close it first or pass another --data-dir\n", dataLock.message().c_str());
        return 2;
    }
    if (!dataLock.held()) std::fprintf(stderr, "tarvex: %s; going on without it\n", dataLock.message().c_str());

    // The window's driver loads while the services start and SDL connects to the display.
    GlDriverWarmUp warmUp;
    if (!o.headless) warmUp.Start();
    try {
        if (!o.script.empty()) o.loadedScript = eng::LoadScript(o.script);
        StartAnalytics(o);
        StartLocalServices(o);
        if (o.openNotification > 0) {
            std::string why;
            if (!o.notifications->OpenOnStart(o.openNotification, why)) {
                std::fprintf(stderr, "tarvex: --open-notification: %s\n", why.c_str());
                return 2;
            }
        }
#ifdef TARVEX_WINDOW
        if (!o.headless) {
            const int code = RunDesktop(o, warmUp);
            if (code >= 0) return code;
        }
#endif
        return RunHeadless(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex: %s\n", e.what());
        return 2;
    }
}
