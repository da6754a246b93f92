// tarvex_level_check: reads every level record (refusing malformed ones), proves each
// winnable with the level solver, checks that the first level wins by following the guide,
// and reports every record that fails. Exit code 0 when all pass.
#include <build_config.h>
#include <fmt/core.h>

#include <CLI/CLI.hpp>

#include "autopilot/level_solver.h"
#include "core/level_data.h"

using namespace tarvex;

int main(int argc, char** argv) {
    CLI::App app{"Proves every Tarvex level record winnable."};
    std::string folder = std::string(TARVEX_CONTENT_DIR) + "/levels";
    bool verbose = false, taps = false;
    // The default is the levels folder under the build's content directory, and
    // capture_default_str shows it in the help text.
    app.add_option("--levels", folder, "folder of level_NNN.json records")->capture_default_str();
    app.add_flag("--verbose,-v", verbose, "one line per record");
    app.add_flag("--taps", taps, "print a winning tap schedule for every record");
    // This macro returns from main by itself on a bad argument or on --help, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);

    LevelLibrary library;
    try {
        library = LevelLibrary::LoadFolder(folder);
    } catch (const std::exception& e) {
        fmt::print(stderr, "level_check: {}\n", e.what());
        return 2;
    }
    LevelSolver solver;
    int failures = 0;
    const auto& records = library.records();
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string name = LevelLibrary::RecordFileName(static_cast<int>(i));
        SolveResult r = solver.Solve(records[i]);
        if (!r.winnable) {
            fmt::print("{}: UNWINNABLE: {}\n", name, r.reason);
            ++failures;
            // Skipping the rest counts an unwinnable first record once and keeps winTime and
            // tapTimes from being read without a win.
            continue;
        }
        // Solve may win with any taps, so the first record can pass it and still fail here. There
        // is no continue in this case, so the schedule the solver found can still be printed.
        if (i == 0) {
            RunOutcome guided = solver.PlayGuided(records[i]);
            if (guided.kind != RunOutcome::Kind::Win) {
                fmt::print("{}: the guide's stops alone do not win (keys {}, at {:.2f} s)\n", name, guided.keys,
                           guided.time);
                ++failures;
            }
        }
        if (verbose || taps)
            fmt::print("{}: winnable, third key at {:.2f} s, {} taps\n", name, r.winTime, r.tapTimes.size());
        if (taps) {
            std::string line;
            // Each time brings its own leading space: 1.2 and 3.45 print as "taps: 1.200 3.450".
            for (float t : r.tapTimes) line += fmt::format(" {:.3f}", t);
            fmt::print("  taps:{}\n", line);
        }
    }
    fmt::print("level_check: {} records, {} unwinnable\n", records.size(), failures);
    // The count is reduced to 1 because many systems keep only the low eight bits of an exit code,
    // where 256 failures would read as 0.
    return failures ? 1 : 0;
}
