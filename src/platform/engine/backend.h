// Backend: what a platform (desktop window, headless harness, later Android) gives the
// engine. The engine calls it at fixed points of the frame.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/engine/outside_work.h"

namespace eng {

class Engine;
class ScriptPlayer;
class AudioDevice;

class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsHeadless() const = 0;
    // Start of frame: feed input events, focus changes and quit requests to the engine.
    virtual void PollEvents(Engine& engine) = 0;
    // Draw the frame (the engine has already run OnGUI and collected its widgets).
    virtual void Render(Engine& engine) = 0;
    virtual glm::ivec2 ScreenSize() const = 0;
    virtual float Dpi() const = 0;
    // Opens a URL with the platform's handler; never through a shell.
    virtual bool OpenURL(const std::string& url) = 0;
    // The per-user data folder (the engine creates it when missing); empty when there is none.
    virtual std::string DefaultDataDir() const = 0;
    // Whether touches come from a touchscreen (the game then reads itself as mobile).
    virtual bool HasTouchscreen() const { return false; }
    // The scenario-script player this backend polls each frame, if it has one.
    virtual ScriptPlayer* Scripts() { return nullptr; }
    // Sound and vibration; null = none (the engine then records every request instead).
    virtual AudioDevice* Audio() { return nullptr; }
    // A service's line for its work beyond the process (outside_work.h), on this backend's
    // clock: by default the real one, on which no frame ever waits.
    virtual std::shared_ptr<OutsideWork> NewOutsideWork() { return RealClockWork(); }
};

}  // namespace eng
