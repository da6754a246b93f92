// Headless backend: no window, no sound device. Checklist of what it implements:
//  - screen size and DPI (settable), no rendering
//  - scripted input: steps due at the current real time are fed in PollEvents
//  - open-URL recorded, not opened
//  - per-user data folder: $XDG_DATA_HOME/tarvex (or ~/.local/share/tarvex)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/script.h"

namespace eng {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(glm::ivec2 screen = {1080, 1920}, float dpi = 160.0f, bool touchscreen = false)
        : screen_(screen), dpi_(dpi), touchscreen_(touchscreen) {}

    const char* Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    void PollEvents(Engine& engine) override;
    void Render(Engine& engine) override;
    glm::ivec2 ScreenSize() const override { return screen_; }
    float Dpi() const override { return dpi_; }
    bool OpenURL(const std::string& url) override;
    std::string DefaultDataDir() const override;
    bool HasTouchscreen() const override { return touchscreen_; }

    void SetScreen(glm::ivec2 s) { screen_ = s; }
    void SetScript(Script s) { script_ = std::move(s); }
    Script& script() { return script_; }
    const std::vector<std::string>& openedUrls() const { return urls_; }

    // Input helpers (also used by scripts): positions in screen pixels, origin bottom left.
    void Tap(Engine& e, glm::vec2 pos);
    void Press(Engine& e, glm::vec2 pos);
    void Release(Engine& e, glm::vec2 pos);
    void Key(Engine& e, const std::string& key);

    // Handler for steps this backend does not know itself (click PATH is added by the UI).
    using StepHandler = std::function<bool(Engine&, const ScriptStep&)>;
    void SetExtraStepHandler(StepHandler h) { extra_ = std::move(h); }

private:
    void RunStep(Engine& e, const ScriptStep& s);

    struct Pending {
        uint64_t frame;  // frame at which to deliver
        bool key;
        std::string name;
        glm::vec2 pos;
    };
    glm::ivec2 screen_;
    float dpi_;
    bool touchscreen_;
    Script script_;
    size_t next_ = 0;
    std::vector<Pending> releases_;
    std::vector<std::string> urls_;
    StepHandler extra_;
};

}  // namespace eng
