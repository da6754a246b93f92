// SDL backend: the desktop game window (and the shape of the Android port, which uses the
// same SDL2 layer). Checklist of what it implements:
//  - window: portrait 540x960 by default, resizable or fullscreen, at a given place when that
//    is on a screen; the game's title and icon (app_icon.png of the sprites), the application
//    identifier as its window class; F11 toggles full screen; OpenGL 3.3 core context
//    (GLES 3.0 with TARVEX_GLES), vsync; anti-aliasing of the scene: 4x multisample on a GPU,
//    a post-process edge filter on a software rasteriser (or where no multisample buffer can
//    be had); ScreenSize() is the drawable size in pixels
//  - rendering: the scene collected into a DrawList and prepared on the game's thread, then
//    submitted to GL and swapped on a render thread while the game goes on with the next
//    frame (one frame in flight at most); text (SDL2_ttf), sprites (PNG by name), render
//    targets; screenshots of the window as PNG. The game's thread keeps a second GL context,
//    sharing textures with the render thread's, for glyph and sprite uploads.
//  - input: mouse buttons, motion and wheel, keys by lower-case name, touches with phases (the
//    synthesised mouse events of a touchscreen are dropped); Escape and the phone's back
//    button are the back key; focus lost or minimised pauses the application (no frames, no
//    sound), regained resumes it; the window's close asks the engine to quit
//  - sound (SDL2_mixer; silent with one log line when there is no device) and vibration
//    (SDL haptics; a no-op with one debug line when there is no device)
//  - DPI (SDL_GetDisplayDPI, 160 when unknown), open-URL (SDL_OpenURL: no shell, no wait),
//    per-user data folder (SDL_GetPrefPath)
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/script_player.h"
#include "platform/engine_host.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/frame_samples.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/render_thread.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_haptics.h"
#include "platform/sdl/sdl_input_reader.h"
#include "platform/sdl/sdl_mixer.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"

struct SDL_Window;
typedef void* SDL_GLContext;
union SDL_Event;

namespace eng {

class SceneCollector;

struct SdlOptions {
    glm::ivec2 window{540, 960};         // window size in screen coordinates
    std::optional<glm::ivec2> position;  // top-left corner in screen coordinates; none = centred
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;            // no visible window (tests); still renders
    bool forceTouchscreen = false;  // read the mouse as a finger (preview of the phone build)
    bool audio = true;
    bool renderThread = true;  // false: submit and swap on the game's thread
    // Anti-aliasing of the scene: Auto is the post-process on a software rasteriser, a
    // multisample buffer of `multisamples` per pixel on a GPU. multisamples 0 or 1 = none.
    Antialiasing antialiasing = Antialiasing::Auto;
    int multisamples = 4;
    std::string title = "Tarvex";
    std::string spritesDir;  // empty = build/generated/sprites
    std::string audioDir;    // sounds decoded after the first frame; empty = none
    std::string font;        // empty = the configured font
    std::string boldFont;
};

class SdlBackend final : public Backend {
  public:
    // Opens the window and the GL context. Returns null, with `error` set, when there is no
    // display (SDL video cannot start) or no usable GL context.
    static std::unique_ptr<SdlBackend> Create(const SdlOptions& options, std::string& error);
    ~SdlBackend() override;
    // Why a desktop context of `version` (major * 10 + minor, as epoxy_gl_version() reports it;
    // 0 when none is reported) cannot run the renderer; empty from 3.3 on.
    static std::string GlVersionError(int version);

    const char* Name() const override { return "sdl"; }
    bool IsHeadless() const override { return false; }
    void PollEvents(Engine& engine) override;
    void Render(Engine& engine) override;
    glm::ivec2 ScreenSize() const override { return drawable_; }
    float Dpi() const override { return dpi_; }
    bool OpenURL(const std::string& url) override;
    std::string DefaultDataDir() const override;
    bool HasTouchscreen() const override { return touchscreen_; }
    // Scenario scripts drive the window as they drive the headless harness.
    ScriptPlayer* Scripts() override { return &scripts_; }
    // Always the SDL device: silent, not recording, when the mixer could not open.
    AudioDevice* Audio() override { return audio_.get(); }

    // Handles one SDL event as PollEvents does (tests feed events through SDL_PushEvent).
    void HandleEvent(Engine& engine, const SDL_Event& ev);
    bool minimised() const { return minimised_; }
    // The scene's anti-aliasing the window got (never Auto), and its samples per pixel: 0
    // unless that is Multisample.
    Antialiasing antialiasing() const { return antialiasing_; }
    int multisamples() const { return multisamples_; }
    bool paused() const { return paused_; }

    // Full screen (on the window's display) or the window as it was before (F11 toggles).
    void SetFullscreen(bool on);
    bool fullscreen() const;
    // The window's last size and place (its frame's top-left corner) while it was not full
    // screen, in screen coordinates; no place when it has only been full screen, unplaced.
    glm::ivec2 windowedSize() const { return windowedSize_; }
    std::optional<glm::ivec2> windowedPosition() const { return windowedPosition_; }
    bool hasIcon() const { return hasIcon_; }

    // The next Render writes the window to this PNG before presenting (and waits for it).
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // The next Render keeps a copy of the frame's pixels (RGBA, top row first) before
    // presenting, readable with capturedPixels() when it returns.
    void RequestCapture() { capture_ = true; }
    const std::vector<unsigned char>& capturedPixels() const { return captured_; }

    // Extra drawing after the scene (debug overlays, tests).
    void SetExtraDraw(std::function<void(DrawList&)> fn) { extraDraw_ = std::move(fn); }

