// The engine's own components that content can create by type name: renderers, camera,
// light, colliders, animator, particle system, audio source.
#pragma once

namespace eng {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);
// The runner's bone angles as animation properties (called by RegisterEngineComponents).
void RegisterPoseAnimationProperties();

}  // namespace eng
