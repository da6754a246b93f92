// SceneCollector: turns the engine's scene into a DrawList each frame: one view per
// enabled camera (its background, orthographic projection and the directional light),
// every visible mesh and skinned-mesh renderer with its materials' colours, particles,
// then the UI canvas draw list and the OnGUI widgets as screen-space quads and text.
#pragma once

#include "platform/engine.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"

namespace eng {

class SceneCollector {
public:
    SceneCollector(GlRenderer& renderer, TextCache& text, SpriteCache& sprites)
        : renderer_(renderer), text_(text), sprites_(sprites) {}

    void Collect(Engine& engine, glm::ivec2 screen, DrawList& out);

private:
    GlRenderer& renderer_;
    TextCache& text_;
    SpriteCache& sprites_;
};

}  // namespace eng
