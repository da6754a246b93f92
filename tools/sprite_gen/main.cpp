// tarvex_sprite_gen OUTPUT_DIR: draws every sprite as NAME.png into OUTPUT_DIR and lists
// them (name, file, size, nine-slice border, tintable) in OUTPUT_DIR/sprites.json.
// tarvex_sprite_gen --icons OUTPUT_DIR ICON_NAME: draws the application icon at every size of
// app_icon_sizes.h as OUTPUT_DIR/hicolor/<size>x<size>/apps/ICON_NAME.png (the icon theme's
// layout, installed as share/icons).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "canvas.h"
#include "sprite_art.h"
#include "sprite_table.h"

namespace {

// The included header expands to one array element for each size it lists.
constexpr int kIconSizes[] = {
#define TARVEX_ICON_SIZE(size) size,
#include "app_icon_sizes.h"
};

// Stops at the first failure and returns 1, leaving the icons already written in place.
int WriteIcons(const std::filesystem::path& outDir, const std::string& iconName) {
    using namespace tarvex::spritegen;
    for (const int size : kIconSizes) {
        const std::filesystem::path dir =
            outDir / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        // The error_code form reports failure instead of throwing, and a directory that already
        // exists is no error.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "sprite_gen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
            return 1;
        }
        // Each size is drawn afresh rather than scaled from a larger image, so edges stay about
        // one pixel wide: a 64-pixel icon simply gets scale 0.25.
        Canvas canvas(size, size);
        art::AppIcon(canvas);
        const std::string error = canvas.WritePng(dir / (iconName + ".png"));
        if (!error.empty()) {
            std::fprintf(stderr, "sprite_gen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarvex::spritegen;
    if (argc == 4 && std::string(argv[1]) == "--icons") return WriteIcons(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR | --icons OUTPUT_DIR ICON_NAME\n", argv[0]);
        // Exit status 2 means wrong usage, while 1 means that creating or writing something
        // failed.
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "sprite_gen: cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return 1;
    }
    nlohmann::json list = nlohmann::json::array();
    // Sprites are drawn and listed in table order, each on its own blank canvas, and the first
    // failed write ends the run.
    for (const SpriteInfo& info : Sprites()) {
        Canvas canvas(info.width, info.height);
        info.draw(canvas);
        const std::string file = info.name + ".png";
        const std::string error = canvas.WritePng(outDir / file);
        if (!error.empty()) {
            std::fprintf(stderr, "sprite_gen: %s\n", error.c_str());
            return 1;
        }
        // Added only after the PNG was written, so the list names no sprite whose write failed.
        list.push_back({{"name", info.name},
                        {"file", file},
                        {"width", info.width},
                        {"height", info.height},
                        {"border", info.border},
                        {"tintable", info.isTintable}});
    }
    const std::filesystem::path manifest = outDir / "sprites.json";
    // The manifest comes last, so a run that fails on a sprite leaves an earlier manifest
    // untouched.
    std::ofstream out(manifest, std::ios::trunc);
    out << nlohmann::json{{"sprites", list}}.dump(2) << '\n';
    // Also catches a failed open, since that leaves the stream in a failed state through the
    // write.
    if (!out) {
        std::fprintf(stderr, "sprite_gen: failed writing %s\n", manifest.string().c_str());
        return 1;
    }
    return 0;
}
