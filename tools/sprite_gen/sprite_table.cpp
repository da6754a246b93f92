/*
 * Turns the entries of sprite_list.h into one shared table, built on first use.
 */
#include "sprite_table.h"

#include "sprite_art.h"

namespace tarvex::spritegen {

const std::vector<SpriteInfo>& Sprites() {
    // Macro values are positional, so their order must match SpriteInfo's fields.
    static const std::vector<SpriteInfo> sprites = {
#define TARVEX_SPRITE(name, draw, width, height, border, isTintable) \
    {#name, width, height, border, isTintable, art::draw},
#include "sprite_list.h"
    };
    return sprites;
}

}  // namespace tarvex::spritegen
