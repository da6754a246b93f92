#include "app/app_main.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/command_line.h"
#include "app/gl_driver_warm_up.h"
#include "app/headless_run.h"
#include "app/option_checks.h"
#include "app/service_wiring.h"
#include "app/window_run.h"
#include "build_config.h"
#include "platform/engine/data_dir.h"
#include "platform/engine/data_dir_lock.h"
#include "platform/engine/game_files.h"
#include "platform/local/local_notifications.h"
#ifdef TARVEX_WINDOW
#include "platform/sdl/sdl_video.h"
#endif

namespace {

// The game's own files and its saved game's folder. Returns the exit status when the run
// ends here (no files, no folder, or only the reminders listed), none when the game is to start.
std::optional<int> FindFiles(Options& o) {
    // The game's own files: the build tree's, or the install beside the binary, whole.
    o.files = eng::LocateGameFiles();
    if (!o.files.ok()) {
        std::fprintf(stderr, "tarvex: %s\n", o.files.error.c_str());
        return 2;
    }
    // The saved game's folder, never a shared temporary one.
    if (o.dataDir.empty()) {
        std::string why;
        o.dataDir = eng::PerUserDataDir(&why);
        if (o.dataDir.empty()) {
            std::fprintf(stderr, "tarvex: no folder for the saved game: %s; pass --data-dir FOLDER\n", why.c_str());
            return 2;
        }
    }
    // An output file never lands on the saved game.
    for (const auto& [option, path] : {std::pair{"--trace", &o.trace}, std::pair{"--screenshot", &o.screenshot}}) {
        if (const std::string why = OutputOverDataFile(*path, o.dataDir); !why.empty()) {
            std::fprintf(stderr, "tarvex: %s: %s; give another file\n", option, why.c_str());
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
    return std::nullopt;
}

// The services started, then the game in its window, or headless without one.
int Run(Options& o, Measurement* measurement) {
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
            const int code = RunWindow(o, warmUp, measurement);
            if (code >= 0) return code;
        }
#else
        (void)measurement;
#endif
        return RunHeadless(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex: %s\n", e.what());
        return 2;
    }
}

// Everything the process sets for itself that a thread could be reading, done while it has
// only the one thread: the driver's warm-up, the services' workers and SDL's start after it.
// (setenv may move the environment a concurrent getenv, Xlib's for one, is reading.)
void PrepareProcess() {
#ifdef __GLIBC__
    // glibc gives each thread that allocates an arena of its own (the driver's, the audio's,
    // the services' workers: dozens), each keeping its freed memory. Two are plenty for a game
    // whose frames allocate nothing.
    mallopt(M_ARENA_MAX, 2);
#endif
#ifdef TARVEX_WINDOW
    eng::SetSdlEnvironment(TARVEX_APP_ID);
#endif
}

}  // namespace

int AppMain(int argc, char** argv, Measurement* measurement) {
    PrepareProcess();
    Options o;
    if (const std::optional<int> status = ReadCommandLine(argc, argv, o, measurement)) return *status;
    if (const std::optional<int> status = FindFiles(o)) return *status;
    // Held for this game alone: a second game on the folder would write the same coins and
    // level over this one's.
    std::error_code ec;
    eng::MakeDataDir(o.dataDir, ec);  // a failure is the store's to report
    eng::DataDirLock dataLock(o.dataDir);
    if (dataLock.busy()) {
        std::fprintf(stderr, "tarvex: %s; close it first or pass another --data-dir\n", dataLock.message().c_str());
        return 2;
    }
    // A lock that cannot be taken guards nothing: a second game would not meet it either.
    if (!dataLock.held()) {
        std::fprintf(stderr, "tarvex: %s; remove it or pass another --data-dir\n", dataLock.message().c_str());
        return 2;
    }
    return Run(o, measurement);
}
