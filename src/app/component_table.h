// The one table of game component types that content can create.
#pragma once

#include "platform/engine_host.h"

void RegisterGameComponents(eng::ComponentRegistry& registry);
