/*
 * Loads scenes and templates from the content folder and switches the world from one scene to the
 * next. Load requests are only noted down: Tick moves background loads forward one stage per call,
 * and ProcessPending later activates at most one scene per call. Both ways end in
 * ActivateDocument, which reuses a parsed document when it has one, and in Activate, which clears
 * the old scene, builds the new one with a SceneBuilder and activates it. Template copies take a
 * similar path through Build. They share one chain of templates under way, which bounds nesting
 * and lets the builder detect a template that includes itself.
 */
#include "platform/engine/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/content_json.h"
#include "platform/engine/content_path.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics_system.h"
#include "platform/engine/scene_builder.h"

namespace eng {

using nlohmann::json;

namespace {

// The scene's layer collision matrix: every pair of layers meets but the pairs listed in
// "ignoreLayerCollisions" ([[a, b], ...], layers 0 to 31).
void ApplyLayerCollisions(PhysicsSystem& physics, const json& doc, const std::string& file) {
    auto it = doc.find("ignoreLayerCollisions");
    // Pairs are gathered first and applied after the loop, so a malformed list throws before the
    // physics settings are touched.
    std::vector<std::pair<int, int>> ignored;
    if (it != doc.end()) {
        const std::string where = "CONTENT: " + file + ", field 'ignoreLayerCollisions': ";
        if (!it->is_array()) throw ContentError(where + "expected [[layer, layer], ...]");
        for (const json& pair : *it) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
                throw ContentError(where + "expected pairs of two layers, got " + pair.dump());
            // The range is tested on the wide type, before the cast to int could change a large
            // number into a valid layer.
            const long long a = pair[0].get<long long>(), b = pair[1].get<long long>();
            if (a < 0 || a >= PhysicsSystem::kLayers || b < 0 || b >= PhysicsSystem::kLayers)
                throw ContentError(where + "layers are 0 to 31, got " + pair.dump());
            ignored.emplace_back(static_cast<int>(a), static_cast<int>(b));
        }
    }
    // Starts again from all layers meeting, or the pairs ignored by the previous scene would carry
    // over. A scene without the key therefore ends with every pair meeting.
    physics.MeetAllLayers();
    for (const auto& [a, b] : ignored) physics.SetLayersMeet(a, b, false);
}

}  // namespace

struct AsyncOperation::Load {
    // Raw file contents, held from the reading stage until the parsing stage has used them.
    std::string text;
    std::shared_ptr<const json> doc;  // the parsed file, once read
};

AsyncOperation::AsyncOperation() : load_(std::make_unique<Load>()) {}
// Defaulted here, where Load is a complete type, because a unique_ptr cannot destroy an incomplete
// one.
AsyncOperation::~AsyncOperation() = default;

SceneLoader::SceneLoader(Engine& engine, std::string contentDir) : engine_(engine), contentDir_(std::move(contentDir)) {
    ReadBuildList();
}

std::string SceneLoader::BuildListPath() const {
    return (std::filesystem::path(contentDir_) / "scenes" / "build.json").string();
}

void SceneLoader::ReadBuildList() {
    const std::string path = BuildListPath();
    if (!std::filesystem::exists(path)) return;  // content-free engines (unit tests)
    const json doc = ReadJsonFile(path);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError("CONTENT: " + path + ": expected {\"scenes\": [\"file.json\", ...]}");
    const std::string folder = (std::filesystem::path(contentDir_) / "scenes").string();
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const json& s = doc["scenes"][i];
        const std::string field = "scenes[" + std::to_string(i) + "]";
        if (!s.is_string()) throw ContentError("CONTENT: " + path + ", field 'scenes': expected file names");
        std::string scene = RequireContentPath(folder, s.get<std::string>(), path, field);
        // One file at two build indices would load the same scene for two purposes.
        if (std::find(scenePaths_.begin(), scenePaths_.end(), scene) != scenePaths_.end())
            throw ContentError("CONTENT: " + path + ": " + field + " '" + s.get<std::string>() +
                               "' is listed twice; each scene has one build index");
        // The two lists grow together: position i in both is build index i. An entry that throws
        // has been added to neither.
        scenePaths_.push_back(std::move(scene));
        sceneNames_.push_back(s.get<std::string>());
    }
}

