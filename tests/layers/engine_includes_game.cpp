// The engine naming a game header: the build must refuse it.
#include "core/game_manager.h"
