// Skin catalogue: the skins the store lists, read from a content file (content/skins.json)
//
//   {"skins": [
//     {"id": "00", "name": "CLASSIC", "preview": "skin_00", "mesh": "character",
//      "mat1": {"name": "runner-body", "color": "#FFFFFF"}, "mat2": "#FF9F1C"},
//     {"id": "01", "name": "NINJA", "preview": "skin_01", "mesh": [parts...], "mat1": "#2B2D42", ...}]}
//
//   id       1 to 16 letters, digits, '-' or '_', unique; part of the skin's stored unlock key
//   name     what the store shows on the skin's card
//   preview  the sprite of its picture (drawn from this file at build time)
//   mesh     a mesh of the engine's mesh library by name, or a list of parts (skin_mesh_builder.h)
//   mat1/2   the materials of the two slots: a colour ("#RRGGBB") or {"name", "color"}; a
//            named material is shared with every renderer that names it
//
// Depends on eng (content values, meshes, materials) and SkinMeshBuilder.
#pragma once

#include <string>
#include <vector>

#include "economy/skin_data.h"
#include "platform/engine.h"

namespace tarvex {

class SkinCatalogue {
  public:
    // The entries of a catalogue file, in store order. A file that cannot be read or is not
    // as above throws eng::ContentError naming the file, the skin and the field.
    static std::vector<SkinData> Load(const std::string& path);
    // The catalogue file `entry` names in `contentDir`; an entry that leads outside the folder
    // throws eng::ContentError naming it.
    static std::vector<SkinData> LoadIn(const std::string& contentDir, const std::string& entry);
    static std::vector<SkinData> Parse(eng::ContentValue root, const std::string& file);

    // The runner as the game scene dresses it: the entry "00" the game falls back to when
    // the catalogue cannot be read.
    static SkinData BuiltInDefault();
};

}  // namespace tarvex
