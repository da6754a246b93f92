// SdlHaptics: device vibration through SDL's haptic subsystem (a rumble on the first
// haptic device). Without a device every Vibrate is a no-op.
#pragma once

#include <functional>
#include <string>

typedef struct _SDL_Haptic SDL_Haptic;

namespace eng {

class SdlHaptics {
  public:
    SdlHaptics() = default;
    ~SdlHaptics();
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Opens the first rumble-capable device; logs one debug line when there is none.
    void Open(const std::function<void(const std::string&)>& debug);
    bool available() const { return haptic_ != nullptr; }
    // A short buzz (the length of a phone's default vibration).
    void Vibrate(float seconds = 0.4f);

  private:
    SDL_Haptic* haptic_ = nullptr;
    bool subsystem_ = false;
};

}  // namespace eng
