// tarvex_sound_gen OUTPUT_DIR: synthesises every sound of sound_list.h into OUTPUT_DIR as
// NAME.ogg (Ogg Vorbis, what the game ships): the sound effects (one per SoundFX value) and
// the music tracks.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "music_track.h"
#include "ogg_writer.h"
#include "sound_effects.h"

int main(int argc, char** argv) {
    using namespace tarvex::soundgen;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "sound_gen: cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const SoundEffect& effect : SoundEffects()) {
        const std::string error = WriteOgg(outDir / (effect.name + ".ogg"), RenderEffect(effect));
        if (!error.empty()) {
            std::fprintf(stderr, "sound_gen: %s\n", error.c_str());
            return 1;
        }
    }
    for (const MusicTrack& track : MusicTracks()) {
        const std::string error = WriteOgg(outDir / (track.name + ".ogg"), track.render());
        if (!error.empty()) {
            std::fprintf(stderr, "sound_gen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
