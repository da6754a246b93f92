/*
 * Turns scene and template JSON into game objects and decides when one scene replaces another.
 * Requests made through SceneManager are stored first. Tick moves background loads through their
 * stages and ProcessPending activates a waiting scene, while LoadNow activates at once. Activate
 * and BuildTree both use Builder, which creates the objects, fills their fields and runs deferred
 * work such as links once the whole tree exists, and the finished tree is activated last. Each
 * scene file or template copy has its own Scope, so paths in its fields are looked up among its
 * own objects first built there.
 */
#include "platform/engine/scene_manager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"

namespace eng {

using nlohmann::json;

// ---- content building ---------------------------------------------------------------------

namespace {

// One link scope: a scene file or one template copy. Paths in fields resolve inside it.
struct Scope {
    std::string file;
    // In a scene these are the objects without a parent. In a template scope it is just the first
    // object built, even when that object hangs under a parent outside the scope.
    std::vector<GameObject*> roots;
    // Holds each object described in this scope. Of a nested template copy it holds only the root,
    // because the objects below belong to the copy's own scope.
    std::vector<GameObject*> all;
    // Work put off until the scope's tree is complete, so that a field can refer to an object
    // described later in the file.
    std::vector<std::function<void()>> deferred;
    bool isTemplate = false;

    // Looks a path up in steps: in a template relative to its root, then as a path starting with a
    // root's name, then as a bare name that is unique in the scope. Returns null for an empty path
    // or when nothing matches.
    GameObject* Resolve(const std::string& path) const {
        if (path.empty()) return nullptr;
        if (isTemplate && !roots.empty()) {
            if (path == ".") return roots[0];
            if (Transform* t = roots[0]->transform()->Find(path)) return t->gameObject();
        }
        // For "Ship/Gun" the slash is at 4, so the root must be named "Ship" and "Gun" is looked
        // up below it. Without a slash, first is the whole path and the root itself is the answer.
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        // A path with a slash ends here, since the search below compares plain object names.
        if (slash != std::string::npos) return nullptr;
        GameObject* found = nullptr;
        for (GameObject* o : all)
            if (o->name() == path) {
                if (found) return nullptr;  // ambiguous: a path is needed
                found = o;
            }
        return found;
    }
};

class Builder {
public:
    Builder(Engine& e, int sceneIndex) : engine_(e), scene_(sceneIndex) {}

