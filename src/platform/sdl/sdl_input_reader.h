// SdlInputReader: the window's pointer, touch and key events as the engine's input. Mouse
// buttons, motion and wheel (or, as a preview of the phone build, the left button read as
// finger 0); touches with phases, numbered as phones number them; keys by lower-case name,
// the phone's back button as escape. SDL's synthesised copies (mouse events made from
// touches, touches made from the mouse) are dropped.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/engine_host.h"

union SDL_Event;

namespace eng {

class SdlInputReader {
  public:
    // Read the mouse as a finger (SdlOptions::forceTouchscreen).
    void SetForceTouch(bool on) { forceTouch_ = on; }
    // The window's size in screen coordinates and its drawable's in pixels, whenever they change.
    void SetSizes(glm::ivec2 window, glm::ivec2 drawable) {
        windowSize_ = window;
        drawable_ = drawable;
    }
    // Queues a mouse, wheel, finger or key event into the engine's input (downs and ups traced
    // as "input"); any other event is left alone.
    void Handle(Engine& engine, const SDL_Event& ev);

  private:
    void MouseButton(Engine& engine, const SDL_Event& ev);
    void MouseMotion(Engine& engine, const SDL_Event& ev);
    void MouseWheel(Engine& engine, const SDL_Event& ev);
    void Finger(Engine& engine, const SDL_Event& ev);
    void Key(Engine& engine, const SDL_Event& ev);
    // A mouse event, or under forceTouch the left button's as finger 0.
    void Pointer(Engine& engine, PointerEvent e, glm::vec2 pos, int button);
    glm::vec2 WindowToScreen(float x, float y) const;
    int FingerIndex(int64_t fingerId, bool allocate);

    bool forceTouch_ = false;
    bool mouseDown_ = false;
    glm::ivec2 windowSize_{540, 960};           // screen coordinates
    glm::ivec2 drawable_{540, 960};             // pixels of the GL drawable
    std::unordered_map<int64_t, int> fingers_;  // SDL finger id -> engine finger id
};

}  // namespace eng
