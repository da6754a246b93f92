// Headless backend: no window, no sound device. Checklist of what it implements:
//  - screen size and DPI (settable), no rendering
//  - scripted input: its ScriptPlayer feeds the steps due at the current real time
//  - open-URL recorded and logged ("URL: "), not opened
//  - per-user data folder: PerUserDataDir (data_dir.h)
//  - work beyond the process on the virtual clock: every frame boundary waits until the
//    services' requests are done, their waits pass in virtual time (FrameHold)
#pragma once

#include <string>
#include <vector>

#include "platform/engine/script_player.h"
#include "platform/engine_host.h"
#include "platform/headless/frame_hold.h"

namespace eng {

class HeadlessBackend final : public Backend {
  public:
    explicit HeadlessBackend(glm::ivec2 screen = {1080, 1920}, float dpi = 160.0f, bool touchscreen = false)
        : screen_(screen), dpi_(dpi), touchscreen_(touchscreen), scripts_(touchscreen) {}

    const char* Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    void PollEvents(Engine& engine) override;
    void Render(Engine& engine) override;
    glm::ivec2 ScreenSize() const override { return screen_; }
    float Dpi() const override { return dpi_; }
    bool OpenURL(const std::string& url) override;
    std::string DefaultDataDir() const override;
    bool HasTouchscreen() const override { return touchscreen_; }

    ScriptPlayer* Scripts() override { return &scripts_; }
    std::shared_ptr<OutsideWork> NewOutsideWork() override { return hold_.NewWork(); }
    FrameHold& hold() { return hold_; }

    void SetScreen(glm::ivec2 s) { screen_ = s; }
    void SetScript(Script s) { scripts_.SetScript(std::move(s)); }
    const std::vector<std::string>& openedUrls() const { return urls_; }

    // Input helpers for tests: positions in screen pixels, origin bottom left.
    void Tap(Engine& e, glm::vec2 pos) { scripts_.Tap(e, pos); }
    void Press(Engine& e, glm::vec2 pos) { scripts_.Press(e, pos); }
    void Release(Engine& e, glm::vec2 pos) { scripts_.Release(e, pos); }
    void Key(Engine& e, const std::string& key) { scripts_.Key(e, key); }

  private:
    glm::ivec2 screen_;  // pixels
    float dpi_;          // dots per inch
    bool touchscreen_;
    ScriptPlayer scripts_;
    std::vector<std::string> urls_;
    FrameHold hold_;
};

}  // namespace eng
