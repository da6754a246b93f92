/*
 * Runs the game for a fixed stretch of time in a harness, prints one summary line and returns the
 * engine's exit code. The options fill the harness first, StartGame then brings up the content,
 * and the analytics are shut down before the harness finishes.
 */
#include "app/headless_run.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/component_table.h"
#include "app/game_start.h"
#include "app/service_wiring.h"
#include "build_config.h"
#include "platform/headless/harness.h"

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
    // Leaves an empty set in `o`; o.analytics is not reset and is still used below.
    h.services = std::exchange(o.services, eng::ServiceSet());
    eng::Harness harness(h);
    // Set before StartGame, so the script is in place when the first scene loads.
    if (o.loadedScript) harness.backend().SetScript(*o.loadedScript);
    UseHostClock(harness.engine(), o);
    // StartGame calls this only when no preview is chosen, and before it returns, so capturing by
    // reference holds.
    StartGame(harness.engine(), o, [&] { harness.LoadScene(0); });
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