    // Builds one object and, by recursion, its children. The order is fixed: create or copy the
    // object, record it in the scope, apply its own keys, add components, apply "set", then build
    // children. Nothing is activated here; Activate and BuildTree do that once the outermost tree
    // is complete.
    GameObject* BuildInScope(const json& d, Transform* parent, Scope& scope, const std::string& parentPath) {
        LinkContext ctx = Context(scope, parentPath);
        // The code after a Fail call relies on it not returning. Until the name is known, the
        // context carries the parent's path, so errors up to that point name the parent.
        if (!d.is_object()) ctx.Fail("an object description ({...})");
        // Checked before d.value below, which would throw a JSON type error for a name that is not
        // text. The load code handles ContentError, not JSON errors.
        if (d.contains("name") && !d["name"].is_string()) {
            ctx.field = "name";
            ctx.Fail("a name (text)");
        }
        const std::string name = d.value("name", std::string());
        // Parent path "Ship" and name "Gun" give "Ship/Gun". A template copy without its own name
        // is reported as "(unnamed)", and its children as "(unnamed)/Child".
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        ctx.object = path.empty() ? "(unnamed)" : path;

        GameObject* go = nullptr;
        if (d.contains("template")) {
            ctx.field = "template";
            if (!d["template"].is_string()) ctx.Fail("a template name");
            Template t;
            FieldCodec<Template>::Read(t, d["template"], ctx);
            // A fresh scope for each copy keeps two copies of one template from linking to each
            // other's objects. Errors inside it name the template's file, with paths starting at
            // the template's root.
            Scope inner;
            inner.file = t.data()->file;
            inner.isTemplate = true;
            go = BuildInScope(t.data()->root, parent, inner, "");
            // The copy's links are resolved before the rename below, so template paths that begin
            // with the root's authored name still match.
            RunDeferred(inner);
            if (!name.empty()) go->SetName(name);
        } else {
            if (name.empty()) {
                ctx.field = "name";
                ctx.Fail("a non-empty name");
            }
            // A plain object has no template to take a name from, which is why an empty name is
            // refused above but allowed for a copy.
            go = engine_.world().CreateObject(name, scene_, true);
            if (parent) engine_.world().Reparent(go->transform(), parent);
        }
        // Recorded before fields and components are read, so that Activate can destroy this root
        // if a later step throws. Children come after their parent, so the first object recorded
        // in a template scope is its root.
        if (!parent || (scope.isTemplate && scope.roots.empty())) scope.roots.push_back(go);
        scope.all.push_back(go);
        ApplyObjectFields(go, d, ctx);

        if (d.contains("components")) {
            ctx.field = "components";
            if (!d["components"].is_array()) ctx.Fail("a list of components");
            for (const json& cj : d["components"]) AddComponent(go, cj, scope, ctx);
        }
        // Runs after "components", so overrides reach both components that came with a template
        // and those this description has just added.
        if (d.contains("set")) ApplyOverrides(go, d["set"], scope, ctx);
        if (d.contains("children")) {
            ctx.field = "children";
            if (!d["children"].is_array()) ctx.Fail("a list of objects");
            for (const json& c : d["children"]) BuildInScope(c, go->transform(), scope, ctx.object);
        }
        return go;
    }

    // Must run while the scope is alive and after its whole tree is built, because the deferred
    // work looks objects up in it.
    static void RunDeferred(Scope& s) {
        for (auto& f : s.deferred) f();
        s.deferred.clear();
    }

private:
    LinkContext Context(Scope& scope, const std::string& path) {
        LinkContext ctx;
        ctx.file = scope.file;
        ctx.object = path;
        ctx.deferred = &scope.deferred;
        // The resolver keeps a pointer to the scope, not a copy, so it sees objects added later.
        // The scope must therefore stay in place until its deferred work has run.
        Scope* sp = &scope;
        ctx.resolve = [sp](const std::string& p) { return sp->Resolve(p); };
        return ctx;
    }

    // Applies only the keys that are present, so a template copy keeps the template's values for
    // the rest.
    void ApplyObjectFields(GameObject* go, const json& d, LinkContext& ctx) {
        static const char* known[] = {"name", "template", "active", "tag", "layer", "position", "rotation",
                                      "scale", "components", "children", "set"};
        // All keys are checked before any is applied, so a misspelt key is an error instead of
        // being silently ignored.
        for (auto it = d.begin(); it != d.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) {
                ctx.field = it.key();
                ctx.Fail("one of the object keys (name, template, active, tag, layer, position, rotation, "
                         "scale, components, children, set)");
            }
        }
        if (d.contains("active")) {
            ctx.field = "active";
            bool a = true;
            FieldCodec<bool>::Read(a, d["active"], ctx);
            go->SetActive(a);
        }
        if (d.contains("tag")) {
            ctx.field = "tag";
            std::string t;
            FieldCodec<std::string>::Read(t, d["tag"], ctx);
            go->SetTag(t);
        }
        if (d.contains("layer")) {
            ctx.field = "layer";
            int l = 0;
            FieldCodec<int>::Read(l, d["layer"], ctx);
            if (l < 0 || l > 31) ctx.Fail("a layer from 0 to 31");
            go->SetLayer(l);
        }
        if (d.contains("position")) {
            ctx.field = "position";
            glm::vec3 p;
            FieldCodec<glm::vec3>::Read(p, d["position"], ctx);
            go->transform()->SetLocalPosition(p);
        }
        if (d.contains("rotation")) {
            ctx.field = "rotation";
            glm::vec3 r;
            FieldCodec<glm::vec3>::Read(r, d["rotation"], ctx);
            go->transform()->SetLocalEulerAngles(r);
        }
        if (d.contains("scale")) {
            ctx.field = "scale";
            glm::vec3 s(1.0f);
            // A single number scales all axes alike: 2 becomes (2, 2, 2).
            if (d["scale"].is_number())
                s = glm::vec3(d["scale"].get<float>());
            else
                FieldCodec<glm::vec3>::Read(s, d["scale"], ctx);
            go->transform()->SetLocalScale(s);
        }
        ctx.field.clear();
    }

