// Game code naming SDL: the build must refuse it.
#include <SDL2/SDL.h>
