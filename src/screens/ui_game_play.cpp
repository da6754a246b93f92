/*
 * Keeps the in-game level label and key icons current. SetUpUI resets both for a new run, and
 * SetClaimKeyUI then takes the total number of keys held, not an increment, and redraws every icon
 * from it.
 */
#include "screens/ui_game_play.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/tween.h"
#include "screens/ui_manager.h"

namespace tarvex {

void UIGamePlay::Describe(eng::TypeBuilder<UIGamePlay>& t) {
    t.Field("uiManager", &UIGamePlay::uiManager)
        .Field("txtLevel", &UIGamePlay::txtLevel)
        .Field("listKeyImage", &UIGamePlay::listKeyImage)
        .SpriteField("keyLockSprite", &UIGamePlay::keyLockSprite)
        .SpriteField("keyClaimedSprite", &UIGamePlay::keyClaimedSprite)
        .Field("goGuide", &UIGamePlay::goGuide)
        .Field("goGuidePressScreen", &UIGamePlay::goGuidePressScreen);
}

void UIGamePlay::SetUpUI() {
    SetClaimKeyUI(0);
    const std::string level = CurrentLevelString(uiManager.Get());
    if (txtLevel) txtLevel->SetText(LevelText(level));
}

void UIGamePlay::SetClaimKeyUI(int key) {
    // Keeps the index `key - 1` below inside the list: 5 keys with 3 icons become 3, and an empty
    // list gives 0.
    key = std::clamp(key, 0, static_cast<int>(listKeyImage.size()));
    for (size_t i = 0; i < listKeyImage.size(); ++i) {
        eng::Image* img = listKeyImage[i].Get();
        if (!img) continue;
        const bool claimed = static_cast<int>(i) < key;
        img->SetSprite(claimed ? keyClaimedSprite : keyLockSprite);
        eng::Color c = img->color();
        c.a = claimed ? 1.0f : 0.5f;
        img->SetColor(c);
    }
    // Only the newest key's icon bumps; the reset to 0 bumps none.
    if (key > 0) {
        if (eng::Image* img = listKeyImage[static_cast<size_t>(key - 1)].Get())
            eng::DOPunchScale(img->transform(), glm::vec3(1.1f), 0.35f, 2, 1.0f);
    }
}

}  // namespace tarvex
