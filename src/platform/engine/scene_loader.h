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

    void RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex);
    // Loads and activates a scene right now (start-up and tests).
    void LoadNow(int buildIndex);

    void Tick();              // advances background loads (start of frame)
    void ProcessPending();    // activates a finished load (end of frame)

    const std::string& contentDir() const { return contentDir_; }
    std::string ScenePath(int buildIndex) const;
    int sceneCount() const { return static_cast<int>(sceneFiles_.size()); }

    Template LoadTemplate(const std::string& name);

    // Builds objects from a description; throws ContentError naming file, object and field.
    GameObject* BuildTree(const nlohmann::json& desc, const std::string& file, Transform* parent,
                          int sceneIndex);

    // Called after a scene became active.
    void AddSceneLoadedListener(std::function<void(int)> fn) { loaded_.push_back(std::move(fn)); }

private:
    void Activate(int index, const nlohmann::json& doc, const std::string& file);
    nlohmann::json ReadJsonFile(const std::string& path) const;
    void ReadBuildList();

    Engine& engine_;
    std::string contentDir_;
    std::vector<std::string> sceneFiles_;
    std::optional<int> pendingSync_;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
    std::map<std::string, std::shared_ptr<const TemplateData>> templates_;
    std::vector<std::function<void(int)>> loaded_;
};

}  // namespace eng