    // Sets each named field through the reader registered for the component type; an unknown key
    // is an error. With skipMeta, "type" and "enabled" are passed over because AddComponent
    // handles them. Overrides pass false, so there both keys count as ordinary fields and fail
    // unless the type declares them.
    void ReadFields(Component* c, const ComponentType& type, const json& cj, LinkContext& ctx, bool skipMeta) {
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (skipMeta && (it.key() == "type" || it.key() == "enabled")) continue;
            ctx.field = type.name + "." + it.key();
            const FieldInfo* f = type.FindField(it.key());
            if (!f) ctx.Fail("a field of " + type.name + " (it has no field '" + it.key() + "')");
            f->read(*c, it.value(), ctx);
        }
        ctx.field.clear();
    }

    void AddComponent(GameObject* go, const json& cj, Scope& /*scope*/, LinkContext& ctx) {
        ctx.field = "components";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            ctx.Fail("a component description with a \"type\"");
        const std::string tname = cj["type"].get<std::string>();
        const ComponentType* type = engine_.registry().Find(tname);
        if (!type) ctx.Fail("a registered component type (unknown type '" + tname + "')");
        // The unique_ptr owns the component until Attach, so it is freed if reading a field
        // throws.
        std::unique_ptr<Component> c = type->create();
        Component* raw = c.get();
        SetTypeName(raw, type);
        if (cj.contains("enabled")) {
            ctx.field = tname + ".enabled";
            bool en = true;
            FieldCodec<bool>::Read(en, cj["enabled"], ctx);
            raw->SetEnabled(en);  // the component is not attached yet: only the flag changes
        }
        ReadFields(raw, *type, cj, ctx, true);
        // Attached last, so the object receives a component whose fields have been read, apart
        // from deferred links.
        go->Attach(std::move(c), true);
    }

    void ApplyOverrides(GameObject* go, const json& set, Scope& /*scope*/, LinkContext& ctx) {
        ctx.field = "set";
        if (!set.is_object()) ctx.Fail("an object of {\"ComponentType\": {fields}}");
        for (auto it = set.begin(); it != set.end(); ++it) {
            Component* target = nullptr;
            // There is no break, so if the object has several components of this type, the last
            // one gets the override.
            for (auto& c : go->components())
                if (c->TypeName() == it.key()) target = c.get();
            ctx.field = "set." + it.key();
            if (!target) ctx.Fail("a component of type '" + it.key() + "' on this object");
            const ComponentType* type = engine_.registry().Find(it.key());
            if (!it.value().is_object()) ctx.Fail("an object of fields");
            ReadFields(target, *type, it.value(), ctx, false);
        }
    }

    static void SetTypeName(Component* c, const ComponentType* t) { c->SetTypeName(t->name.c_str()); }

    Engine& engine_;
    int scene_;
};

}  // namespace


// ---- SceneManager ---------------------------------------------------------------------------

SceneManager::SceneManager(Engine& engine, std::string contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)) {
    ReadBuildList();
}