    // The renderer runs on the render thread between Renders: use renderer() only for what
    // reads no GL state, and AcquireTarget (which waits for the render thread) for targets.
    GlRenderer& renderer() { return *renderer_; }
    int AcquireTarget(const std::string& name, glm::ivec2 size);
    TextCache& text() { return *text_; }
    SpriteCache& sprites() { return *sprites_; }
    SdlMixer& mixer() { return mixer_; }
    SdlAudioDevice& audio() { return *audio_; }
    SdlHaptics& haptics() { return haptics_; }
    SDL_Window* window() const { return window_; }
    // The list of the last Render (being drawn, or drawn, by now).
    const DrawList& lastDrawList() const { return inflight_; }
    uint64_t framesPresented() const { return presented_.load(); }
    bool threaded() const { return render_ != nullptr; }
    // Seconds the last Render spent blocked on drawing and presenting: waiting for the
    // render thread, or (without one) in the buffer swap.
    double lastWaitSeconds() const { return waitSeconds_; }
    // Heap allocations the render thread has made in its frames so far (see ThreadAllocations).
    unsigned long long renderAllocations() const { return renderAllocations_.load(); }
    // From now on the render thread adds the CPU seconds it spends on each frame to `out`
    // (null stops it), as far as its room goes. Read `out` only after WaitForRenderer.
    void RecordRenderTimes(FrameSamples* out);
    // Blocks until the frame in flight, if any, is on screen.
    void WaitForRenderer();
    double refreshRate() const { return refreshRate_; }

  private:
    SdlBackend() = default;
    // Opens the window in these steps, in this order (StartSdlVideo and RequestGlContext first).
    bool Init(const SdlOptions& o, std::string& error);
    bool OpenWindow(const SdlOptions& o, std::string& error);
    bool OpenGlContext(const SdlOptions& o, std::string& error);  // and the renderer in it
    void ChooseAntialiasing(const SdlOptions& o);
    void ReadDisplay();                    // DPI and refresh rate
    void OpenCaches(const SdlOptions& o);  // text, sprites, the scene collector
    void OpenSound(const SdlOptions& o);   // the mixer, haptics and the audio device
    void Log(LogLevel level, std::string text);
    void UpdateDrawableSize();
    // Focus, minimising, size and place of the window (an SDL_WindowEventID).
    void HandleWindowEvent(Engine& engine, uint8_t event);
    void SetPaused(Engine& engine);
    void SetIcon(const std::string& spritesDir);
    void RememberWindowedGeometry();
    bool StartRenderThread();
    // What waits for the first frame to be over: the render thread, the sounds' decoding.
    void StartAfterFirstFrame();
    void Present(const DrawList& list);  // submit, screenshot/capture, swap
    void RenderJob();
    void FinishFrame(Engine& engine);  // reports what the last presented frame left

    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;       // drawing: current on the render thread
    SDL_GLContext uploads_ = nullptr;  // the game thread's, for texture uploads (shared)
    glm::ivec2 windowSize_{540, 960};  // screen coordinates
    glm::ivec2 drawable_{540, 960};    // pixels of the GL drawable
    float dpi_ = 160.0f;               // dots per inch
    bool touchscreen_ = false;
    SdlInputReader input_;  // pointers, fingers and keys
    ScriptPlayer scripts_;
    bool focused_ = true, minimised_ = false, background_ = false, paused_ = false;
    Antialiasing antialiasing_ = Antialiasing::None;
    int multisamples_ = 0;                        // samples per pixel the window got
    glm::ivec2 windowedSize_{540, 960};           // screen coordinates
    std::optional<glm::ivec2> windowedPosition_;  // screen coordinates
    bool hasIcon_ = false;
    double refreshRate_ = 60.0;  // frames per second of the display
    std::unique_ptr<GlRenderer> renderer_ = std::make_unique<GlRenderer>();
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<SceneCollector> collector_;
    SdlMixer mixer_;
    SdlHaptics haptics_;
    std::unique_ptr<SdlAudioDevice> audio_;
    DrawList list_;      // filled by the game's thread
    DrawList inflight_;  // read by the render thread while it runs
    std::unique_ptr<RenderThread> render_;
    bool renderCurrent_ = false;     // gl_ made current on the render thread
    bool wantRenderThread_ = false;  // start it after the first frame
    std::string preloadAudio_;       // sounds to decode after the first frame
    std::string iconDir_;            // where the icon is read from after the first frame
    bool sceneListened_ = false;     // the scene-loaded listener below is installed
    bool loadSceneSprites_ = false;  // a scene loaded: load the sprites its images name before drawing
    size_t namedSpritesLoaded_ = 0;  // of the scene loader's sprites named by content fields, those loaded
    bool releasing_ = false;         // the last job: let go of gl_ so this thread can delete it
    // Handed to the render thread with each frame; read back after it has finished.
    glm::ivec2 jobSize_{0};     // pixels
    void* jobFence_ = nullptr;  // GLsync: the game thread's uploads before this frame
    std::string jobScreenshot_, jobScreenshotError_;
    bool jobCapture_ = false, jobScreenshotOk_ = false;
    std::vector<unsigned char> jobPixels_;
    std::function<void(DrawList&)> extraDraw_;
    std::string screenshotPath_;
    bool capture_ = false;
    std::vector<unsigned char> captured_;
    Engine* engine_ = nullptr;
    std::vector<std::pair<LogLevel, std::string>> pendingLog_;  // lines from before the engine
    std::atomic<uint64_t> presented_{0};
    FrameSamples* renderTimes_ = nullptr;  // seconds of render-thread CPU per frame
    std::atomic<unsigned long long> renderAllocations_{0};
    double waitSeconds_ = 0.0;  // seconds this frame waited for the render thread or the swap
};

}  // namespace eng
