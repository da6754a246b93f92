#include "platform/engine/render/render_system.h"

#include "platform/engine/game_object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"

namespace eng {

RenderSystem::RenderSystem() = default;

RenderSystem* RenderSystem::Current() { return Engine::Exists() ? &Engine::Get().render() : nullptr; }

void RenderSystem::OnLateFrame() {
    // A system's step may enable or disable others (sub-emitters in handlers): walk a copy.
    stepping_ = particleSystems_;
    const TimeState& t = Time::State();
    for (ParticleSystem* p : stepping_) {
        if (std::find(particleSystems_.begin(), particleSystems_.end(), p) == particleSystems_.end()) continue;
        p->Simulate(p->useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    }
}

void RenderSystem::BuildRenderList(RenderList& out) const {
    out.Clear();
    if (Camera* cam = Camera::main()) {
        out.camera = cam;
        out.backgroundColor = cam->backgroundColor();
        const Color bg = cam->backgroundColor(), top = cam->backgroundTop(), bottom = cam->backgroundBottom();
        out.backgroundTop = Lerp(bg, Color(top.r, top.g, top.b, bg.a), top.a);
        out.backgroundBottom = Lerp(bg, Color(bottom.r, bottom.g, bottom.b, bg.a), bottom.a);
        out.view = cam->worldToCameraMatrix();
        out.projection = cam->projectionMatrix();
    }
    // Room for every registered renderer and particle system, shown or not: the lists grow
    // (allocate) only when more are made (a level load), not when more come into view.
    if (out.items.capacity() < renderers_.size()) out.items.reserve(renderers_.size());
    if (out.particles.capacity() < particleSystems_.size()) out.particles.reserve(particleSystems_.size());
    for (Light* l : lights_) out.lights.push_back(l);
    for (Renderer* r : renderers_) {
        const MeshPtr mesh = r->drawnMesh();
        if (!mesh || !r->IsActiveAndEnabled()) continue;
        out.items.push_back(
            {r, mesh.get(), r->transform()->localToWorldMatrix(), &r->sharedMaterials(), r->gameObject()->layer()});
    }
    for (ParticleSystem* p : particleSystems_) {
        if (p->particleCount() == 0) continue;
        out.particles.push_back({p, p->particles(), p->particleCount(), p->simulationToWorld(), p->mesh.get()});
    }
}

const RenderList& RenderSystem::Collect() {
    BuildRenderList(list_);
    return list_;
}

}  // namespace eng
