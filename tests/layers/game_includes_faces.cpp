// Game code on its faces: builds with the same flags as the refused includes.
#include "core/game_manager.h"
#include "platform/ads.h"
#include "platform/engine.h"
