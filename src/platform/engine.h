// Tarvex engine: everything the game stands on that is not a separate service.
//
// Scene objects and components (game_object.h, component.h, transform.h), the world and its
// lifecycle (world.h), time (time.h), timed routines (routine.h), scenes and templates
// (scene_manager.h, template.h), the component registry for content (component_registry.h),
// stored settings (key_value_store.h), debug log (debug_log.h), input (input.h), random
// numbers and the wall clock, application facts, and the Engine context that runs the frame:
//
//   events/input -> Start -> fixed steps (FixedUpdate, triggers) -> Update -> timed routines
//   -> tweens -> LateUpdate -> render + OnGUI -> deferred destroys -> pending scene activation
//
// Depends on GLM, nlohmann/json and SQLite; nothing of the game.
#pragma once

#include "platform/engine/application.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/random.h"
#include "platform/engine/ref_codec.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/tracer.h"
#include "platform/engine/transform.h"
#include "platform/engine/wall_clock.h"
#include "platform/engine/world.h"
#include "platform/engine/anim/animation_property.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/sphere_collider.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_library.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/skinned_mesh_renderer.h"
#include "platform/engine/ui/ui.h"
