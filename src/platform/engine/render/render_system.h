// Render system: the sets of active renderers, cameras, lights and particle systems; steps
// the particles after LateUpdate and gathers the frame's render list for the backend.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/engine_context.h"
#include "platform/engine/render/render_list.h"

namespace eng {

class RenderSystem final : public EngineSystem {
  public:
    RenderSystem();
    static RenderSystem* Current();

    void Add(Renderer* r) { AddTo(renderers_, r); }
    void Remove(Renderer* r) { std::erase(renderers_, r); }
    void Add(Camera* c) { AddTo(cameras_, c); }
    void Remove(Camera* c) { std::erase(cameras_, c); }
    void Add(Light* l) { AddTo(lights_, l); }
    void Remove(Light* l) { std::erase(lights_, l); }
    void Add(ParticleSystem* p) {
        AddTo(particleSystems_, p);
        // The step's copy keeps room for every system, so it never grows in play.
        if (stepping_.capacity() < particleSystems_.capacity()) stepping_.reserve(particleSystems_.capacity());
    }
    void Remove(ParticleSystem* p) { std::erase(particleSystems_, p); }

    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }

    void OnLateFrame() override;
    // Fills `out` with this frame's drawing (reuses its storage).
    void BuildRenderList(RenderList& out) const;
    // The list kept by the system, rebuilt on each call.
    const RenderList& Collect();

  private:
    template <class T>
    static void AddTo(std::vector<T*>& v, T* p) {
        if (std::find(v.begin(), v.end(), p) != v.end()) return;
        // Grown with room to spare (the scene's load fills most of it): an object switched on
        // in play, such as an effect, then joins without growing the list.
        if (v.size() == v.capacity()) v.reserve(std::max<size_t>(2 * v.size(), v.size() + 64));
        v.push_back(p);
    }
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<ParticleSystem*> stepping_;
    RenderList list_;
};

}  // namespace eng
