// OpenGL entry points for the desktop renderer. Desktop builds call GL 3.3 core through
// libepoxy, which looks each entry point up on its first call (nothing to load before the
// first frame, and one table serves every context); a GLES 3.0 build (Android, or EGL on
// desktop) defines TARVEX_GLES and uses the system GLES3 header instead. Shaders are written once: only kShaderHeader
// differs.
#pragma once

#ifdef TARVEX_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng {

#ifdef TARVEX_GLES
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace eng