// Fills sceneFiles_ in list order, and the position is the build index: ["a.json", "b.json"] makes
// a.json 0 and b.json 1. Without a list it stays empty, and ScenePath then throws for every index.
void SceneManager::ReadBuildList() {
    const std::string path = (std::filesystem::path(contentDir_) / "scenes" / "build.json").string();
    if (!std::filesystem::exists(path)) return;  // content-free engines (unit tests)
    const json doc = ReadJsonFile(path);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError("CONTENT: " + path + ": expected {\"scenes\": [\"file.json\", ...]}");
    for (const json& s : doc["scenes"]) {
        if (!s.is_string()) throw ContentError("CONTENT: " + path + ", field 'scenes': expected file names");
        sceneFiles_.push_back(s.get<std::string>());
    }
}

std::string SceneManager::ScenePath(int i) const {
    if (i < 0 || i >= sceneCount())
        throw ContentError("CONTENT: no scene with build index " + std::to_string(i) + " in scenes/build.json");
    return (std::filesystem::path(contentDir_) / "scenes" / sceneFiles_[static_cast<size_t>(i)]).string();
}

// Turns read and parse failures into ContentError, the one type that Tick and ProcessPending
// catch.
json SceneManager::ReadJsonFile(const std::string& path) const {
    std::ifstream in(path);
    if (!in) throw ContentError("CONTENT: cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return json::parse(ss.str());
    } catch (const json::exception& e) {
        throw ContentError("CONTENT: " + path + ": malformed JSON (" + e.what() + ")");
    }
}

// Only records the request; the running scene stays until ProcessPending acts on it.
void SceneManager::LoadScene(int i) { Engine::Get().scenes().RequestLoad(i); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int i) {
    return Engine::Get().scenes().RequestLoadAsync(i);
}
int SceneManager::GetActiveSceneIndex() { return Engine::Get().world().activeScene(); }

