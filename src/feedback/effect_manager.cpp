/*
 * Plays effects that already exist in the scene, picked from lists by index. Particle effects are
 * moved, restarted and rescaled in place, using the scales that Start records, so Start should run
 * before the first of them is played. Coin flights go through EffectGetCoinUI, either in rotation
 * or by an explicit index, while the confetti pairs an activated object with a coroutine for its
 * sound.
 */
#include "feedback/effect_manager.h"

#include "feedback/audio_controller.h"
#include "feedback/effect_get_coin_ui.h"

namespace tarvex {

void EffectManager::Describe(eng::TypeBuilder<EffectManager>& t) {
    t.Field("goConfetti", &EffectManager::goConfetti)
        .Field("listWorldSpacePS", &EffectManager::listWorldSpacePS)
        .Field("listEffectGetCoin", &EffectManager::listEffectGetCoin);
}

void EffectManager::Start() {
    // An empty slot still gets an entry, a scale of 1, so that both lists share the same index.
    for (auto& ps : listWorldSpacePS) listStartSizePS.push_back(ps ? ps->transform()->localScale() : glm::vec3(1.0f));
}

void EffectManager::PlayFXWorldSpace(int id, glm::vec3 position, std::optional<glm::vec3> scaleRatio) {
    if (id < 0 || static_cast<size_t>(id) >= listWorldSpacePS.size() || !listWorldSpacePS[static_cast<size_t>(id)]) {
        eng::Debug::LogWarning("EffectManager: no world-space effect with id " + std::to_string(id));
        return;
    }
    eng::ParticleSystem* ps = listWorldSpacePS[static_cast<size_t>(id)].Get();
    ps->transform()->SetPosition(position);
    // Play() alone does nothing while the last burst is still alive: stop it first so the
    // effect starts over here (its living particles finish their lives).
    ps->Stop();
    ps->Play();
    // A given scaleRatio is set as the local scale itself. Without one the recorded scale is put
    // back, so an earlier call's scale does not carry over.
    if (scaleRatio)
        ps->transform()->SetLocalScale(*scaleRatio);
    else if (static_cast<size_t>(id) < listStartSizePS.size())
        ps->transform()->SetLocalScale(listStartSizePS[static_cast<size_t>(id)]);
}

void EffectManager::PlayConfettiEffect() {
    if (goConfetti) goConfetti->SetActive(true);
    StartCoroutine(IEPlayConfestiSound());
}

void EffectManager::PlayConfettiEffect(glm::vec3 origin) {
    if (goConfetti) {
        eng::Transform* t = goConfetti->transform();
        // Across the view from the runner; its depth (in front of the world) stays.
        t->SetPosition({origin.x, origin.y, t->position().z});
    }
    PlayConfettiEffect();
}

eng::Routine EffectManager::IEPlayConfestiSound() {
    for (int i = 0; i < 4; ++i) {
        // Waiting comes before each sound, so the pops fall roughly 0.1, 0.2, 0.3 and 0.4 seconds
        // after the start.
        co_await eng::WaitForSeconds(0.1);
        audio::PlayOneHit(SoundFX::PopConfesti);
    }
}

EffectGetCoinUI* EffectManager::NextEffectGetCoin() {
    if (listEffectGetCoin.empty()) {
        eng::Debug::LogWarning("EffectManager: the coin-fly pool is empty");
        return nullptr;
    }
    // The counter keeps growing and the remainder picks the slot: a pool of three gives 0, 1, 2,
    // 0. An empty slot uses up its turn and yields null.
    const size_t index = static_cast<size_t>(currentEffectGetCoin) % listEffectGetCoin.size();
    ++currentEffectGetCoin;
    return listEffectGetCoin[index].Get();
}

void EffectManager::PlayEffectGetCoin(eng::Transform* trfStartPoint, eng::Callback<void()> OnComplete) {
    if (EffectGetCoinUI* fx = NextEffectGetCoin()) {
        // Set first, because PlayEffect reads the start object's screen point right away.
        fx->startObj = trfStartPoint;
        fx->PlayEffect(std::move(OnComplete));
    }
}

void EffectManager::PlayEffectGetCoin(int indexFX, eng::Callback<void()> OnComplete) {
    if (indexFX < 0 || static_cast<size_t>(indexFX) >= listEffectGetCoin.size() ||
        !listEffectGetCoin[static_cast<size_t>(indexFX)]) {
        eng::Debug::LogWarning("EffectManager: no coin-fly effect with index " + std::to_string(indexFX));
        return;
    }
    // Leaves the rotation counter and the effect's startObj as they are, so the flight begins from
    // whichever start object was set before.
    listEffectGetCoin[static_cast<size_t>(indexFX)]->PlayEffect(std::move(OnComplete));
}

void EffectManager::StopAllFXGetCoin() {
    for (auto& fx : listEffectGetCoin)
        if (fx) fx->StopEffect();
}

}  // namespace tarvex
