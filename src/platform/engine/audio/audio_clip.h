// Audio clip: a named sound, build/generated/audio/NAME.ogg (Ogg Vorbis) by default. Its
// length comes from the file (the Vorbis stream, or a WAV file's header); a missing or
// unreadable file counts as one second (with a warning).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/field_codec.h"

namespace eng {

class AudioClip {
  public:
    AudioClip(std::string name, std::string path, float length)
        : name_(std::move(name)), path_(std::move(path)), length_(length) {}

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    float length() const { return length_; }  // seconds

    // The clip of that name from the generated audio folder (cached).
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
    // A clip read from an Ogg Vorbis or WAV file of one's own.
    static std::shared_ptr<const AudioClip> FromFile(const std::string& name, const std::string& path);
    // A clip with a given length and no file: it plays silence for that long (used by tests).
    static std::shared_ptr<const AudioClip> Create(const std::string& name, float length);
    // Seconds of sound in a WAV file; negative when the file is missing or not a WAV.
    static float ReadWavLength(const std::string& path, std::string* problem = nullptr);
    // Seconds of sound in an Ogg Vorbis file; negative when the file is missing or not one.
    static float ReadOggLength(const std::string& path, std::string* problem = nullptr);

  private:
    std::string name_;
    std::string path_;
    float length_ = 1.0f;  // seconds
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

template <>
struct FieldCodec<AudioClipPtr> {
    // A clip name, or null.
    static void Read(AudioClipPtr& v, ContentValue j, const LinkContext& c);
};

}  // namespace eng