void SceneManager::RequestLoad(int i) {
    ScenePath(i);  // a wrong index is a programming error: report it where it was made
    // There is one slot, so a second request before ProcessPending replaces the first: asking for
    // 1 and then 2 loads 2.
    pendingSync_ = i;
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoadAsync(int i) {
    ScenePath(i);
    auto op = std::make_shared<AsyncOperation>();
    op->index_ = i;
    async_.push_back(op);
    return op;
}

// Unlike ProcessPending, this lets a ContentError reach the caller.
void SceneManager::LoadNow(int i) {
    const std::string path = ScenePath(i);
    Activate(i, ReadJsonFile(path), path);
}

void SceneManager::Tick() {
    // A background load reads, parses and checks its file over three frames.
    for (auto& op : async_) {
        // Stage 3 means finished or failed; either way the operation waits for ProcessPending.
        if (op->stage_ >= 3) continue;
        const std::string path = ScenePath(op->index_);
        try {
            if (op->stage_ == 0) {
                std::ifstream in(path);
                if (!in) throw ContentError("CONTENT: cannot read " + path);
                std::stringstream ss;
                ss << in.rdbuf();
                op->text_ = ss.str();
                op->progress_ = 0.3f;
            } else if (op->stage_ == 1) {
                try {
                    op->doc_ = json::parse(op->text_);
                } catch (const json::exception& e) {
                    throw ContentError("CONTENT: " + path + ": malformed JSON (" + e.what() + ")");
                }
                op->text_.clear();
                op->progress_ = 0.6f;
            } else {
                // This step only moves the progress on. The shape of the document is checked
                // later, in Activate.
                op->progress_ = 0.9f;
            }
            ++op->stage_;
        } catch (const ContentError& e) {
            engine_.log().Write(LogLevel::Error, e.what());
            engine_.RequestQuit(2);
            // Stage 3 with a null document marks a failed load, which ProcessPending drops without
            // activating anything.
            op->stage_ = 3;
            op->doc_ = json();
        }
    }
}

// Activates at most one scene per call. A direct request goes first, and finished background loads
// then wait for a later call.
void SceneManager::ProcessPending() {
    if (pendingSync_) {
        const int i = *pendingSync_;
        // Cleared before activation, so a request made while the new scene activates is kept for
        // the next call.
        pendingSync_.reset();
        const std::string path = ScenePath(i);
        try {
            Activate(i, ReadJsonFile(path), path);
        } catch (const ContentError& e) {
            engine_.log().Write(LogLevel::Error, e.what());
            engine_.RequestQuit(2);
        }
        return;
    }
    for (size_t k = 0; k < async_.size(); ++k) {
        // Copying the shared pointer keeps the operation alive after it is erased from the list.
        // Erasing before activation lets code run by the activation request another background
        // load without upsetting this loop.
        auto op = async_[k];
        if (op->stage_ < 3 || !op->allowSceneActivation) continue;
        async_.erase(async_.begin() + static_cast<long>(k));
        if (op->doc_.is_null()) return;
        const std::string path = ScenePath(op->index_);
        try {
            Activate(op->index_, op->doc_, path);
        } catch (const ContentError& e) {
            engine_.log().Write(LogLevel::Error, e.what());
            engine_.RequestQuit(2);
        }
        op->doc_ = json();
        op->progress_ = 1.0f;
        op->isDone_ = true;
        return;  // one activation per frame
    }
}

// Replaces the active scene in a fixed order: tell the systems, destroy the old objects, set the
// new index, build and link everything, activate, then call the listeners.
void SceneManager::Activate(int index, const json& doc, const std::string& file) {
    World& w = engine_.world();
    const int old = w.activeScene();
    // Systems are told before the objects are destroyed, so they can still reach them while
    // letting go.
    for (auto& s : engine_.systems()) s->OnSceneUnloaded(old);
    w.DestroyScene(old);
    // Also empties the target index, so building starts without leftovers. On a reload both
    // indices are equal and the line above has already done it.
    if (old != index) w.DestroyScene(index);
    w.SetActiveScene(index);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw ContentError("CONTENT: " + file + ": expected {\"objects\": [...]}");
    Scope scope;
    scope.file = file;
    Builder b(engine_, index);
    try {
        for (const json& o : doc["objects"]) b.BuildInScope(o, nullptr, scope, "");
        Builder::RunDeferred(scope);
    } catch (...) {
        for (GameObject* r : scope.roots) w.Destroy(r);
        w.ProcessDestroys();
        throw;
    }
    // Waits until every object is built and linked, so activation code in one root can use objects
    // in another.
    for (GameObject* r : scope.roots) w.ActivateTree(r);
    engine_.tracer().Emit("scene", {{"index", index}});
    engine_.log().Write(LogLevel::Log, "SCENE: " + std::to_string(index) + " active");
    for (auto& fn : loaded_) fn(index);
}

// Builds, links and activates one tree, so the caller gets a root that is already active.
GameObject* SceneManager::BuildTree(const json& desc, const std::string& file, Transform* parent, int sceneIndex) {
    Scope scope;
    scope.file = file;
    // Treats the description as a template, so "." and relative paths start at its root even when
    // it is built under a parent.
    scope.isTemplate = true;
    Builder b(engine_, sceneIndex);
    GameObject* root = nullptr;
    try {
        root = b.BuildInScope(desc, parent, scope, "");
        Builder::RunDeferred(scope);
    } catch (...) {
        if (root) {
            engine_.world().Destroy(root);
            engine_.world().ProcessDestroys();
        }
        throw;
    }
    engine_.world().ActivateTree(root);
    return root;
}

// Returns a handle to shared, parsed template data; each name is read from disk once. "Ship"
// becomes templates/Ship.json under the content directory, and a name that is empty or contains
// "/" or ".." is refused.
Template SceneManager::LoadTemplate(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return Template(it->second);
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        throw ContentError("CONTENT: '" + name + "' is not a template name");
    const std::string path = (std::filesystem::path(contentDir_) / "templates" / (name + ".json")).string();
    auto d = std::make_shared<TemplateData>();
    d->name = name;
    d->file = path;
    d->root = ReadJsonFile(path);
    // Stored only after the file was read and parsed, so a failed load leaves no entry and the
    // next call tries again.
    templates_[name] = d;
    return Template(d);
}

}  // namespace eng
