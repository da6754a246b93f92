/*
 * Turns a skin catalogue document into SkinData records with their meshes and materials resolved.
 * Load and LoadIn find and open the file, then Parse walks the list and ReadEntry builds one skin
 * at a time. Checking is strict: an unknown field, a missing value or a repeated id goes to Fail,
 * which does not return, so a caller gets either the whole list or an error naming the file,
 * object and field. BuiltInDefault makes one skin without reading a catalogue.
 */
#include "economy/skin_catalogue.h"

#include <algorithm>
#include <stdexcept>

#include "economy/skin_mesh_builder.h"

namespace tarvex {

namespace {

constexpr size_t maxIdLength = 16;

// Callers rely on this not returning: they use the checked value straight afterwards with no else
// branch. The offending value is added to the message only when one is present.
[[noreturn]] void Fail(const std::string& file, const std::string& object, const std::string& field,
                       const std::string& expected, eng::ContentValue got = {}) {
    eng::LinkContext c;
    c.file = file;
    c.object = object;
    c.field = field;
    c.Fail(got.IsPresent() ? expected + "; got " + got.Shown() : expected);
}

bool IsIdCharacter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
}

std::string ReadText(eng::ContentValue entry, const char* key, const std::string& file, const std::string& object) {
    const eng::ContentValue v = entry.Find(key);
    if (!v.IsString() || v.AsString().empty()) Fail(file, object, key, "a text that is not empty", v);
    return v.AsString();
}

// Accepts a plain colour text, defined under autoName, or an object that brings its own name. The
// context c follows the value being read, so the colour codec reports errors at the right place.
eng::MaterialPtr ReadMaterial(eng::ContentValue v, const std::string& autoName, const std::string& file,
                              const std::string& object, const std::string& field) {
    const std::string expected = "a colour \"#RRGGBB\" or {\"name\": text, \"color\": \"#RRGGBB\"}";
    eng::LinkContext c;
    c.file = file;
    c.object = object;
    c.field = field;
    std::string name = autoName;
    eng::ContentValue color = v;
    if (v.IsObject()) {
        v.ForEachMember([&](const std::string& key, eng::ContentValue) {
            if (key != "name" && key != "color") Fail(file, object, field + "." + key, "no such field (name, color)");
        });
        const eng::ContentValue n = v.Find("name");
        if (!n.IsString() || n.AsString().empty()) Fail(file, object, field + ".name", "a text that is not empty", n);
        name = n.AsString();
        color = v.Find("color");
        // An error in the object form then points at, for example, "mat1.color" instead of "mat1".
        c.field += ".color";
    } else if (!v.IsString()) {
        Fail(file, object, field, expected, v);
    }
    eng::Color rgba;
    eng::FieldCodec<eng::Color>::Read(rgba, color, c);
    return eng::MaterialLibrary::Define(name, rgba);
}

SkinData ReadEntry(eng::ContentValue e, size_t index, const std::string& file) {
    std::string object = "skins[" + std::to_string(index) + "]";
    if (!e.IsObject()) Fail(file, object, "", "a skin {id, name, preview, mesh, mat1, mat2}", e);
    // A misspelt field stops the load here instead of being silently ignored.
    e.ForEachMember([&](const std::string& key, eng::ContentValue) {
        static const char* known[] = {"id", "name", "preview", "mesh", "mat1", "mat2"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return key == k; }))
            Fail(file, object, key, "no such field (a skin has id, name, preview, mesh, mat1, mat2)");
    });
    SkinData d;
    d.id = ReadText(e, "id", file, object);
    // The id goes into the mesh and material names below, so its form is checked before any are
    // made.
    if (d.id.size() > maxIdLength || !std::all_of(d.id.begin(), d.id.end(), IsIdCharacter))
        Fail(file, object, "id", "1 to 16 letters, digits, '-' or '_'", e.Find("id"));
    // From here errors show the id as well as the position, as in "skins[2] ('07')"; before this
    // point the id was not yet known to be valid.
    object += " ('" + d.id + "')";
    d.name = ReadText(e, "name", file, object);
    d.imagePreview = ReadText(e, "preview", file, object);
    const eng::ContentValue mesh = e.Find("mesh");
    // A text names a mesh of the library; any other value, even an absent one, goes to the
    // builder, which gets the file and object labels for its own errors.
    if (mesh.IsString()) {
        try {
            d.skin.mesh = eng::MeshLibrary::Get(mesh.AsString());
        } catch (const std::invalid_argument& why) {
            // The library's exception carries no place in the file, so it is turned into a content
            // error that does, keeping the original reason.
            Fail(file, object, "mesh", std::string("a mesh of the library (") + why.what() + ")", mesh);
        }
    } else {
        d.skin.mesh = SkinMeshBuilder::Build(mesh, "skin-" + d.id, file, object);
    }
    for (const char* slot : {"mat1", "mat2"}) {
        const eng::ContentValue m = e.Find(slot);
        if (!m.IsPresent()) Fail(file, object, slot, "a colour \"#RRGGBB\" or {\"name\", \"color\"}");
        // A colour without a name gets one made of id and slot, such as "skin-07-mat1", which
        // keeps the two slots of a skin apart.
        eng::MaterialPtr mat = ReadMaterial(m, "skin-" + d.id + "-" + slot, file, object, slot);
        (std::string(slot) == "mat1" ? d.skin.mat1 : d.skin.mat2) = std::move(mat);
    }
    return d;
}

}  // namespace

std::vector<SkinData> SkinCatalogue::Parse(eng::ContentValue root, const std::string& file) {
    if (!root.IsObject()) Fail(file, "", "", "an object {\"skins\": [...]}", root);
    root.ForEachMember([&](const std::string& key, eng::ContentValue) {
        if (key != "skins") Fail(file, "", key, "no such field (the file holds \"skins\")");
    });
    const eng::ContentValue list = root.Find("skins");
    // An empty list is refused, so a returned catalogue holds at least one skin.
    if (!list.IsArray() || list.Size() == 0) Fail(file, "", "skins", "a list of at least one skin", list);
    std::vector<SkinData> out;
    for (size_t i = 0; i < list.Size(); ++i) {
        SkinData d = ReadEntry(list[i], i, file);
        // Compared with the skins already accepted, so the error falls on the later of two equal
        // ids.
        for (const SkinData& earlier : out)
            if (earlier.id == d.id)
                Fail(file, "skins[" + std::to_string(i) + "]", "id",
                     "an id no other skin has ('" + d.id + "' is taken)");
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<SkinData> SkinCatalogue::Load(const std::string& path) {
    const eng::ContentDocument doc = eng::ContentDocument::Load(path);
    return Parse(doc.Root(), path);
}

std::vector<SkinData> SkinCatalogue::LoadIn(const std::string& contentDir, const std::string& entry) {
    return Load(eng::RequireContentPath(contentDir, entry, contentDir, "skin catalogue"));
}

// The mesh and materials come from the libraries by fixed names, so this skin needs no catalogue
// file.
SkinData SkinCatalogue::BuiltInDefault() {
    SkinData d;
    d.id = "00";
    d.name = "CLASSIC";
    d.imagePreview = "skin_00";
    d.skin =
        Skin(eng::MeshLibrary::Get("character"), eng::MaterialLibrary::Define("runner-body", eng::Color::White()),
             eng::MaterialLibrary::Define("runner-limbs", eng::Color(1.0f, 159.0f / 255.0f, 28.0f / 255.0f, 1.0f)));
    return d;
}

}  // namespace tarvex
