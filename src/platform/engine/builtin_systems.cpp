#include "platform/engine/engine_context.h"
#include "platform/engine/anim/animator_system.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/physics/physics_system.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/ui/ui_system.h"

namespace eng {

// Built-in systems in frame order. Each engine feature adds its line here.
void RegisterBuiltinSystems(Engine& engine) {
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    engine.AddSystem(std::make_unique<AnimatorSystem>());
    engine.AddSystem(std::make_unique<RenderSystem>());
    engine.AddSystem(std::make_unique<AudioSystem>(engine.backend().Audio()));
    engine.AddSystem(std::make_unique<UISystem>(engine));
}

}  // namespace eng
