// SkinData: one entry of the skin catalogue, in store order.
#pragma once

#include <string>

#include "economy/skin.h"

namespace tarvex {

struct SkinData {
    std::string id;            // the skin's identifier; "00" is the default skin
    Skin skin;                 // its mesh and materials
    std::string imagePreview;  // sprite of its picture in the store and the random skin dialog
    std::string name;          // the name the store shows under the picture ("NINJA")
};

}  // namespace tarvex
