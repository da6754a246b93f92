// SceneBuilder: builds one object tree for the SceneLoader from a scene's or a template's
// description: each object's own fields (name, active, tag, layer, position, rotation,
// scale), its components and their fields, "set" overrides of a template's components, its
// children, and "template" uses built in place. Strict: every error is a ContentError naming
// file, object and field. Links between objects resolve inside a Scope (a scene file or one
// template copy) once the whole scope is built.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/scene_loader.h"

namespace eng {

class Component;
class Engine;
class GameObject;
class Transform;

class SceneBuilder {
  public:
    // One link scope: a scene file or one template copy. Paths in fields resolve inside it.
    struct Scope {
        std::string file;
        std::vector<GameObject*> roots;
        std::vector<GameObject*> all;
        std::vector<std::function<void()>> deferred;
        bool isTemplate = false;

        GameObject* Resolve(const std::string& path) const;
    };

    // Pushes a template use for the lifetime of a scope, so that an error unwinding through
    // the build leaves the chain as it was.
    class ChainEntry {
      public:
        ChainEntry(std::vector<SceneLoader::TemplateUse>& chain, const TemplateData* d, bool included) : chain_(chain) {
            chain_.push_back({d, included});
        }
        ~ChainEntry() { chain_.pop_back(); }
        ChainEntry(const ChainEntry&) = delete;
        ChainEntry& operator=(const ChainEntry&) = delete;

      private:
        std::vector<SceneLoader::TemplateUse>& chain_;
    };

    // Refuses a use of `t` that would nest templates too deep or that would include a template
    // in itself: `chain` from `base` on is the build under way (its copied template, if any,
    // then the templates included into it).
    static void CheckTemplateUse(const std::vector<SceneLoader::TemplateUse>& chain, size_t base,
                                 const TemplateData& t);

    // Objects go into scene `sceneIndex`; `chain` is the loader's templates under way, of
    // which this build's start at `chainBase`.
    SceneBuilder(Engine& e, int sceneIndex, std::vector<SceneLoader::TemplateUse>& chain, size_t chainBase)
        : engine_(e), scene_(sceneIndex), chain_(chain), chainBase_(chainBase) {}

    // Builds the object `d` describes under `parent` (null: a root), with its children.
    GameObject* BuildInScope(const nlohmann::json& d, Transform* parent, Scope& scope, const std::string& parentPath);
    // Resolves the scope's links (call once its every object is built).
    static void RunDeferred(Scope& s);
    // Removes every object this builder made (a build that failed part way).
    void DestroyCreated();

  private:
    class DepthGuard {
      public:
        explicit DepthGuard(int& d) : d_(d) { ++d_; }
        ~DepthGuard() { --d_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

      private:
        int& d_;
    };

    LinkContext Context(Scope& scope, const std::string& path);
    void ApplyObjectFields(GameObject* go, const nlohmann::json& d, LinkContext& ctx);
    void ReadFields(Component* c, const ComponentType& type, const nlohmann::json& cj, LinkContext& ctx, bool skipMeta);
    void AddComponent(GameObject* go, const nlohmann::json& cj, Scope& scope, LinkContext& ctx);
    void ApplyOverrides(GameObject* go, const nlohmann::json& set, Scope& scope, LinkContext& ctx);
    static void SetTypeName(Component* c, const ComponentType* t);

    Engine& engine_;
    int scene_;
    std::vector<SceneLoader::TemplateUse>& chain_;
    size_t chainBase_;
    int depth_ = 0;
    std::vector<GameObject*> created_;  // every object made, for clean-up after an error
};

}  // namespace eng
