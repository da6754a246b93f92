/*
 * Keeps a process-wide table from property names to setters that write float values onto a game
 * object. The table is built with its transform and active entries on first use, and Register adds
 * an entry or replaces one. Find looks a name up and, for names ending in .enabled, makes the
 * entry on demand and stores it. Callers get plain pointers into the table, which keeps owning the
 * entries.
 */
#include "platform/engine/anim/animation_property.h"

#include <map>
#include <memory>

#include "platform/engine/game_object.h"

namespace eng {

namespace {

using Map = std::map<std::string, std::unique_ptr<AnimatedProperty>>;

void AddVector(Map& m, const std::string& name, glm::vec3 (Transform::*get)() const,
               void (Transform::*set)(const glm::vec3&)) {
    m[name] =
        std::make_unique<AnimatedProperty>(AnimatedProperty{name, 3, false, [set](GameObject& go, const float* v) {
                                                                (go.transform()->*set)({v[0], v[1], v[2]});
                                                            }});
    const char* axes[] = {".x", ".y", ".z"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = name + axes[i];
        m[n] = std::make_unique<AnimatedProperty>(
            AnimatedProperty{n, 1, false, [get, set, i](GameObject& go, const float* v) {
                                 // The setter takes the whole vector, so one axis is changed by
                                 // reading the current value, replacing component i and writing
                                 // all three back.
                                 glm::vec3 cur = (go.transform()->*get)();
                                 cur[i] = v[0];
                                 (go.transform()->*set)(cur);
                             }});
    }
}

Map& Properties() {
    static Map properties = [] {
        Map m;
        AddVector(m, "localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
        AddVector(m, "localScale", &Transform::localScale, &Transform::SetLocalScale);
        AddVector(m, "localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
        m["active"] = std::make_unique<AnimatedProperty>(
            AnimatedProperty{"active", 1, true, [](GameObject& go, const float* v) { go.SetActive(v[0] > 0.5f); }});
        return m;
    }();
    return properties;
}

}  // namespace

void AnimationProperties::Register(AnimatedProperty p) {
    auto& m = Properties();
    // Copied first because p is moved from before the map is indexed.
    const std::string name = p.name;
    m[name] = std::make_unique<AnimatedProperty>(std::move(p));
}

const AnimatedProperty* AnimationProperties::Find(const std::string& name) {
    auto& m = Properties();
    if (auto it = m.find(name); it != m.end()) return it->second.get();
    const std::string suffix = ".enabled";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        // For "Light.enabled" type is "Light"; the size test above refuses a bare ".enabled".
        // Whether the object has such a component is only seen when the setter runs, and without a
        // match it does nothing.
        const std::string type = name.substr(0, name.size() - suffix.size());
        auto p =
            std::make_unique<AnimatedProperty>(AnimatedProperty{name, 1, true, [type](GameObject& go, const float* v) {
                                                                    for (auto& c : go.components())
                                                                        if (type == c->TypeName()) {
                                                                            c->SetEnabled(v[0] > 0.5f);
                                                                            return;
                                                                        }
                                                                }});
        const AnimatedProperty* raw = p.get();
        m[name] = std::move(p);
        return raw;
    }
    return nullptr;
}

}  // namespace eng
