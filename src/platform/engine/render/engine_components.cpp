/*
 * Enters the engine's component types in the registry under their content names, then adds an
 * animation property for each bone angle of a jointed character. Clips reach those angles by a
 * name built from the bone and the axis.
 */
#include "platform/engine/render/engine_components.h"

#include "platform/engine/anim/animation_property.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/sphere_collider.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/skinned_mesh_renderer.h"

namespace eng {

void RegisterEngineComponents(ComponentRegistry& registry) {
    // The strings are what content refers to, so renaming one breaks content that uses it.
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<AudioSource>("AudioSource");
    RegisterPoseAnimationProperties();
}

// What animation clips can drive on a jointed character: "pose.legL.x" and so on, the
// angles of its skinned mesh renderer's bones.
void RegisterPoseAnimationProperties() {
    for (int b = 0; b < boneCount; ++b)
        for (int axis = 0; axis < 3; ++axis) {
            // Indexing the literal picks the axis letter: b = 4 and axis = 0 give "pose.legL.x".
            // The bone part comes from BoneName, so a change there renames the property too.
            const std::string n = std::string("pose.") + BoneName(static_cast<Bone>(b)) + "." + "xyz"[axis];
            // The bone and axis are captured by value because the loop variables are gone when a
            // clip calls this. An object with no SkinnedMeshRenderer is passed over silently.
            AnimationProperties::Register({n, 1, false, [b, axis](GameObject& go, const float* v) {
                                               if (auto* r = go.GetComponent<SkinnedMeshRenderer>())
                                                   r->pose[static_cast<size_t>(b)][axis] = v[0];
                                           }});
        }
}

}  // namespace eng
