/*
 * Keeps one map of materials by name, so that definitions equal in name, colour and gloss share an
 * object.
 */
#include "platform/engine/render/material.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, MaterialPtr>& Library() {
    static std::map<std::string, MaterialPtr> lib;
    return lib;
}
}  // namespace

MaterialPtr MaterialLibrary::Define(const std::string& name, const Color& color, float gloss) {
    auto& lib = Library();
    auto it = lib.find(name);
    // The comparison is with the stored material as it is now, so changing a shared one's colour
    // stops later definitions from matching it.
    if (it != lib.end() && it->second->color == color && it->second->gloss == gloss) return it->second;
    auto m = std::make_shared<Material>(Material{name, color, gloss});
    if (it == lib.end()) lib[name] = m;  // a different colour under a known name stays unshared
    return m;
}

MaterialPtr MaterialLibrary::Find(const std::string& name) {
    auto& lib = Library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : it->second;
}

}  // namespace eng
