// How content names meshes and materials:
//   "mesh": "box" | "ring:1.6:2.4:96" | ...               (see mesh_library.h)
//   "materials": {"name": "Body", "color": "#RRGGBB"}      one slot, or a list of them;
//                "Body" names a material defined earlier.
#pragma once

#include "platform/engine/field_codec.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"

namespace eng {

template <>
struct FieldCodec<MeshPtr> {
    static void Read(MeshPtr& v, ContentValue j, const LinkContext& c);
};
template <>
struct FieldCodec<MaterialPtr> {
    static void Read(MaterialPtr& v, ContentValue j, const LinkContext& c);
};
template <>
struct FieldCodec<MaterialList> {
    static void Read(MaterialList& v, ContentValue j, const LinkContext& c);
};

}  // namespace eng
