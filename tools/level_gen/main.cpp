// tarvex_level_gen: writes the level records (content/levels/level_001.json ..) from a fixed
// seed, or with --check compares the records in a folder with what it would write.
#include <build_config.h>
#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "accent_palette.h"
#include "level_generator.h"

using namespace tarvex;

int main(int argc, char** argv) {
    CLI::App app{"Writes the Tarvex level records, each proven winnable by the level solver."};
    std::string out = std::string(TARVEX_CONTENT_DIR) + "/levels";
    std::string check;
    uint32_t seed = levelgen::defaultSeed;
    bool verbose = false;
    app.add_option("--out", out, "folder to write level_NNN.json into")->capture_default_str();
    app.add_option("--check", check, "compare the records in this folder instead of writing");
    app.add_option("--seed", seed, "random seed")->capture_default_str();
    app.add_flag("--verbose,-v", verbose, "one line per level");
    CLI11_PARSE(app, argc, argv);

    namespace fs = std::filesystem;
    // An empty folder name counts as no --check at all, so the tool then writes.
    const bool checking = !check.empty();
    const fs::path folder = checking ? check : out;
    // Only writing creates the folder; a check leaves the disk as it was.
    if (!checking) fs::create_directories(folder);
    // A check has to use the seed the records were written with, or the layouts it compares
    // against will be different ones.
    levelgen::LevelGenerator generator(seed);
    int differences = 0;
    for (int i = 0; i < levelRecordCount; ++i) {
        levelgen::GeneratedLevel g;
        try {
            g = generator.Generate(i);
        } catch (const std::exception& e) {
            fmt::print(stderr, "level_gen: {}\n", e.what());
            // The first level that cannot be generated ends the run, and records written before it
            // stay in the folder.
            return 2;
        }
        // Both modes use this same text, so a check compares whole file contents and even a change
        // of spacing counts as a difference.
        const std::string text = LevelLibrary::RecordText(g.data);
        const fs::path path = folder / LevelLibrary::RecordFileName(i);
        if (checking) {
            std::ifstream in(path);
            std::stringstream have;
            have << in.rdbuf();
            // A file that cannot be opened leaves the stream failed, so a missing record is
            // counted as a difference too.
            if (!in || have.str() != text) {
                fmt::print(stderr, "level_gen: {} differs from the generator's output\n", path.string());
                ++differences;
            }
        } else {
            std::ofstream(path) << text;
        }
        if (verbose) {
            int moving = 0, obstacles = 0;
            float maxSpeed = 0.0f;
            for (const ObjectData& d : g.data.listObjectData) {
                obstacles += IsObstacle(d.type);
                moving += IsMoving(d.type);
                // Static objects carry a speed factor as well (1.0 in the first level), so only
                // moving ones are considered. A level without any reports 0.00.
                if (IsMoving(d.type)) maxSpeed = std::max(maxSpeed, d.speedFactor);
            }
            fmt::print(
                "{}  obstacles {:2} (moving {:2}, speed up to {:.2f})  win {:5.2f} s  taps {:2}  "
                "attempts {:3}  contrast white {:.2f} dark {:.2f}\n",
                LevelLibrary::RecordFileName(i), obstacles, moving, maxSpeed, g.proof.winTime, g.proof.tapTimes.size(),
                g.attempts, levelgen::ContrastRatio(g.data.accentColor, eng::Color::White()),
                levelgen::ContrastRatio(g.data.accentColor, levelgen::darkText));
        }
    }
    if (checking) {
        if (differences)
            fmt::print(stderr, "level_gen: {} records differ; run tarvex_level_gen to rewrite them\n", differences);
        // A check returns 1 for any number of differences, keeping it apart from the 2 used when
        // generation fails.
        return differences ? 1 : 0;
    }
    fmt::print("level_gen: wrote {} records to {}\n", levelRecordCount, folder.string());
    return 0;
}
