#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "build_config.h"
#include "platform/engine/data_dir.h"
#include "platform/engine/ui/image.h"
#include "platform/sdl/clocks.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl/scene_collector.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_video.h"

namespace eng {

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    if (!b->Init(options, error)) return nullptr;
    return b;
}

bool SdlBackend::Init(const SdlOptions& o, std::string& error) {
    if (!StartSdlVideo(error)) return false;
    RequestGlContext();
    if (!OpenWindow(o, error) || !OpenGlContext(o, error)) return false;
    ChooseAntialiasing(o);
    // The render thread starts after the first frame: the window shows something as soon
    // as it can, and the second context is made while the player looks at it.
    wantRenderThread_ = o.renderThread;
    UpdateDrawableSize();
    ReadDisplay();
    input_.SetForceTouch(o.forceTouchscreen);
    touchscreen_ = o.forceTouchscreen || HasDirectTouchDevice();
    OpenCaches(o);
    OpenSound(o);
    return true;
}

bool SdlBackend::OpenWindow(const SdlOptions& o, std::string& error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const glm::ivec2 place = o.position && OnAScreen(*o.position, o.window)
                                 ? *o.position
                                 : glm::ivec2(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(o.title.c_str(), place.x, place.y, o.window.x, o.window.y, flags);
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    windowedSize_ = o.window;
    if (place.x != SDL_WINDOWPOS_CENTERED) windowedPosition_ = place;
    if (!o.fullscreen) RememberWindowedGeometry();
    // The icon is decoded once the first frame is shown (StartAfterFirstFrame).
    iconDir_ = o.spritesDir.empty() ? std::string(TARVEX_GENERATED_DIR) + "/sprites" : o.spritesDir;
    return true;
}

bool SdlBackend::OpenGlContext(const SdlOptions& o, std::string& error) {
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        error = std::string("no OpenGL 3.3 context (") + SDL_GetError() + ")";
        return false;
    }
#ifndef TARVEX_GLES
    // libepoxy finds each entry point on its first call; the context only has to offer them.
    if (error = GlVersionError(epoxy_gl_version()); !error.empty()) return false;
#endif
    if (o.vsync && SDL_GL_SetSwapInterval(1) != 0) Log(LogLevel::Log, "WINDOW: no vsync on this display");
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    return renderer_->Init(error);
}

void SdlBackend::ChooseAntialiasing(const SdlOptions& o) {
    // Anti-aliasing through a scene buffer rather than a multisample window: Xvfb's
    // multisample windows draw no smoother, and a buffer serves screenshots alike.
    renderer_->SetAntialiasing(o.antialiasing, std::clamp(o.multisamples, 0, 16));
    antialiasing_ = renderer_->antialiasing();
    multisamples_ = renderer_->multisamples();
    if (antialiasing_ == Antialiasing::Multisample)
        Log(LogLevel::Log, "WINDOW: " + std::to_string(multisamples_) + "x anti-aliasing");
    else if (antialiasing_ == Antialiasing::PostProcess)
        Log(LogLevel::Log,
            "WINDOW: post-process anti-aliasing" + (IsSoftwareRasteriser(renderer_->glRenderer())
                                                        ? " (a software rasteriser, " + renderer_->glRenderer() + ")"
                                                        : std::string()));
    else
        Log(LogLevel::Log, "WINDOW: no anti-aliasing");
}

void SdlBackend::ReadDisplay() {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 1.0f) dpi_ = ddpi;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) refreshRate_ = mode.refresh_rate;
}

void SdlBackend::OpenCaches(const SdlOptions& o) {
    text_ = std::make_unique<TextCache>(o.font.empty() ? TARVEX_FONT : o.font,
                                        o.boldFont.empty() ? TARVEX_FONT_BOLD : o.boldFont);
    if (!text_->ok()) Log(LogLevel::Warning, "TEXT: " + text_->error() + "; labels draw nothing");
    text_->SetBeforeReuse([this] { WaitForRenderer(); });
    sprites_ = std::make_unique<SpriteCache>(iconDir_, [this](const std::string& s) { Log(LogLevel::Warning, s); });
    collector_ = std::make_unique<SceneCollector>(*text_, *sprites_);
}

void SdlBackend::OpenSound(const SdlOptions& o) {
    if (o.audio) mixer_.Open([this](const std::string& s) { Log(LogLevel::Warning, s); });
    preloadAudio_ = o.audioDir;
    haptics_.Open([this](const std::string& s) { Log(LogLevel::Log, s); });
    audio_ = std::make_unique<SdlAudioDevice>(mixer_, haptics_);
}

std::string SdlBackend::GlVersionError(int version) {
    if (version <= 0) return "cannot load OpenGL functions (the context reports no OpenGL version)";
    if (version >= 33) return "";
    return "cannot load OpenGL functions (the context offers OpenGL " + std::to_string(version / 10) + "." +
           std::to_string(version % 10) + "; the game needs 3.3)";
}

void SdlBackend::SetIcon(const std::string& spritesDir) {
    const std::string path = spritesDir + "/app_icon.png";
    std::string error;
    if (SetWindowIconFrom(window_, path, error))
        hasIcon_ = true;
    else if (!error.empty())
        Log(LogLevel::Warning, "WINDOW: no icon (" + path + ": " + error + ")");
}

