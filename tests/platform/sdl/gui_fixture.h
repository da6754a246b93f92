// Window test support: a real SDL window + engine (run under Xvfb by scripts/test.sh),
// with helpers to read back pixels and push SDL events.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine_host.h"
#include "platform/sdl/sdl_backend.h"
#include "support/engine_fixture.h"

namespace testing_support {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { Open({}); }

    void Open(eng::SdlOptions o) {
        engine_.reset();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (o.spritesDir.empty()) o.spritesDir = sprites_.str();
        std::string error;
        auto backend = eng::SdlBackend::Create(o, error);
        ASSERT_TRUE(backend) << error;
        sdl_ = backend.get();
        eng::EngineConfig cfg;
        cfg.contentDir = content_.str();
        cfg.memoryStore = true;
        cfg.seed = 1;
        content_.Write("scenes/build.json", R"({"scenes": ["a.json"]})");
        content_.Write("scenes/a.json", R"({"name": "A", "objects": []})");
        engine_ = std::make_unique<eng::Engine>(std::move(cfg), std::move(backend));
        engine_->AttachServices();  // as the game does: a service a test installs joins at once
        logSub_ = engine_->log().Subscribe([this](eng::LogLevel, const std::string& t) { log_.push_back(t); });
        // Let the window system's own first events (map, focus, pointer position) arrive and
        // be consumed, so that a test's pushed events are the only ones it sees.
        for (int i = 0; i < 5; ++i) {
            SDL_Delay(10);
            engine_->Frame(1.0 / 60.0);
        }
    }
    void TearDown() override { engine_.reset(); }

    eng::Engine& engine() { return *engine_; }
    eng::SdlBackend& sdl() { return *sdl_; }
    int LogCount(const std::string& part) const {
        int n = 0;
        for (auto& l : log_) n += l.find(part) != std::string::npos;
        return n;
    }

    // Runs one frame and returns its pixels (RGBA, top row first).
    std::vector<unsigned char> FramePixels() {
        sdl_->RequestCapture();
        engine_->Frame(1.0 / 60.0);
        return sdl_->capturedPixels();
    }
    // The pixel at (x, y) in engine screen coordinates (origin bottom left).
    static glm::ivec3 At(const std::vector<unsigned char>& px, glm::ivec2 size, int x, int y) {
        const size_t i =
            (static_cast<size_t>(size.y - 1 - y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    uint32_t WindowId() const { return SDL_GetWindowID(sdl_->window()); }

    TempDir content_, sprites_;
    eng::SdlBackend* sdl_ = nullptr;
    std::unique_ptr<eng::Engine> engine_;
    std::vector<std::string> log_;
    int logSub_ = 0;
};

}  // namespace testing_support
