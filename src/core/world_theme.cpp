/*
 * Picks the theme for the current level and turns background layers along with the runner.
 * WorldTheme checks its lists in Awake, then in Start sets the camera's gradient and instantiates
 * the theme's template under itself. ParallaxLayer adds up the runner's turn frame by frame and
 * applies a share of it.
 */
#include "core/world_theme.h"

#include <cmath>

#include "core/level_manager.h"
#include "core/player.h"

namespace tarvex {

void WorldTheme::Describe(eng::TypeBuilder<WorldTheme>& t) {
    t.Field("levelManager", &WorldTheme::levelManager)
        .Field("cam", &WorldTheme::cam)
        .Field("listThemeTemplate", &WorldTheme::listThemeTemplate)
        .Field("listBackgroundTop", &WorldTheme::listBackgroundTop)
        .Field("listBackgroundBottom", &WorldTheme::listBackgroundBottom)
        .Field("levelsPerTheme", &WorldTheme::levelsPerTheme);
}

int WorldTheme::ThemeIndex(int levelNumber, int count, int perTheme) {
    if (count <= 0) return -1;
    // With 10 levels per theme and 3 themes, levels 1 to 10 give 0, level 11 gives 1 and level 31
    // wraps to 0. Levels below 1 count as 1.
    const int64_t decade = (std::max<int64_t>(levelNumber, 1) - 1) / std::max(perTheme, 1);
    return static_cast<int>(decade % count);
}

void WorldTheme::Awake() {
    const size_t n = listThemeTemplate.size();
    // Start indexes all three lists with one theme index, so unequal lengths must stop here.
    if (listBackgroundTop.size() != n || listBackgroundBottom.size() != n)
        throw eng::ContentError("CONTENT: WorldTheme on '" + gameObject()->Path() +
                                "': listBackgroundTop and listBackgroundBottom need one colour per theme (" +
                                std::to_string(n) + ")");
}

void WorldTheme::Start() {
    const int level = levelManager ? levelManager->GetCurrentLevelNumber() : 1;
    themeIndex = ThemeIndex(level, static_cast<int>(listThemeTemplate.size()), levelsPerTheme);
    if (themeIndex < 0) return;
    const auto i = static_cast<size_t>(themeIndex);
    if (cam) cam->SetBackgroundGradient(listBackgroundTop[i], listBackgroundBottom[i]);
    eng::Instantiate(listThemeTemplate[i], transform());
}

void ParallaxLayer::Describe(eng::TypeBuilder<ParallaxLayer>& t) {
    t.Field("trfRunner", &ParallaxLayer::trfRunner).Field("follow", &ParallaxLayer::follow);
}

void ParallaxLayer::Start() {
    if (!trfRunner)
        if (auto* player = eng::GameObject::FindObjectOfType<Player>(true)) trfRunner = player->transform();
    base_ = transform()->localEulerAngles().z;
    lastAngle_ = trfRunner ? trfRunner->eulerAngles().z : 0.0f;
}

void ParallaxLayer::LateUpdate() {
    if (!trfRunner) return;
    const float angle = trfRunner->eulerAngles().z;
    // From 350 to 10 degrees: -340 + 540 = 200, less 180 is a step of 20, not -340.
    float step = std::fmod(angle - lastAngle_ + 540.0f, 360.0f) - 180.0f;  // the shortest way, -180..180
    lastAngle_ = angle;
    turned_ += step;
    const glm::vec3 e = transform()->localEulerAngles();
    // Set from the start angle and the running total, so a wrap past 360 causes no jump.
    transform()->SetLocalEulerAngles({e.x, e.y, base_ + follow * turned_});
}

}  // namespace tarvex
