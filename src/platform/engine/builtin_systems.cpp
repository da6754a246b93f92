#include "platform/engine/engine_context.h"

namespace eng {

// Built-in systems in frame order. Each engine feature adds its line here.
void RegisterBuiltinSystems(Engine& /*engine*/) {}

}  // namespace eng
