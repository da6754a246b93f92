#include "platform/sdl/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/particle_types.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"

namespace eng {

namespace {

// Cuts an axis-aligned quad to a clip rectangle (scrolling lists), moving its uvs with it.
// False when nothing of it is left.
bool ClipQuad(QuadDraw& q, const Rect& clip) {
    const glm::vec2 lo(clip.x, clip.y), hi(clip.x + clip.width, clip.y + clip.height);
    const glm::vec2 p0(q.p[0]), p2(q.p[2]);
    if (p2.x <= lo.x || p0.x >= hi.x || p2.y <= lo.y || p0.y >= hi.y) return false;
    const glm::vec2 c0 = glm::max(p0, lo), c2 = glm::min(p2, hi);
    const glm::vec2 size = glm::max(p2 - p0, glm::vec2(1e-6f));
    const glm::vec2 t0 = (c0 - p0) / size, t2 = (c2 - p0) / size;
    const glm::vec2 uv0 = q.uv[0], uv2 = q.uv[2];
    const glm::vec2 n0 = glm::mix(uv0, uv2, t0), n2 = glm::mix(uv0, uv2, t2);
    q.p[0] = {c0.x, c0.y, 0};
    q.p[1] = {c2.x, c0.y, 0};
    q.p[2] = {c2.x, c2.y, 0};
    q.p[3] = {c0.x, c2.y, 0};
    q.uv[0] = n0;
    q.uv[1] = {n2.x, n0.y};
    q.uv[2] = n2;
    q.uv[3] = {n0.x, n2.y};
    return true;
}

bool AxisAligned(const QuadDraw& q) { return q.p[0].y == q.p[1].y && q.p[0].x == q.p[3].x; }

}  // namespace

void SceneCollector::Collect(Engine& engine, glm::ivec2 /*screen*/, DrawList& out) {
    out.overlay.clear();
    CollectScene(engine, out);
    CollectUI(engine, out);
}

const std::vector<MeshDraw>& SceneCollector::PrepareScene(Engine& engine) {
    sceneMeshes_.clear();
    sceneMeshRoom_ = sceneQuadRoom_ = sceneRenderers_ = 0;
    auto add = [this](const Mesh* mesh, uint32_t first, uint32_t count) {
        if (!mesh || mesh->vertices.empty()) return;
        MeshDraw d;
        d.key = mesh;
        d.vertices = &mesh->vertices;
        d.normals = mesh->normals.size() == mesh->vertices.size() ? &mesh->normals : nullptr;
        d.indices = mesh->indices.empty() ? nullptr : &mesh->indices;
        d.firstIndex = first;
        d.indexCount = count;
        sceneMeshes_.push_back(d);
    };
    // As CollectScene splits them: bones, else sub-meshes; a mesh particle draws its mesh whole.
    engine.world().ForEachObject([&](GameObject& go) {
        if (const Renderer* r = go.GetComponent<Renderer>()) {
            ++sceneRenderers_;
            const MeshPtr mesh = r->drawnMesh();
            if (mesh && !mesh->boneSpans.empty() && !mesh->indices.empty()) {
                for (const BoneSpan& span : mesh->boneSpans) add(mesh.get(), span.indexStart, span.indexCount);
            } else if (mesh) {
                for (int s = 0; s < mesh->subMeshCount(); ++s) {
                    const SubMesh sm = mesh->GetSubMesh(s);
                    add(mesh.get(), sm.indexStart, sm.indexCount);
                }
            }
        }
        if (const ParticleSystem* p = go.GetComponent<ParticleSystem>()) {
            if (p->mesh) add(p->mesh.get(), 0, 0);
            (p->mesh ? sceneMeshRoom_ : sceneQuadRoom_) += static_cast<size_t>(std::max(0, p->maxParticles));
        }
    });
    sceneMeshRoom_ += sceneMeshes_.size();
    return sceneMeshes_;
}

void SceneCollector::CollectScene(Engine& engine, DrawList& out) {
    RenderSystem* rs = &engine.render();
    const RenderList* list = rs ? &rs->Collect() : nullptr;
    if (!list || !list->camera) {
        out.views.clear();
        out.clearColor = Color::Black();
        return;
    }
    // One view; its vectors keep their storage from frame to frame.
    out.views.resize(1);
    ViewDraw& v = out.views[0];
    BeginView(*list, v);

    // Camera axes in world space: right and up for camera-facing squares and shadows,
    // forward for putting a shadow behind what casts it.
    const glm::mat4 camToWorld = glm::inverse(list->view);
    const glm::vec3 right = glm::normalize(glm::vec3(camToWorld[0])), up = glm::normalize(glm::vec3(camToWorld[1]));
    const glm::vec3 forward = -glm::normalize(glm::vec3(camToWorld[2]));

    ReserveRoom(*list, v);
    v.shadows.clear();
    for (const RenderItem& item : list->items) AddRenderer(item, right, up, forward, v);
    for (const ParticleBatch& b : list->particles) AddParticles(b, right, up, v);
}

void SceneCollector::BeginView(const RenderList& list, ViewDraw& v) {
    v.meshes.clear();
    v.particles.clear();
    v.target = -1;
    v.viewport = {0, 0, 0, 0};
    v.clear = true;
    v.background = list.backgroundColor;
    v.backgroundTop = list.backgroundTop;
    v.backgroundBottom = list.backgroundBottom;
    v.viewProj = list.projection * list.view;
    if (!list.lights.empty()) {
        const Light* l = list.lights.front();
        v.lightDirection = l->direction();
        v.lightColor = l->color;
        v.lightIntensity = l->intensity;
        v.ambient = l->ambient;
    } else {
        v.lightIntensity = 0.0f;  // no light: ambient only
        v.ambient = Light().ambient;
    }
}

void SceneCollector::ReserveRoom(const RenderList& list, ViewDraw& v) const {
    // Room for the most draws this list could give: each renderer's sub-meshes or bones, a
    // shadow each, and every particle a particle system may hold. It depends on what exists,
    // not on what is alive or in view, so the vectors reach it once and keep it.
    size_t meshRoom = 0, quadRoom = 0;
    for (const RenderItem& item : list.items)
        if (item.mesh)
            meshRoom += item.mesh->boneSpans.empty() ? static_cast<size_t>(std::max(1, item.mesh->subMeshCount()))
                                                     : item.mesh->boneSpans.size();
    for (const ParticleBatch& b : list.particles)
        (b.mesh ? meshRoom : quadRoom) += static_cast<size_t>(std::max(b.count, b.system ? b.system->maxParticles : 0));
    meshRoom = std::max(meshRoom, sceneMeshRoom_);
    quadRoom = std::max(quadRoom, sceneQuadRoom_);
    // Half as much again to spare, for renderers made during play.
    if (v.meshes.capacity() < meshRoom) v.meshes.reserve(meshRoom + meshRoom / 2);
    if (v.particles.capacity() < quadRoom) v.particles.reserve(quadRoom + quadRoom / 2);
    const size_t shadowRoom = std::max(list.items.size(), sceneRenderers_);
    if (v.shadows.capacity() < shadowRoom) v.shadows.reserve(shadowRoom + shadowRoom / 2);
}

void SceneCollector::AddRenderer(const RenderItem& item, const glm::vec3& right, const glm::vec3& up,
                                 const glm::vec3& forward, ViewDraw& v) {
    if (!item.mesh || item.mesh->vertices.empty()) return;
    const int slots = item.mesh->subMeshCount();
    const size_t nMaterials = item.materials ? item.materials->size() : 0;
    const bool smooth = item.mesh->normals.size() == item.mesh->vertices.size();
    // A slot without a material is drawn in the last one's colour, as with too few materials.
    auto materialOf = [&](int s) -> const Material* {
        return nMaterials ? (*item.materials)[std::min<size_t>(static_cast<size_t>(s), nMaterials - 1)].get() : nullptr;
    };
    auto add = [&](uint32_t first, uint32_t count, int slot, const glm::mat4& model) {
        MeshDraw d;
        d.key = item.mesh;
        d.vertices = &item.mesh->vertices;
        d.normals = smooth ? &item.mesh->normals : nullptr;
        d.indices = item.mesh->indices.empty() ? nullptr : &item.mesh->indices;
        d.firstIndex = first;
        d.indexCount = count;
        d.model = model;
        const Material* m = materialOf(slot);
        d.color = m ? m->color : Color::White();
        d.gloss = m ? m->gloss : 0.0f;
        v.meshes.push_back(d);
    };
    if (!item.mesh->boneSpans.empty() && !item.mesh->indices.empty()) {
        // A jointed character: each bone's stretch moved by its pose.
        for (const BoneSpan& span : item.mesh->boneSpans)
            add(span.indexStart, span.indexCount, span.slot, item.localToWorld * item.renderer->boneMatrix(span.bone));
    } else {
        for (int s = 0; s < slots; ++s) {
            const SubMesh sm = item.mesh->GetSubMesh(s);
            add(sm.indexStart, sm.indexCount, s, item.localToWorld);
        }
    }
    if (item.renderer && item.renderer->castShadows) AddShadow(item, right, up, forward, v.shadows);
}

void SceneCollector::AddParticles(const ParticleBatch& b, const glm::vec3& right, const glm::vec3& up, ViewDraw& v) {
    for (int i = 0; i < b.count; ++i) {
        const Particle& p = b.particles[i];
        const glm::vec3 c = glm::vec3(b.simulationToWorld * glm::vec4(p.position, 1.0f));
        if (b.mesh) {
            MeshDraw d;
            d.key = b.mesh;
            d.vertices = &b.mesh->vertices;
            d.normals = b.mesh->normals.size() == b.mesh->vertices.size() ? &b.mesh->normals : nullptr;
            d.indices = b.mesh->indices.empty() ? nullptr : &b.mesh->indices;
            glm::mat4 model = glm::translate(glm::mat4(1.0f), c);
            if (p.angle != 0.0f) model = glm::rotate(model, glm::radians(p.angle), p.axis);
            d.model = glm::scale(model, glm::vec3(p.size));
            d.color = p.color;
            d.gloss = 0.3f;
            v.meshes.push_back(d);
            continue;
        }
        glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        if (p.angle != 0.0f) {
            const float a = glm::radians(p.angle), cs = std::cos(a), sn = std::sin(a);
            const glm::vec3 r0 = r, u0 = u;
            r = r0 * cs + u0 * sn;
            u = u0 * cs - r0 * sn;
        }
        QuadDraw q;
        q.p[0] = c - r - u;
        q.p[1] = c + r - u;
        q.p[2] = c + r + u;
        q.p[3] = c - r + u;
        q.color = p.color;
        v.particles.push_back(q);
    }
}

void SceneCollector::AddShadow(const RenderItem& item, const glm::vec3& right, const glm::vec3& up,
                               const glm::vec3& forward, std::vector<QuadDraw>& out) {
    const Bounds b = item.renderer->bounds();
    const glm::vec3 e = b.size * 0.5f;
    // The box's extent across the screen and into it.
    auto across = [&e](const glm::vec3& axis) {
        return std::abs(axis.x) * e.x + std::abs(axis.y) * e.y + std::abs(axis.z) * e.z;
    };
    const float hx = across(right), hy = across(up), depth = across(forward);
    if (hx <= 0.0f && hy <= 0.0f) return;
    const float h = std::max(hx, hy);
    // Down and a little to the right of the object, as from a light above the top left, and
    // just behind its far side.
    const glm::vec3 c = b.center + right * (0.12f * h) - up * (0.22f * h) + forward * (depth + 0.02f);
    const glm::vec3 r = right * (hx * 1.15f + 0.01f), u = up * (hy * 1.15f + 0.01f);
    QuadDraw q;
    q.p[0] = c - r - u;
    q.p[1] = c + r - u;
    q.p[2] = c + r + u;
    q.p[3] = c - r + u;
    q.color = Color(0.05f, 0.03f, 0.15f, 0.32f);
    out.push_back(q);
}

void SceneCollector::CollectUI(Engine& engine, DrawList& out) {
    const UISystem* ui = &engine.ui();
    if (!ui) return;
    // Room for every quad and glyph the built UI may draw at once, made when it grows (after a
    // scene or a sheet is built), so that a hidden screen's first showing allocates nothing.
    const UIDrawRoom& room = ui->drawRoom();
    if (const size_t need = room.quads + room.glyphs; out.overlay.capacity() < need) out.overlay.reserve(need);
    for (auto* v : {&lineHeight_, &lineWidth_, &pen_, &lineTop_, &lineLeft_})
        if (v->capacity() < room.spans) v->reserve(room.spans);
    for (const UIDrawCommand& cmd : ui->drawList().commands) {
        if (const UIQuad* q = cmd.quad())
            AddQuad(cmd, *q, out.overlay);
        else if (const UITextRun* t = cmd.text())
            AddText(cmd, *t, out.overlay);
    }
}

void SceneCollector::AddQuad(const UIDrawCommand& cmd, const UIQuad& src, std::vector<QuadDraw>& out) {
    QuadDraw q;
    for (int i = 0; i < 4; ++i) {
        q.p[i] = glm::vec3(src.corners[i], 0.0f);
        q.uv[i] = src.uv[i];
    }
    q.color = src.color;
    if (!src.sprite.empty()) {
        const SpriteCache::Sprite& s = sprites_.Get(src.sprite);
        q.texture = s.texture;
        if (src.preserveAspect && s.texture && s.size.x > 0 && s.size.y > 0 && AxisAligned(q)) {
            // Fit the sprite inside the rectangle, centred.
            const glm::vec2 lo(q.p[0]), hi(q.p[2]), box = hi - lo;
            const float scale = std::min(box.x / static_cast<float>(s.size.x), box.y / static_cast<float>(s.size.y));
            const glm::vec2 half = glm::vec2(s.size) * scale * 0.5f, mid = (lo + hi) * 0.5f;
            q.p[0] = {mid - half, 0};
            q.p[1] = {mid.x + half.x, mid.y - half.y, 0};
            q.p[2] = {mid + half, 0};
            q.p[3] = {mid.x - half.x, mid.y + half.y, 0};
        }
    }
    if (cmd.clipped && AxisAligned(q) && !ClipQuad(q, cmd.clipRect)) return;
    out.push_back(q);
}

void SceneCollector::AddText(const UIDrawCommand& cmd, const UITextRun& t, std::vector<QuadDraw>& out) {
    if (t.spans.empty()) return;
    const int anchor = static_cast<int>(t.alignment);
    const int alignX = anchor % 3, alignY = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    int lines = 0;
    for (const TextSpan& s : t.spans) lines = std::max(lines, s.line + 1);
    // Each line is as tall as its largest span.
    // The per-line arrays keep their storage from run to run: text costs no allocation.
    std::vector<float>& lineHeight = lineHeight_;
    std::vector<float>& lineWidth = lineWidth_;
    std::vector<float>& pen = pen_;
    std::vector<float>& lineTop = lineTop_;
    std::vector<float>& lineLeft = lineLeft_;
    for (auto* v : {&lineHeight, &lineWidth, &pen, &lineTop, &lineLeft}) v->assign(static_cast<size_t>(lines), 0.0f);
    for (const TextSpan& s : t.spans) {
        auto l = static_cast<size_t>(s.line);
        lineHeight[l] = std::max(lineHeight[l], LineHeight(s.fontSize, t.lineSpacing));
        lineWidth[l] += text_.Width(s.text, s.fontSize, s.bold);
    }
    float total = 0.0f;
    for (float h : lineHeight) total += h;
    float top = t.rect.y + t.rect.height;
    if (alignY == 1) top = t.rect.y + (t.rect.height + total) * 0.5f;
    if (alignY == 2) top = t.rect.y + total;

    const size_t first = out.size();
    float y = top;
    for (size_t l = 0; l < lineTop.size(); ++l) {
        lineTop[l] = y;
        y -= lineHeight[l];
        const float free = t.rect.width - lineWidth[l];
        lineLeft[l] = t.rect.x + (alignX == 1 ? free * 0.5f : alignX == 2 ? free : 0.0f);
    }
    // One pass over the spans: offset in pixels, a colour for every span (or the spans' own),
    // glyphs grown by `outline` pixels.
    auto pass = [&](glm::vec2 offset, const Color* color, int outline) {
        pen = lineLeft;
        for (const TextSpan& s : t.spans) {
            auto l = static_cast<size_t>(s.line);
            // Glyph boxes centred in the line's height.
            const float glyphTop = lineTop[l] - (lineHeight[l] - text_.GlyphHeight(s.fontSize, s.bold)) * 0.5f;
            // Spans carry their own colours, group alpha already applied.
            pen[l] += text_.DrawLine(s.text, glm::vec2(pen[l], glyphTop) + offset, s.fontSize, s.bold,
                                     color ? *color : s.color, out, outline);
        }
    };
    // Display type: the drop shadow under the outline under the fill.
    const int outline = t.outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(t.outlineWidth))) : 0;
    if (t.shadowColor.a > 0.0f) pass(t.shadowOffset, &t.shadowColor, outline);
    if (outline > 0 && t.outlineColor.a > 0.0f) pass(glm::vec2(0.0f), &t.outlineColor, outline);
    pass(glm::vec2(0.0f), nullptr, 0);
    if (cmd.clipped)
        for (size_t i = out.size(); i-- > first;)
            if (!ClipQuad(out[i], cmd.clipRect)) out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace eng
