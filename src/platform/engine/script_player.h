// Script player: feeds a scenario script's steps into the engine's input at their times
// (seconds of real time since start). Backends own one and poll it at the start of each
// frame, so the same script drives the headless harness and the desktop window.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/script.h"

namespace eng {

class Engine;

class ScriptPlayer {
  public:
    explicit ScriptPlayer(bool touchscreen = false) : touchscreen_(touchscreen) {}

    void SetScript(Script s) {
        script_ = std::move(s);
        next_ = 0;
    }
    Script& script() { return script_; }
    void SetTouchscreen(bool t) { touchscreen_ = t; }

    // Delivers releases due this frame and runs the steps whose time has come.
    void Poll(Engine& e);

    // Input helpers (also used by tests): positions in screen pixels, origin bottom left.
    void Tap(Engine& e, glm::vec2 pos);
    void Press(Engine& e, glm::vec2 pos);
    void Release(Engine& e, glm::vec2 pos);
    void Key(Engine& e, const std::string& key);

    // Handler for steps the player does not know itself (click PATH is added by the UI).
    using StepHandler = std::function<bool(Engine&, const ScriptStep&)>;
    void SetExtraStepHandler(StepHandler h) { extra_ = std::move(h); }
    // Adds a handler tried before the ones set so far (the ad network's adclose and adclick).
    void AddExtraStepHandler(StepHandler h) {
        extra_ = [first = std::move(h), rest = std::move(extra_)](Engine& e, const ScriptStep& s) {
            return first(e, s) || (rest && rest(e, s));
        };
    }

  private:
    void RunStep(Engine& e, const ScriptStep& s);

    struct Pending {
        uint64_t frame;  // frame at which to deliver
        bool key;
        std::string name;
        glm::vec2 pos;
    };
    bool touchscreen_;
    Script script_;
    size_t next_ = 0;
    std::vector<Pending> releases_;
    StepHandler extra_;
};

}  // namespace eng
