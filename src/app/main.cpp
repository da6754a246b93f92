// tarvex: command line, picks the backend, runs the loop.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/component_table.h"
#include "build_config.h"
#include "platform/headless/harness.h"

namespace {

struct Options {
    bool headless = false;
    double seconds = 0.0;
    std::string dataDir;
    uint32_t seed = 0;
    std::string script;
    std::string trace;
    std::string contentDir;
};

int RunHeadless(const Options& o) {
    eng::HarnessOptions h;
    h.contentDir = o.contentDir;
    h.dataDir = o.dataDir;
    h.memoryStore = false;
    h.seed = o.seed;
    h.echoLog = true;
    h.tracePath = o.trace;
    h.registerComponents = RegisterGameComponents;
    eng::Harness harness(h);
    if (!o.script.empty()) harness.backend().SetScript(eng::LoadScript(o.script));
    harness.LoadScene(0);
    const double seconds = o.seconds > 0 ? o.seconds : 10.0;
    harness.RunSeconds(seconds);
    eng::Engine& e = harness.engine();
    std::printf("tarvex %s headless: %llu frames, %.2f s real time, %.2f s game time, scene %d, %zu objects%s\n",
                TARVEX_VERSION, static_cast<unsigned long long>(e.time().frameCount), e.time().realtime,
                e.time().time, e.world().activeScene(), e.world().ObjectCount(),
                e.quitRequested() ? ", quit requested" : "");
    harness.Finish();
    return e.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tarvex: flip lanes on the ring, dodge the obstacles, collect three keys."};
    Options o;
    app.add_flag("--headless", o.headless, "run without a window or sound, on a virtual clock");
    app.add_option("--seconds", o.seconds, "stop after this many seconds of real (unscaled) time");
    app.add_option("--data-dir", o.dataDir, "folder for stored settings (default: the per-user data folder)");
    app.add_option("--seed", o.seed, "random seed (default: from the clock)");
    app.add_option("--script", o.script, "scenario script: one 'at SECONDS STEP' a line")->check(CLI::ExistingFile);
    app.add_option("--trace", o.trace, "write JSON lines of what happened to this file");
    app.add_option("--content-dir", o.contentDir, "content folder (default: the installed content)");
    app.set_version_flag("--version", std::string("tarvex ") + TARVEX_VERSION);
    CLI11_PARSE(app, argc, argv);

    try {
        if (!o.headless) std::puts("tarvex: no desktop window in this build yet; running headless");
        return RunHeadless(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex: %s\n", e.what());
        return 2;
    }
}
