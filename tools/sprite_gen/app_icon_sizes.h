// Sprite generator: the sizes (pixels, square) of the application icon in the desktop's icon
// theme, <size>x<size>/apps/<application id>.png, drawn with art::AppIcon. CMake reads the
// sizes for the build's outputs; each entry starts its own line.
// Define TARVEX_ICON_SIZE before including; it expands to nothing otherwise.
// No include guard: each includer expands the list with its own definition.

#ifndef TARVEX_ICON_SIZE
#define TARVEX_ICON_SIZE(size)
#endif

TARVEX_ICON_SIZE(16)
TARVEX_ICON_SIZE(24)
TARVEX_ICON_SIZE(32)
TARVEX_ICON_SIZE(48)
TARVEX_ICON_SIZE(64)
TARVEX_ICON_SIZE(128)
TARVEX_ICON_SIZE(256)
TARVEX_ICON_SIZE(512)

#undef TARVEX_ICON_SIZE
