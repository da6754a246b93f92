// GlDriverWarmUp: loads the display's OpenGL driver on a helper thread while the game reads
// its command line, starts its services and SDL connects to the display. Loading a software
// driver (Mesa's llvmpipe and its LLVM) takes about 40 ms, most of the time SDL would
// otherwise spend opening the window; here it overlaps the work before it. It only warms the
// process: the window and its context are SDL's as before, and where the helper finds no X
// display it does nothing.
#pragma once

#include <thread>

class GlDriverWarmUp {
  public:
    GlDriverWarmUp() = default;
    ~GlDriverWarmUp() { Finish(); }
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

    // Starts the helper when DISPLAY names an X display and SDL is not told to use another
    // video driver; a build without the desktop window does nothing. The helper reads the
    // environment (Xlib, the GL driver): the process sets its own before this starts.
    void Start();
    // Waits for the helper and closes its display connection. Call it once the window has
    // its context (the driver then stays loaded), or when the run goes headless.
    void Finish();

  private:
    std::thread thread_;
    void* display_ = nullptr;  // the helper's own X display connection (Display*), until Finish
};