// Checks that the list begins with the expected scenes in the expected order; further scenes after
// them are accepted. The first mismatch is logged, asks the engine to quit with code 2 and returns
// false, with no exception.
bool SceneLoader::RequireBuildList(const std::vector<BuildScene>& expected) {
    const std::string listed = [&] {
        std::string names;
        for (const std::string& n : sceneNames_) names += (names.empty() ? "\"" : ", \"") + n + "\"";
        return "[" + names + "]";
    }();
    std::string wanted;
    for (const BuildScene& b : expected) wanted += (wanted.empty() ? "\"" : ", \"") + b.file + "\"";
    for (size_t i = 0; i < expected.size(); ++i) {
        const BuildScene& b = expected[i];
        const bool present = i < sceneNames_.size();
        // The listed name is normalised before comparing, so "./menu.json" matches an expected
        // "menu.json". The expected name is compared as given and has to be in normal form
        // already.
        if (present && std::filesystem::path(sceneNames_[i]).lexically_normal() == b.file) continue;
        engine_.log().Write(LogLevel::Error,
                            "CONTENT: " + BuildListPath() + ": build index " + std::to_string(i) + " must be the " +
                                b.purpose + " scene \"" + b.file + "\", " +
                                (present ? "the list has \"" + sceneNames_[i] + "\"" : "the list ends before it") +
                                " (it lists " + listed + "; the game needs [" + wanted + "] first)");
        engine_.RequestQuit(2);
        return false;
    }
    return true;
}

const std::string& SceneLoader::ScenePath(int i) const {
    if (i < 0 || i >= sceneCount())
        throw ContentError("CONTENT: " + BuildListPath() + ": no scene with build index " + std::to_string(i) +
                           " (it lists " + std::to_string(sceneCount()) + ")");
    return scenePaths_[static_cast<size_t>(i)];
}

json SceneLoader::ReadJsonFile(const std::string& path) const { return ReadContentJsonFile(path); }

bool SceneLoader::RequireBuildScenes(int count, const std::string& purpose) {
    const int listed = sceneCount();
    if (listed >= count) return true;
    engine_.log().Write(LogLevel::Error, "CONTENT: " + BuildListPath() + ": lists " + std::to_string(listed) +
                                             (listed == 1 ? " scene" : " scenes") + ", the game needs " +
                                             std::to_string(count) + " (" + purpose + ")");
    engine_.RequestQuit(2);
    return false;
}

// Only the latest request counts: a second call before ProcessPending replaces the first.
void SceneLoader::RequestLoad(int i) {
    ScenePath(i);  // a wrong index is a programming error: report it where it was made
    pendingSync_ = i;
}

// The operation is shared between the queue and the caller, so the load goes on even if the caller
// drops its pointer.
std::shared_ptr<AsyncOperation> SceneLoader::RequestLoadAsync(int i) {
    ScenePath(i);
    auto op = std::make_shared<AsyncOperation>();
    op->index_ = i;
    async_.push_back(op);
    return op;
}

// Switches the scene within this call, without waiting for ProcessPending. A ContentError reaches
// the caller here, whereas ProcessPending catches it and asks the engine to quit.
void SceneLoader::LoadNow(int i) { ActivateDocument(i, nullptr); }

// Takes the document from the first source that has it: the caller, the scenes kept from earlier,
// then the file. The local shared pointer keeps it alive while the scene is being built from it.
void SceneLoader::ActivateDocument(int i, std::shared_ptr<const json> doc) {
    const std::string& path = ScenePath(i);
    if (!doc) {
        if (auto it = scenes_.find(i); it != scenes_.end()) doc = it->second;
    }
    if (!doc) doc = std::make_shared<const json>(ReadJsonFile(path));
    Activate(i, *doc, path);
    // Reached only when Activate did not throw, so a document that failed to build is not kept.
    // Later loads of this index use the kept copy and do not read the file again.
    scenes_[i] = std::move(doc);  // kept once it has built a scene
}

