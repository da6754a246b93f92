// Tarvex engine, the game's face: everything game code stands on that is not a separate
// service. Scene objects and components (game_object.h, component.h, transform.h), time
// (time.h), timed routines (routine.h), scenes by build index and templates
// (scene_manager.h, template.h), authored fields for content (field_codec.h), stored
// settings (stored_settings.h), debug log, trace lines, input, physics queries, rendering,
// audio, animator, particles and UI components, application facts, random numbers, the
// wall clock, and the one check for programming errors (check.h). The frame runs
//
//   events/input -> Start -> fixed steps (FixedUpdate, triggers) -> Update -> timed routines
//   -> tweens -> LateUpdate -> render + OnGUI -> deferred destroys -> pending scene activation
//
// The machinery that runs it (engine context, backends, world tree operations, registry,
// scene loader, JSON) is the host's face, platform/engine_host.h, for src/app, the
// backends, tools and tests only. Depends on GLM; nothing of the game.
#pragma once

#include "platform/engine/anim/animation_property.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/callback.h"
#include "platform/engine/check.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/content_path.h"
#include "platform/engine/content_value.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/sphere_collider.h"
#include "platform/engine/random.h"
#include "platform/engine/ref_codec.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_library.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/skinned_mesh_renderer.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/ui.h"
#include "platform/engine/wall_clock.h"
