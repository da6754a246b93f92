// SceneCollector: turns the engine's frame into a DrawList: the main camera's view (its
// background, orthographic projection and the directional light), every renderer's mesh
// with one draw per sub-mesh in its material's colour (a jointed character: one per bone's
// stretch, moved by its pose), a soft shadow beneath each renderer that casts one, particles
// as meshes or camera-facing quads (turned by their rotation), then the UI draw list (canvases and OnGUI widgets) as
// screen-space quads and glyphs.
#pragma once

#include "platform/engine_host.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"

namespace eng {

struct RenderItem;
struct RenderList;
struct ParticleBatch;
struct UIQuad;
struct UITextRun;
struct UIDrawCommand;

class SceneCollector {
  public:
    SceneCollector(TextCache& text, SpriteCache& sprites) : text_(text), sprites_(sprites) {}

    void Collect(Engine& engine, glm::ivec2 screen, DrawList& out);
    // A scene loaded: lists every mesh draw its renderers and mesh particles could make,
    // shown or not, and from then on gives each view's mesh list room for all of them.
    const std::vector<MeshDraw>& PrepareScene(Engine& engine);

  private:
    // The main camera's view, in these steps: the view itself, room for its draws, then one
    // renderer and one particle batch at a time.
    void CollectScene(Engine& engine, DrawList& out);
    static void BeginView(const RenderList& list, ViewDraw& v);  // camera, background, light
    void ReserveRoom(const RenderList& list, ViewDraw& v) const;
    static void AddRenderer(const RenderItem& item, const glm::vec3& right, const glm::vec3& up,
                            const glm::vec3& forward, ViewDraw& v);
    static void AddParticles(const ParticleBatch& b, const glm::vec3& right, const glm::vec3& up, ViewDraw& v);
    void CollectUI(Engine& engine, DrawList& out);
    static void AddShadow(const RenderItem& item, const glm::vec3& right, const glm::vec3& up, const glm::vec3& forward,
                          std::vector<QuadDraw>& out);
    void AddQuad(const UIDrawCommand& cmd, const UIQuad& q, std::vector<QuadDraw>& out);
    void AddText(const UIDrawCommand& cmd, const UITextRun& t, std::vector<QuadDraw>& out);

    TextCache& text_;
    SpriteCache& sprites_;
    std::vector<MeshDraw> sceneMeshes_;  // the loaded scene's mesh draws (PrepareScene)
    size_t sceneMeshRoom_ = 0;           // the most mesh draws the scene can make: renderers and mesh particles
    size_t sceneQuadRoom_ = 0;           // the most camera-facing particles it can hold
    size_t sceneRenderers_ = 0;          // renderers in it, shown or not (a shadow each at most)
    std::vector<float> lineHeight_, lineWidth_, pen_, lineTop_, lineLeft_;  // per line of the text run being laid out
};

}  // namespace eng
