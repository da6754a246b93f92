/*
 * Opens the first haptic device that can rumble and plays full-strength buzzes on it; Vibrate does
 * nothing until Open has found one, and the destructor closes the device before its subsystem.
 */
#include "platform/sdl/sdl_haptics.h"

#include <SDL.h>

namespace eng {

SdlHaptics::~SdlHaptics() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Open(const std::function<void(const std::string&)>& debug) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        subsystem_ = true;
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
                haptic_ = h;
            else if (h)
                SDL_HapticClose(h);
        }
    }
    if (!haptic_ && debug) debug("HAPTICS: no vibration device; vibrating does nothing");
}

void SdlHaptics::Vibrate(float seconds) {
    // SDL takes the length in milliseconds: the default 0.4 becomes 400.
    if (haptic_) SDL_HapticRumblePlay(haptic_, 1.0f, static_cast<Uint32>(seconds * 1000.0f));
}

}  // namespace eng
