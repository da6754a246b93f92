// SceneLoader: the engine's scene machinery behind SceneManager. Reads the build list, loads
// scenes now, at the end of the frame or in the background, builds object trees from
// scene and template files (strict: every error names file, object and field) and keeps
// the templates it has read.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/scene_manager.h"
#include "platform/engine/template.h"

namespace eng {

class Engine;
class GameObject;
class Transform;

// An authored object tree, as read from content/templates/NAME.json.
struct TemplateData {
    std::string name;
    std::string file;
    nlohmann::json root;  // the object description
};

class SceneLoader {
  public:
    SceneLoader(Engine& engine, std::string contentDir);

    // True when the build list has at least `count` scenes. Otherwise reports a content error
    // naming the list ("0 start-up, 1 game" says what they are for), asks the application to
    // stop with exit code 2 and returns false.
    bool RequireBuildScenes(int count, const std::string& purpose);

    // What a build index is for: the file the build list must name there.
    struct BuildScene {
        std::string file;     // as build.json names it, e.g. "startup.json"
        std::string purpose;  // in messages, e.g. "start-up"
    };
    // True when the build list starts with `expected`, in that order. Otherwise reports a
    // content error naming the list, the index and what is there, asks the application to
    // stop with exit code 2 and returns false.
    bool RequireBuildList(const std::vector<BuildScene>& expected);

    void RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex);
    // Loads and activates a scene right now (start-up and tests).
    void LoadNow(int buildIndex);

    // True while a scene load is asked for or under way (until it activates).
    bool loading() const { return pendingSync_.has_value() || !async_.empty(); }
    void Tick();            // advances background loads (start of frame)
    void ProcessPending();  // activates a finished load (end of frame)

    const std::string& contentDir() const { return contentDir_; }
    const std::string& ScenePath(int buildIndex) const;
    int sceneCount() const { return static_cast<int>(scenePaths_.size()); }

    // content/scenes/build.json, named in messages about the list of scenes.
    std::string BuildListPath() const;

    Template LoadTemplate(const std::string& name);

    // Builds objects from a description; throws ContentError naming file, object and field.
    GameObject* BuildTree(const nlohmann::json& desc, const std::string& file, Transform* parent, int sceneIndex);
    // Copies a template as BuildTree does (Instantiate). A template that includes itself, or
    // copies nested deeper than kMaxTemplateDepth (counting copies that a component's Awake
    // makes while its own copy is woken), is a ContentError naming the templates.
    GameObject* InstantiateTemplate(const Template& t, Transform* parent, int sceneIndex);

    static constexpr int kMaxTemplateDepth = 64;
    static constexpr int kMaxObjectDepth = 200;  // nested objects in one build, templates included

    // A template copy under way: `included` when another file includes it ("template": ...),
    // false for an Instantiate call.
    struct TemplateUse {
        const TemplateData* data = nullptr;
        bool included = false;
    };

    // Sprites named by content fields (TypeBuilder::SpriteField) in every scene and template
    // built so far, each once, in the order read; the renderer loads the new ones.
    void NameSprite(const std::string& sprite);
    const std::vector<std::string>& namedSprites() const { return namedSprites_; }

    // Called after a scene became active.
    void AddSceneLoadedListener(std::function<void(int)> fn) { loaded_.push_back(std::move(fn)); }

  private:
    void Activate(int index, const nlohmann::json& doc, const std::string& file);
    nlohmann::json ReadJsonFile(const std::string& path) const;
    // Builds and activates a scene from `doc`, or from the parsed file kept from an earlier
    // load, or else from the file. A file that built a scene is kept parsed: content does not
    // change while the game runs, and the game scene is rebuilt after every attempt.
    void ActivateDocument(int buildIndex, std::shared_ptr<const nlohmann::json> doc);
    void ReadBuildList();
    GameObject* Build(const nlohmann::json& desc, const std::string& file, Transform* parent, int sceneIndex,
                      size_t chainBase);

    Engine& engine_;
    std::string contentDir_;
    std::vector<std::string> scenePaths_;  // content/scenes/FILE of each build index
    std::vector<std::string> sceneNames_;  // FILE of each build index, as build.json names it
    std::optional<int> pendingSync_;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
    std::map<std::string, std::shared_ptr<const TemplateData>> templates_;
    std::map<int, std::shared_ptr<const nlohmann::json>> scenes_;  // parsed scene files by build index
    std::vector<std::function<void(int)>> loaded_;
    std::vector<std::string> namedSprites_;
    std::vector<TemplateUse> instantiating_;  // copies under way on this call stack, outermost first
};

}  // namespace eng