void SceneLoader::Tick() {
    // A background load reads, parses and checks its file over three frames; a scene read
    // before is taken from memory and only waits out the frames.
    for (auto& op : async_) {
        if (op->stage_ >= 3) continue;
        const std::string& path = ScenePath(op->index_);
        // Looked up again at each stage, because another load may have stored the scene since the
        // last one. In that case the parsing stage takes the stored document and leaves the text
        // it read unused.
        const auto cached = scenes_.find(op->index_);
        try {
            if (op->stage_ == 0) {
                if (cached == scenes_.end()) {
                    std::ifstream in(path);
                    if (!in) throw ContentError("CONTENT: cannot read " + path);
                    std::stringstream ss;
                    ss << in.rdbuf();
                    op->load_->text = ss.str();
                }
                op->progress_ = 0.3f;
            } else if (op->stage_ == 1) {
                if (cached == scenes_.end()) {
                    op->load_->doc = std::make_shared<const json>(ParseContentJson(op->load_->text, path));
                    // Swapping with an empty string gives the buffer back at once; clear() would
                    // normally keep its capacity.
                    std::string().swap(op->load_->text);
                } else {
                    op->load_->doc = cached->second;
                }
                op->progress_ = 0.6f;
            } else {
                op->progress_ = 0.9f;
            }
            ++op->stage_;
        } catch (const ContentError& e) {
            engine_.log().Write(LogLevel::Error, e.what());
            engine_.RequestQuit(2);
            // Stage 3 with no document is how a failed load is marked. Later ticks skip it, and
            // ProcessPending recognises it by the empty pointer.
            op->stage_ = 3;
            op->load_->doc.reset();
        }
    }
}

// A plain request goes before the background ones, which then wait for a later call. Among those,
// one that is not ready or not allowed to activate is passed over, so a later one may be activated
// first.
void SceneLoader::ProcessPending() {
    if (pendingSync_) {
        const int i = *pendingSync_;
        // Cleared before activation, so that a RequestLoad made by code running during the
        // activation is kept for the next call.
        pendingSync_.reset();
        try {
            ActivateDocument(i, nullptr);
        } catch (const ContentError& e) {
            engine_.log().Write(LogLevel::Error, e.what());
            engine_.RequestQuit(2);
        }
        return;
    }
    for (size_t k = 0; k < async_.size(); ++k) {
        // A copy of the shared pointer, needed because the erase below may drop the last other
        // reference. The erase comes before activation, which can run code that adds to this list.
        auto op = async_[k];
        if (op->stage_ < 3 || !op->allowSceneActivation) continue;
        async_.erase(async_.begin() + static_cast<long>(k));
        if (!op->load_->doc) return;
        try {
            ActivateDocument(op->index_, op->load_->doc);
        } catch (const ContentError& e) {
            engine_.log().Write(LogLevel::Error, e.what());
            engine_.RequestQuit(2);
        }
        op->load_->doc.reset();
        op->progress_ = 1.0f;
        op->isDone_ = true;
        return;  // one activation per frame
    }
}