void SdlBackend::RememberWindowedGeometry() {
    if (fullscreen() || minimised_) return;
    SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
    glm::ivec2 pos;
    SDL_GetWindowPosition(window_, &pos.x, &pos.y);
    // SDL reports where the drawing area is, but a window manager places the window's frame
    // at the position it is asked for: remember the frame's corner, or the window would creep
    // down by its title bar on every start.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) pos -= glm::ivec2(left, top);
    windowedPosition_ = pos;
}

bool SdlBackend::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlBackend::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (on) RememberWindowedGeometry();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log(LogLevel::Warning, std::string("WINDOW: cannot change full screen (") + SDL_GetError() + ")");
        return;
    }
    if (!on) {
        // Back to the window as it was; some window systems (or none at all) do not restore it.
        SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
        const glm::ivec2 pos = windowedPosition_.value_or(glm::ivec2(SDL_WINDOWPOS_CENTERED));
        SDL_SetWindowPosition(window_, pos.x, pos.y);
    }
    UpdateDrawableSize();
}

SdlBackend::~SdlBackend() {
    if (render_) {
        // The last frame finishes; the drawing context comes back to this thread, where
        // the renderer's GL objects are deleted.
        render_->Wait();
        releasing_ = true;
        render_->Kick();
        render_.reset();
        SDL_GL_MakeCurrent(window_, gl_);
        if (uploads_) SDL_GL_DeleteContext(uploads_);
    }
    audio_.reset();
    collector_.reset();
    // GL objects go while their context is still current.
    sprites_.reset();
    text_.reset();
    renderer_.reset();
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlBackend::Log(LogLevel level, std::string text) {
    if (engine_)
        engine_->log().Write(level, text);
    else
        pendingLog_.emplace_back(level, std::move(text));
}

void SdlBackend::UpdateDrawableSize() {
    SDL_GetWindowSize(window_, &windowSize_.x, &windowSize_.y);
    SDL_GL_GetDrawableSize(window_, &drawable_.x, &drawable_.y);
    drawable_ = glm::max(drawable_, glm::ivec2(1));
    windowSize_ = glm::max(windowSize_, glm::ivec2(1));
    input_.SetSizes(windowSize_, drawable_);
}

void SdlBackend::SetPaused(Engine& engine) {
    const bool paused = !focused_ || minimised_ || background_;
    if (paused == paused_) return;
    paused_ = paused;
    engine.SetApplicationPaused(paused);
}

void SdlBackend::PollEvents(Engine& engine) {
    if (!engine_) {
        engine_ = &engine;
        for (auto& [level, text] : pendingLog_) engine.log().Write(level, text);
        pendingLog_.clear();
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) HandleEvent(engine, ev);
    scripts_.Poll(engine);
}

void SdlBackend::HandleEvent(Engine& engine, const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            engine.RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            SetPaused(engine);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            SetPaused(engine);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(engine, ev.window.event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // F11 belongs to the window, not to the game.
            if (!ev.key.repeat && ev.key.keysym.sym == SDLK_F11) {
                if (ev.type == SDL_KEYDOWN) SetFullscreen(!fullscreen());
                break;
            }
            input_.Handle(engine, ev);
            break;
        default:
            input_.Handle(engine, ev);  // pointers, fingers; anything else it leaves alone
            break;
    }
}

void SdlBackend::HandleWindowEvent(Engine& engine, uint8_t event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateDrawableSize();
            RememberWindowedGeometry();
            break;
        case SDL_WINDOWEVENT_MOVED:
            RememberWindowedGeometry();
            break;
        default:
            break;
    }
    SetPaused(engine);
}

void SdlBackend::Render(Engine& engine) {
    waitSeconds_ = 0.0;
    if (minimised_ && screenshotPath_.empty() && !capture_) return;  // nothing to show; do not burn the GPU
    if (presented_ > 0) StartAfterFirstFrame();
    if (!sceneListened_) {
        sceneListened_ = true;
        engine.scenes().AddSceneLoadedListener([this](int) { loadSceneSprites_ = true; });
    }
    if (loadSceneSprites_) {
        // Every sprite the new scene's images name, shown or not, loads with the scene, so
        // that a dialog shown later (the revive offer's countdown) reads no file then.
        loadSceneSprites_ = false;
        engine.world().ForEachObject([this](GameObject& go) {
            if (const Image* image = go.GetComponent<Image>(); image && !image->sprite().empty())
                sprites_->Get(image->sprite());
        });
        // Its meshes too, shown or not: a mesh first shown later in the level (a key, an
        // obstacle coming into play) then finds its geometry worked out and room for it.
        renderer_->PrepareScene(collector_->PrepareScene(engine));
    }
    // And every sprite a component's content field names (a key's collected look), which
    // code shows later: the first key picked up then reads no file.
    const std::vector<std::string>& named = engine.scenes().namedSprites();
    for (; namedSpritesLoaded_ < named.size(); ++namedSpritesLoaded_) sprites_->Get(named[namedSpritesLoaded_]);
    collector_->Collect(engine, drawable_, list_);
    if (extraDraw_) extraDraw_(list_);
    renderer_->Prepare(list_);
    // The render thread draws the previous frame from inflight_ and must be done with it.
    waitSeconds_ = render_ ? render_->Wait() : 0.0;
    std::swap(list_, inflight_);
    jobSize_ = drawable_;
    jobScreenshot_ = std::move(screenshotPath_);
    screenshotPath_.clear();
    jobCapture_ = capture_;
    capture_ = false;
    if (!render_) {
        const auto t0 = std::chrono::steady_clock::now();
        Present(inflight_);
        waitSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        FinishFrame(engine);
        return;
    }
    // Glyphs and sprites uploaded on this thread's context must be complete before the
    // render thread's context samples them.
    jobFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    const bool waitForIt = !jobScreenshot_.empty() || jobCapture_;
    render_->Kick();
    // A screenshot or capture is read when Render returns.
    if (waitForIt) {
        waitSeconds_ += render_->Wait();
        FinishFrame(engine);
    }
}

