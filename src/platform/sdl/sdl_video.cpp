#include "platform/sdl/sdl_video.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

namespace eng {

namespace {

void SetInputHints() {
    // Touches are read as touches, the mouse as the mouse: no synthesised copies either way.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Android's back button is the game's (the lobby asks before quitting), not the activity's.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

}  // namespace

void SetSdlEnvironment(const std::string& windowClass) {
    // The window system matches the window to the desktop entry by this name. SDL reads it
    // from the environment; a caller's own value stays.
    if (!windowClass.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
    }
}

bool StartSdlVideo(std::string& error) {
    SetInputHints();
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a display server SDL would fall back to an invisible off-screen surface; a
    // desktop run without a display is a headless run instead.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    const bool driverChosen = set("SDL_VIDEODRIVER");
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !driverChosen) {
        error = "no display (DISPLAY is not set)";
        return false;
    }
#else
    const bool driverChosen = true;
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    // SDL falls back to a driver that shows nothing when no real one starts.
    if (const char* d = SDL_GetCurrentVideoDriver();
        !driverChosen && d && (std::string(d) == "offscreen" || std::string(d) == "dummy")) {
        error = std::string("no display (only SDL's ") + d + " video driver started)";
        SDL_Quit();
        return false;
    }
    return true;
}

void RequestGlContext() {
#ifdef TARVEX_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

bool OnAScreen(glm::ivec2 pos, glm::ivec2 size) {
    const SDL_Rect window{pos.x, pos.y, size.x, size.y};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, shown;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &shown) &&
            shown.w >= std::min(64, size.x) && shown.h >= std::min(64, size.y))
            return true;
    }
    return false;
}

bool SetWindowIconFrom(SDL_Window* window, const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason();
        return false;
    }
    bool set = false;
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, 4 * w, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);  // copies the pixels
        SDL_FreeSurface(icon);
        set = true;
    }
    stbi_image_free(pixels);
    return set;
}

bool HasDirectTouchDevice() {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

}  // namespace eng