// Precondition for callers: the old scene is torn down before the document is checked, so an error
// thrown from here does not bring it back.
void SceneLoader::Activate(int index, const json& doc, const std::string& file) {
    World& w = engine_.world();
    const int old = w.activeScene();
    // Systems hear of the unloading while the old scene's objects still exist.
    for (auto& s : engine_.systems()) s->OnSceneUnloaded(old);
    w.DestroyScene(old);
    // Objects may already have been placed in the target scene's index; they are cleared too, so
    // the build starts from an empty scene. When a scene is reloaded, the call above has done
    // this.
    if (old != index) w.DestroyScene(index);
    w.SetActiveScene(index);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw ContentError("CONTENT: " + file + ": expected {\"objects\": [...]}");
    ApplyLayerCollisions(engine_.physics(), doc, file);
    SceneBuilder::Scope scope;
    scope.file = file;
    // The base is the current end of the chain: templates already under way still count towards
    // the depth limit, but using one of them in this scene is not taken for self-inclusion.
    SceneBuilder b(engine_, index, instantiating_, instantiating_.size());
    try {
        for (const json& o : doc["objects"]) b.BuildInScope(o, nullptr, scope, "");
        // Waits for all root objects, since a link in the first may point to the last. Links
        // inside template copies were resolved as each copy was built.
        SceneBuilder::RunDeferred(scope);
    } catch (...) {
        b.DestroyCreated();
        throw;
    }
    // Activation comes after building and linking, so component code that it starts finds the
    // whole scene in place. The loaded_ callbacks run later still, after the last root.
    for (GameObject* r : scope.roots) w.ActivateTree(r);
    engine_.tracer().Emit("scene", {{"index", index}});
    engine_.log().Write(LogLevel::Log, "SCENE: " + std::to_string(index) + " active");
    for (auto& fn : loaded_) fn(index);
}

// Builds from a description that is not a template, so no entry is pushed and the base is the end
// of the chain.
GameObject* SceneLoader::BuildTree(const json& desc, const std::string& file, Transform* parent, int sceneIndex) {
    return Build(desc, file, parent, sceneIndex, instantiating_.size());
}

void SceneLoader::NameSprite(const std::string& sprite) {
    if (sprite.empty() || std::find(namedSprites_.begin(), namedSprites_.end(), sprite) != namedSprites_.end()) return;
    namedSprites_.push_back(sprite);
}

// The template must hold data. Its chain entry lasts until Build returns, and Build also activates
// the tree, so copies made by components during activation count as nested in this one and come
// under the depth limit.
GameObject* SceneLoader::InstantiateTemplate(const Template& t, Transform* parent, int sceneIndex) {
    const TemplateData& d = *t.data();
    // Only the depth counts across Instantiate calls: a component may copy its own template
    // on purpose, a bounded number of times.
    SceneBuilder::CheckTemplateUse(instantiating_, instantiating_.size(), d);
    SceneBuilder::ChainEntry use(instantiating_, &d, false);
    // The base is the entry just pushed. If A is being copied from within another copy of A, the
    // chain is A, A and the base is 1: the copy is allowed, but a use of A inside this build is
    // refused as including itself.
    return Build(d.root, d.file, parent, sceneIndex, instantiating_.size() - 1);
}

GameObject* SceneLoader::Build(const json& desc, const std::string& file, Transform* parent, int sceneIndex,
                               size_t chainBase) {
    SceneBuilder::Scope scope;
    scope.file = file;
    // Treats the tree as a template scope even for a plain description, so "." and paths from the
    // root resolve, and the root is recorded although it may have a parent.
    scope.isTemplate = true;
    SceneBuilder b(engine_, sceneIndex, instantiating_, chainBase);
    GameObject* root = nullptr;
    try {
        root = b.BuildInScope(desc, parent, scope, "");
        SceneBuilder::RunDeferred(scope);
    } catch (...) {
        b.DestroyCreated();
        throw;
    }
    engine_.world().ActivateTree(root);
    return root;
}

// Each name gets one TemplateData, shared by the Template values returned for it. CheckTemplateUse
// compares addresses and relies on this: a second copy of the same template would not be
// recognised as the same.
Template SceneLoader::LoadTemplate(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return Template(it->second);
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        throw ContentError("CONTENT: '" + name + "' is not a template name");
    const std::string folder = (std::filesystem::path(contentDir_) / "templates").string();
    std::string why;
    const std::string path = ContentPathIn(folder, name + ".json", why);
    if (path.empty()) throw ContentError("CONTENT: template '" + name + "': " + name + ".json " + why);
    auto d = std::make_shared<TemplateData>();
    d->name = name;
    d->file = path;
    d->root = ReadJsonFile(path);
    // Stored only after the file has been read and parsed, so a name that failed is tried afresh
    // on the next call.
    templates_[name] = d;
    return Template(d);
}

}  // namespace eng
