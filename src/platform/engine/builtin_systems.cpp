#include "platform/engine/engine_context.h"
#include "platform/engine/ui/ui_system.h"

namespace eng {

// Built-in systems in frame order. Each engine feature adds its line here.
void RegisterBuiltinSystems(Engine& engine) {
    engine.AddSystem(std::make_unique<UISystem>(engine));
}

}  // namespace eng
