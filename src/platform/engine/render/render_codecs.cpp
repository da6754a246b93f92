/*
 * Turns mesh and material values from content JSON into shared pointers through the two libraries.
 * The list codec passes each entry to the single-material codec, so a slot takes the same forms
 * either way. Refusals go through LinkContext::Fail with the expected form, and the code after a
 * check relies on Fail not returning.
 */
#include "platform/engine/render/render_codecs.h"

#include <stdexcept>

#include "platform/engine/content_json.h"
#include "platform/engine/render/mesh_library.h"

namespace eng {

void FieldCodec<MeshPtr>::Read(MeshPtr& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) c.Fail("a mesh name such as \"box\" or \"ring:1.6:2.4:96\"");
    try {
        v = MeshLibrary::Get(j.get<std::string>());
    } catch (const std::invalid_argument& e) {
        c.Fail(std::string("a known mesh: ") + e.what());
    }
}

void FieldCodec<MaterialPtr>::Read(MaterialPtr& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (j.is_string()) {
        // Only looks the name up: the object that defines the material must have been read
        // earlier.
        v = MaterialLibrary::Find(j.get<std::string>());
        if (!v) c.Fail("a material defined before (no material named '" + j.get<std::string>() + "')");
        return;
    }
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        c.Fail("a material {\"name\": ..., \"color\": \"#RRGGBB\"}");
    // Misspelt keys such as "colour" are refused instead of being dropped unnoticed.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "color" && it.key() != "gloss")
            c.Fail("a material with only \"name\", \"color\" and \"gloss\"");
    Color color = Color::White();
    if (j.contains("color")) FieldCodec<Color>::Read(color, ViewOf(j["color"]), c);
    float gloss = 0.0f;
    if (j.contains("gloss")) {
        const nlohmann::json& g = j["gloss"];
        // The negated comparison refuses NaN as well; 0 and 1 themselves pass.
        if (!g.is_number() || !(g.get<double>() >= 0.0) || g.get<double>() > 1.0)
            c.Fail("a material gloss from 0 to 1; got " + g.dump());
        gloss = g.get<float>();
    }
    v = MaterialLibrary::Define(j["name"].get<std::string>(), color, gloss);
}

void FieldCodec<MaterialList>::Read(MaterialList& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    // Replaces the slots rather than adding to them. [] gives no slots, while a bare null gives
    // one empty slot.
    v.items.clear();
    if (j.is_array()) {
        for (const auto& e : j) {
            MaterialPtr m;
            FieldCodec<MaterialPtr>::Read(m, ViewOf(e), c);
            v.items.push_back(std::move(m));
        }
        return;
    }
    MaterialPtr m;
    FieldCodec<MaterialPtr>::Read(m, ViewOf(j), c);
    v.items.push_back(std::move(m));
}

}  // namespace eng
