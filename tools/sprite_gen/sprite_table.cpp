#include "sprite_table.h"

#include "sprite_art.h"

namespace tarvex::spritegen {

const std::vector<SpriteInfo>& Sprites() {
    static const std::vector<SpriteInfo> sprites = {
        {"key_collected", 256, 256, 0, false, art::KeyCollected},
        {"key_locked", 256, 256, 0, false, art::KeyLocked},
        {"coin", 256, 256, 0, false, art::Coin},
        {"star", 256, 256, 0, false, art::Star},
        {"digit_1", 256, 256, 0, false, art::Digit1},
        {"digit_2", 256, 256, 0, false, art::Digit2},
        {"digit_3", 256, 256, 0, false, art::Digit3},
        {"tap_hand", 256, 256, 0, false, art::TapHand},
        {"icon_play", 256, 256, 0, true, art::IconPlay},
        {"icon_settings", 256, 256, 0, true, art::IconSettings},
        {"icon_store", 256, 256, 0, true, art::IconStore},
        {"icon_ranking", 256, 256, 0, true, art::IconRanking},
        {"icon_close", 128, 128, 0, true, art::IconClose},
        {"button", 256, 128, 48, true, art::Button},
        {"panel", 256, 256, 56, true, art::Panel},
        {"circle", 256, 256, 0, true, art::Circle},
        {"shine", 512, 512, 0, true, art::Shine},
        {"glow", 256, 256, 0, true, art::Glow},
        {"vignette", 512, 512, 0, true, art::Vignette},
    };
    return sprites;
}

} // namespace tarvex::spritegen
