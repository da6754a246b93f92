// SceneCollector: turns the engine's frame into a DrawList: the main camera's view (its
// background, orthographic projection and the directional light), every renderer's mesh
// with one draw per sub-mesh in its material's colour, particles as camera-facing quads,
// then the UI draw list (canvases and OnGUI widgets) as screen-space quads and glyphs.
#pragma once

#include "platform/engine_host.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"

namespace eng {

struct UIQuad;
struct UITextRun;
struct UIDrawCommand;

class SceneCollector {
  public:
    SceneCollector(TextCache& text, SpriteCache& sprites) : text_(text), sprites_(sprites) {}

    void Collect(Engine& engine, glm::ivec2 screen, DrawList& out);

  private:
    void CollectScene(Engine& engine, DrawList& out);
    void CollectUI(Engine& engine, DrawList& out);
    void AddQuad(const UIDrawCommand& cmd, const UIQuad& q, std::vector<QuadDraw>& out);
    void AddText(const UIDrawCommand& cmd, const UITextRun& t, std::vector<QuadDraw>& out);

    TextCache& text_;
    SpriteCache& sprites_;
    std::vector<float> lineHeight_, lineWidth_, pen_, lineTop_;  // per line of the text run being laid out
};

}  // namespace eng
