// Sprite generator: the sprites it draws (listed in sprite_list.h), with their pixel sizes.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace tarvex::spritegen {

struct SpriteInfo {
    std::string name;         // file name without ".png"
    int width = 256;          // pixels
    int height = 256;         // pixels
    int border = 0;           // pixels of each edge kept unstretched when nine-sliced; 0 = not sliced
    bool isTintable = false;  // drawn in white for the screen to colour
    void (*draw)(Canvas&) = nullptr;
};

const std::vector<SpriteInfo>& Sprites();

}  // namespace tarvex::spritegen
