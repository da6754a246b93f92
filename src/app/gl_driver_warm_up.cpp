#include "app/gl_driver_warm_up.h"

#include <cstdlib>
#include <cstring>

#if defined(TARVEX_WINDOW) && defined(__linux__) && !defined(__ANDROID__)
#define TARVEX_GLX_WARM_UP 1
#include <GL/glx.h>
#include <X11/Xlib.h>
#endif

void GlDriverWarmUp::Start() {
#ifdef TARVEX_GLX_WARM_UP
    if (thread_.joinable()) return;
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!display || !*display || (driver && *driver && std::strcmp(driver, "x11") != 0)) return;
    thread_ = std::thread([this] {
        // A connection of its own: Xlib serves threads on separate connections (and since
        // libX11 1.8 on one too). Asking for the screen's frame-buffer configurations makes
        // the GLX library load the screen's driver.
        Display* dpy = XOpenDisplay(nullptr);
        if (!dpy) return;
        int count = 0;
        if (GLXFBConfig* configs = glXGetFBConfigs(dpy, DefaultScreen(dpy), &count)) XFree(configs);
        display_ = dpy;
    });
#endif
}

void GlDriverWarmUp::Finish() {
    if (thread_.joinable()) thread_.join();
#ifdef TARVEX_GLX_WARM_UP
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
#endif
    display_ = nullptr;
}
