// The SDL video system's set-up steps that need no window state: starting it (or saying why
// there is no display), the GL context the window asks for, where a window may be placed,
// the window's icon, and whether a touchscreen is attached. SdlBackend calls them in this
// order as it opens the window.
#pragma once

#include <glm/glm.hpp>
#include <string>

struct SDL_Window;

namespace eng {

// Names the application to the window system (`windowClass`, empty = SDL's name) through the
// environment SDL reads. It changes the process's environment, which another thread may be
// reading at the same moment (Xlib and the GL driver do): call it before any thread starts.
void SetSdlEnvironment(const std::string& windowClass);
// Sets the hints the game reads input by and starts SDL video and events. False, with `error`
// set, when there is no display: none in the environment, SDL cannot start, or only a
// driver that shows nothing did.
bool StartSdlVideo(std::string& error);
// The context the next window asks for: OpenGL 3.3 core (GLES 3.0 with TARVEX_GLES), double
// buffered, a 24-bit depth buffer.
void RequestGlContext();
// Whether a window of `size` with its top-left corner at `pos` shows at least a corner of
// itself (64 by 64 screen coordinates, or all of it when smaller) on some display.
bool OnAScreen(glm::ivec2 pos, glm::ivec2 size);
// Gives `window` the PNG at `path` as its icon. False when it has none: `error` says why when
// the file could not be read, and stays empty when SDL could not take the picture.
bool SetWindowIconFrom(SDL_Window* window, const std::string& path, std::string& error);
// Whether a direct touch device (a touchscreen rather than a touchpad) is attached.
bool HasDirectTouchDevice();

}  // namespace eng