void SdlBackend::StartAfterFirstFrame() {
    // The window shows its first picture and that frame is over: now the render thread and
    // the sounds and the window's icon, which the loading screen needs none of.
    if (!iconDir_.empty()) {
        SetIcon(iconDir_);
        iconDir_.clear();
    }
    if (wantRenderThread_) {
        wantRenderThread_ = false;
        StartRenderThread();
    }
    if (!preloadAudio_.empty()) {
        mixer_.Preload(preloadAudio_);
        preloadAudio_.clear();
    }
}

void SdlBackend::Present(const DrawList& list) {
    renderer_->Submit(list, jobSize_);
    if (!jobScreenshot_.empty()) jobScreenshotOk_ = SaveScreenshot(jobScreenshot_, jobSize_, jobScreenshotError_);
    if (jobCapture_) jobPixels_ = ReadFramebuffer(jobSize_);
    SDL_GL_SwapWindow(window_);
    ++presented_;
}

void SdlBackend::RenderJob() {
    if (releasing_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        return;
    }
    const double cpu0 = ThreadCpuSeconds();
    const unsigned long long allocations0 = ThreadAllocations();
    if (!renderCurrent_) renderCurrent_ = SDL_GL_MakeCurrent(window_, gl_) == 0;
    if (jobFence_) {
        glWaitSync(static_cast<GLsync>(jobFence_), 0, GL_TIMEOUT_IGNORED);
        glDeleteSync(static_cast<GLsync>(jobFence_));
        jobFence_ = nullptr;
    }
    Present(inflight_);
    renderAllocations_ += ThreadAllocations() - allocations0;
    if (renderTimes_) renderTimes_->Add(ThreadCpuSeconds() - cpu0);
}

void SdlBackend::FinishFrame(Engine& engine) {
    if (!jobScreenshot_.empty()) {
        if (jobScreenshotOk_)
            engine.log().Write(LogLevel::Log, "WINDOW: screenshot written to " + jobScreenshot_);
        else
            engine.log().Write(LogLevel::Error, "WINDOW: " + jobScreenshotError_);
        jobScreenshot_.clear();
        jobScreenshotOk_ = false;
    }
    if (jobCapture_) {
        captured_ = std::move(jobPixels_);
        jobPixels_.clear();
        jobCapture_ = false;
    }
}

bool SdlBackend::StartRenderThread() {
    // A second context, sharing textures with the drawing one, stays current here for the
    // glyph and sprite uploads; the drawing context moves to the render thread.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    uploads_ = SDL_GL_CreateContext(window_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!uploads_) {
        Log(LogLevel::Log,
            std::string("WINDOW: drawing on the game's thread (no second GL context: ") + SDL_GetError() + ")");
        SDL_GL_MakeCurrent(window_, gl_);
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, uploads_) != 0) {
        Log(LogLevel::Log, std::string("WINDOW: drawing on the game's thread (") + SDL_GetError() + ")");
        SDL_GL_DeleteContext(uploads_);
        uploads_ = nullptr;
        SDL_GL_MakeCurrent(window_, gl_);
        return false;
    }
    render_ = std::make_unique<RenderThread>([this] { RenderJob(); });
    return true;
}

void SdlBackend::RecordRenderTimes(FrameSamples* out) {
    WaitForRenderer();
    renderTimes_ = out;
}

void SdlBackend::WaitForRenderer() {
    if (render_) render_->Wait();
}

int SdlBackend::AcquireTarget(const std::string& name, glm::ivec2 size) {
    WaitForRenderer();
    return renderer_->AcquireTarget(name, size);
}

bool SdlBackend::OpenURL(const std::string& url) {
    // SDL hands the URL to the system's handler directly (no shell) and returns at once.
    if (url.empty() || url.find_first_of("\r\n") != std::string::npos) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

// The folder SDL_GetPrefPath("", "tarvex") gives on Linux; where that has none (no HOME) the
// user database's home directory, never the working folder.
std::string SdlBackend::DefaultDataDir() const { return PerUserDataDir(); }

}  // namespace eng
