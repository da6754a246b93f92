/*
 * Turns SDL mouse, finger and key events into calls on the engine's input queue. Handle sorts each
 * event by type; mouse buttons and motion then go through Pointer, which queues them as mouse
 * input or, with forceTouch_, as finger 0. Positions are queued in drawable pixels with y growing
 * upwards. Two pieces of state link events together: mouseDown_ holds the left button, and
 * fingers_ maps SDL finger ids to small engine ids from a finger's down to its up.
 */
#include "platform/sdl/sdl_input_reader.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace eng {

void SdlInputReader::Handle(Engine& engine, const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MouseButton(engine, ev);
            break;
        case SDL_MOUSEMOTION:
            MouseMotion(engine, ev);
            break;
        case SDL_MOUSEWHEEL:
            MouseWheel(engine, ev);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(engine, ev);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(engine, ev);
            break;
        default:
            break;
    }
}

// Buttons other than left and right, side buttons included, arrive as 2.
void SdlInputReader::MouseButton(Engine& engine, const SDL_Event& ev) {
    if (ev.button.which == SDL_TOUCH_MOUSEID) return;  // a touch, read as a finger instead
    // SDL numbers buttons from 1 (left, middle, right); the engine from 0.
    const int button = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
    const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
    // Set for the left button only, as MouseMotion uses it to tell whether the pretend finger is
    // down.
    if (button == 0) mouseDown_ = down;
    Pointer(engine, down ? PointerEvent::Down : PointerEvent::Up,
            WindowToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)), button);
}

void SdlInputReader::MouseMotion(Engine& engine, const SDL_Event& ev) {
    if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
    if (forceTouch_ && !mouseDown_) return;  // a finger only moves while down
    Pointer(engine, PointerEvent::Move,
            WindowToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)), 0);
}

void SdlInputReader::MouseWheel(Engine& engine, const SDL_Event& ev) {
    if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
    // A flipped wheel reports its values with the opposite sign, so they are negated back.
    const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    engine.input().QueueWheel(WindowToScreen(static_cast<float>(x), static_cast<float>(y)), ev.wheel.preciseY * flip);
}

void SdlInputReader::Finger(Engine& engine, const SDL_Event& ev) {
    if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // copies of mouse events
    // SDL gives finger positions as fractions of the window from its top left: y 0.25 on a 960
    // pixel drawable becomes 720.
    const glm::vec2 pos(ev.tfinger.x * static_cast<float>(drawable_.x),
                        (1.0f - ev.tfinger.y) * static_cast<float>(drawable_.y));
    const bool down = ev.type == SDL_FINGERDOWN;
    // Only a down may allocate an id; a move or up of an unknown finger gets -1 and is dropped.
    const int id = FingerIndex(ev.tfinger.fingerId, down);
    if (id < 0) return;
    const PointerEvent e = down ? PointerEvent::Down : ev.type == SDL_FINGERUP ? PointerEvent::Up : PointerEvent::Move;
    engine.input().QueueTouch(id, e, pos);
    if (e != PointerEvent::Move)
        engine.tracer().Emit("input", {{"what", down ? "down" : "up"}, {"x", pos.x}, {"y", pos.y}});
    // Erased after the up is queued, which still needs the id; the next touch can then reuse it.
    if (e == PointerEvent::Up) fingers_.erase(ev.tfinger.fingerId);
}

void SdlInputReader::Key(Engine& engine, const SDL_Event& ev) {
    // A held key queues a single down.
    if (ev.key.repeat) return;
    // The phone's back button reads as escape, as on Android players.
    const SDL_Keycode sym = ev.key.keysym.sym == SDLK_AC_BACK ? SDLK_ESCAPE : ev.key.keysym.sym;
    std::string name = SDL_GetKeyName(sym);
    if (name.empty()) return;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    engine.input().QueueKey(name, ev.type == SDL_KEYDOWN);
}

void SdlInputReader::Pointer(Engine& engine, PointerEvent e, glm::vec2 pos, int button) {
    Input& in = engine.input();
    if (forceTouch_) {
        // Returning here also keeps other buttons out of the trace.
        if (button != 0) return;
        in.QueueTouch(0, e, pos);
    } else if (e == PointerEvent::Move) {
        in.QueueMouseMove(pos);
    } else {
        in.QueueMouse(button, e, pos);
    }
    if (e == PointerEvent::Down || e == PointerEvent::Up)
        engine.tracer().Emit("input", {{"what", e == PointerEvent::Down ? "down" : "up"}, {"x", pos.x}, {"y", pos.y}});
}

// With a 540x960 window and a 1080x1920 drawable, (100, 200) becomes (200, 1520).
glm::vec2 SdlInputReader::WindowToScreen(float x, float y) const {
    // Window coordinates (origin top left) to drawable pixels with the origin at the bottom.
    const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(windowSize_);
    return {x * scale.x, static_cast<float>(drawable_.y) - y * scale.y};
}

int SdlInputReader::FingerIndex(int64_t fingerId, bool allocate) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest engine finger id not in use, as phones number touches.
    int id = 0;
    // With ids 0 and 2 in use, 0 is taken and 1 is free; the break leaves before ++id could step
    // past it.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : fingers_) taken |= v == id;
        if (!taken) break;
    }
    fingers_[fingerId] = id;
    return id;
}

}  // namespace eng
