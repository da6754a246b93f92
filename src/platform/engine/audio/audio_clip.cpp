/*
 * Makes audio clips that know their name, path and length in seconds. Load turns a name into a
 * path in the generated audio folder and caches the result; FromFile picks the Ogg or WAV reader
 * by the file's first bytes. Both readers return -1 and a reason on failure, which FromFile turns
 * into a warning and a length of 1 second, so a bad sound never stops the caller.
 */
#include "platform/engine/audio/audio_clip.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include "build_config.h"
#include "platform/engine/content_json.h"
#include "platform/engine/content_path.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine_context.h"

namespace eng {

namespace {

// Builds the number byte by byte, lowest first as RIFF stores it, so the result doesn't depend on
// the machine's byte order: 44 AC 00 00 gives 44100.
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void Warn(const std::string& text) {
    // Clips can also be made with no engine running; the warning is then dropped.
    if (Engine::Exists()) Debug::LogWarning(text);
}

}  // namespace

float AudioClip::ReadWavLength(const std::string& path, std::string* problem) {
    auto fail = [&](const char* why) {
        if (problem) *problem = why;
        return -1.0f;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(head + 8), 4) != "WAVE")
        return fail("is not a RIFF/WAVE file");
    uint32_t byteRate = 0;
    // The limit of 64 chunks ends the walk through a damaged file.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) break;
        const std::string id(reinterpret_cast<char*>(ch), 4);
        const uint32_t size = U32(ch + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return fail("has a broken fmt chunk");
            byteRate = U32(fmt + 8);
            // Skips the rest of the chunk plus the pad byte that follows an odd size: size 18
            // skips 2 bytes, size 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1u)), std::ios::cur);
        } else if (id == "data") {
            if (byteRate == 0) return fail("has no fmt chunk before its data");
            // Bytes of sound divided by bytes per second: 88200 at 176400 gives 0.5 s. The size
            // comes from the chunk header; the samples are not read.
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
    }
    return fail("has no data chunk");
}

float AudioClip::ReadOggLength(const std::string& path, std::string* problem) {
    OggVorbis_File file;
    const int opened = ov_fopen(path.c_str(), &file);
    if (opened != 0) {
        if (problem) *problem = opened == OV_ENOTVORBIS ? "is not an Ogg Vorbis file" : "cannot be read as Ogg Vorbis";
        return -1.0f;
    }
    // -1 asks for the total over all logical streams in the file.
    const double seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    // Written as a negation so that NaN is refused along with the negative error codes.
    if (!(seconds >= 0.0)) {
        if (problem) *problem = "has an Ogg Vorbis stream of no known length";
        return -1.0f;
    }
    return static_cast<float>(seconds);
}

AudioClipPtr AudioClip::FromFile(const std::string& name, const std::string& path) {
    std::string problem;
    // Ogg Vorbis by its first four bytes, else WAV.
    char magic[4] = {};
    // A missing or very short file leaves zeros in magic, so it goes to the WAV reader, which
    // supplies the reason for the warning.
    std::ifstream(path, std::ios::binary).read(magic, 4);
    const bool ogg = std::string(magic, 4) == "OggS";
    float len = ogg ? ReadOggLength(path, &problem) : ReadWavLength(path, &problem);
    if (len < 0.0f) {
        Warn("AUDIO: clip '" + name + "': " + path + " " + problem + "; it counts as 1 s of silence");
        len = 1.0f;
    }
    return std::make_shared<const AudioClip>(name, path, len);
}

// The empty path marks a clip that has no file behind it.
AudioClipPtr AudioClip::Create(const std::string& name, float length) {
    return std::make_shared<const AudioClip>(name, std::string(), length);
}

AudioClipPtr AudioClip::Load(const std::string& name) {
    // By path: engines reading different generated folders keep their own clips.
    static std::map<std::string, AudioClipPtr> cache;
    const std::string generated = Engine::Exists() && !Engine::Get().config().generatedDir.empty()
                                      ? Engine::Get().config().generatedDir
                                      : std::string(TARVEX_GENERATED_DIR);
    std::string why;
    const std::string path = ContentPathIn((std::filesystem::path(generated) / "audio").string(), name + ".ogg", why);
    if (path.empty()) {
        Warn("AUDIO: clip '" + name + "': " + name + ".ogg " + why + "; it counts as 1 s of silence");
        // Returned without caching, so each request for such a name warns again. A file that can't
        // be read is cached by the code below and warns once.
        return Create(name, 1.0f);
    }
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    AudioClipPtr clip = FromFile(name, path);
    cache[path] = clip;
    return clip;
}

void FieldCodec<AudioClipPtr>::Read(AudioClipPtr& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string() || j.get<std::string>().empty()) c.Fail("an audio clip name, or null");
    const std::string n = j.get<std::string>();
    // Names are single file names, so anything with a slash, a backslash or ".." is refused before
    // Load builds a path from it.
    if (n.find('/') != std::string::npos || n.find('\\') != std::string::npos || n.find("..") != std::string::npos)
        c.Fail("an audio clip name without folders ('" + n + "')");
    v = AudioClip::Load(n);
}

}  // namespace eng
