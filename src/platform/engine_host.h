// Tarvex engine, the host's face: the machinery that runs the game, for src/app, the
// backends (platform/sdl, platform/headless), tools and tests. The engine context and its
// frame (engine_context.h), backends, the world's tree operations, the component registry,
// the scene loader, the trace writer, the key-value stores, the built-in systems, scenario
// scripts, and the JSON view of content values. Game code includes platform/engine.h only.
// Depends on GLM, nlohmann/json and SQLite; nothing of the game.
#pragma once

#include "platform/engine.h"
#include "platform/engine/anim/animator_controller.h"
#include "platform/engine/anim/animator_system.h"
#include "platform/engine/audio/audio_device.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/audio/recording_audio_device.h"
#include "platform/engine/backend.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/content_json.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/physics/physics_system.h"
#include "platform/engine/render/engine_components.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/script.h"
#include "platform/engine/script_player.h"
#include "platform/engine/trace_file.h"
#include "platform/engine/tracer.h"
#include "platform/engine/tween/tween_manager.h"
#include "platform/engine/ui/ui_components.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
