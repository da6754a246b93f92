// Effects pool of the game scene: world-space particle effects by id (moved and replayed,
// never created on demand) and the confetti with its four pops on a win.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine.h"

namespace tarvex {

class EffectGetCoinUI;

class EffectManager : public eng::Component {
  public:
    eng::Ref<eng::GameObject> goConfetti;
    std::vector<eng::Ref<eng::ParticleSystem>> listWorldSpacePS;  // index = effect id
    std::vector<glm::vec3> listStartSizePS;                       // local scales recorded on the first frame
    std::vector<eng::Ref<EffectGetCoinUI>> listEffectGetCoin;     // the pool of coin-fly effects
    int currentEffectGetCoin = 0;                                 // how many pooled effects have been handed out

    static void Describe(eng::TypeBuilder<EffectManager>& t);

    void Start() override;
    void PlayFXWorldSpace(int id, glm::vec3 position, std::optional<glm::vec3> scaleRatio = std::nullopt);
    void PlayConfettiEffect();
    // The same, bursting from `origin` (a world point: the runner), in front of the world.
    void PlayConfettiEffect(glm::vec3 origin);
    void PlayEffectGetCoin(eng::Transform* trfStartPoint, eng::Callback<void()> OnComplete);
    void PlayEffectGetCoin(int indexFX, eng::Callback<void()> OnComplete);
    void StopAllFXGetCoin();
    // The next pooled effect in strict rotation, whether or not it is still playing.
    EffectGetCoinUI* NextEffectGetCoin();

  private:
    eng::Routine IEPlayConfestiSound();
};

}  // namespace tarvex
