/*
 * Builds game objects from JSON scene and template files. RequestLoad and RequestLoadAsync only
 * queue; Tick prepares background loads step by step and ProcessPending activates at most one
 * scene per call. Activate clears the old scene, lets a Builder create the objects, runs the
 * deferred links and finally activates the roots. Templates take the same path through Build, with
 * instantiating_ holding the chain of templates in use to bound nesting and catch self-inclusion.
 * Parsed scenes and templates are kept in memory, and a failed build destroys what it created
 * before the exception travels on.
 */
#include "platform/engine/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/content_json.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"

namespace eng {

using nlohmann::json;

// ---- content building ---------------------------------------------------------------------

namespace {

// One link scope: a scene file or one template copy. Paths in fields resolve inside it.
struct Scope {
    std::string file;
    // In a scene, the objects without a parent; in a template copy, the copy's top object, even
    // when it hangs on a parent outside.
    std::vector<GameObject*> roots;
    // Includes the top object of each nested template but not the template's own objects below it,
    // which have their own scope.
    std::vector<GameObject*> all;
    // Run once the scope is fully built, so a field may name an object described later.
    std::vector<std::function<void()>> deferred;
    bool isTemplate = false;

    // Tries in turn: in a template, "." or a path below its top object; then a path that starts
    // with a root's name; last, a bare name that occurs once in the scope. With two objects named
    // Door below the roots, "Door" gives null while "Hall/Door" finds the one under the root Hall.
    GameObject* Resolve(const std::string& path) const {
        if (path.empty()) return nullptr;
        if (isTemplate && !roots.empty()) {
            if (path == ".") return roots[0];
            if (Transform* t = roots[0]->transform()->Find(path)) return t->gameObject();
        }
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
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

// A long object path shortened for messages: its first and last two parts.
std::string ShortPath(const std::string& path) {
    if (path.size() <= 120) return path;
    // A long "A/B/C/D/E" becomes "A/.../D/E"; a path of three parts or fewer stays whole, since
    // nothing would be left out.
    const size_t first = path.find('/');
    size_t last = path.rfind('/');
    if (last != std::string::npos && last > 0) last = path.rfind('/', last - 1);
    if (first == std::string::npos || last == std::string::npos || last <= first) return path;
    return path.substr(0, first) + "/..." + path.substr(last);
}

// Pushes a template use for the lifetime of a scope, so that an error unwinding through
// the build leaves the chain as it was.
class ChainEntry {
  public:
    ChainEntry(std::vector<SceneLoader::TemplateUse>& chain, const TemplateData* d, bool included) : chain_(chain) {
        chain_.push_back({d, included});
    }
    // Removes the last entry, so entries must end in the reverse order of their creation.
    ~ChainEntry() { chain_.pop_back(); }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;

  private:
    std::vector<SceneLoader::TemplateUse>& chain_;
};

// Refuses a use of `t` that would nest templates too deep or that would include a template
// in itself: `chain` from `base` on is the build under way (its copied template, if any,
// then the templates included into it).
void CheckTemplateUse(const std::vector<SceneLoader::TemplateUse>& chain, size_t base, const TemplateData& t) {
    // Tested before the push, so the chain never holds more than kMaxTemplateDepth entries.
    if (chain.size() >= static_cast<size_t>(SceneLoader::kMaxTemplateDepth)) {
        const TemplateData& outer = *chain.front().data;
        throw ContentError("CONTENT: " + t.file + ": template '" + t.name + "' nested more than " +
                           std::to_string(SceneLoader::kMaxTemplateDepth) + " templates deep (the outermost is '" +
                           outer.name + "')");
    }
    for (size_t k = base; k < chain.size(); ++k) {
        // Comparing addresses works because LoadTemplate hands out one TemplateData per name. With
        // A and B in the chain, using A again reports that 'A' includes itself through 'B' -> 'A'.
        if (chain[k].data != &t) continue;
        std::string m = "CONTENT: " + t.file + ": template '" + t.name + "' includes itself";
        if (k + 1 < chain.size()) {
            m += " through ";
            for (size_t i = k + 1; i < chain.size(); ++i) m += "'" + chain[i].data->name + "' -> ";
            m += "'" + t.name + "'";
        }
        throw ContentError(m);
    }
}

class Builder {
  public:
    // chainBase is the first chain entry that belongs to this build; earlier entries count towards
    // the depth only.
    Builder(Engine& e, int sceneIndex, std::vector<SceneLoader::TemplateUse>& chain, size_t chainBase)
        : engine_(e), scene_(sceneIndex), chain_(chain), chainBase_(chainBase) {}

    // Creates the object, or the template's copy, then applies the description's own fields,
    // components, overrides and children in that order. The result is not activated here: callers
    // do that for the whole tree after the deferred links have run.
    GameObject* BuildInScope(const json& d, Transform* parent, Scope& scope, const std::string& parentPath) {
        LinkContext ctx = Context(scope, parentPath);
        if (!d.is_object()) ctx.Fail("an object description ({...})");
        std::string name;
        if (auto it = d.find("name"); it != d.end()) {
            ctx.field = "name";
            if (!it->is_string()) ctx.Fail("a text");
            name = it->get<std::string>();
            ctx.field.clear();
        }
        // A template's contents start again from an empty parent path, so messages name them
        // relative to the template.
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        ctx.object = path.empty() ? "(unnamed)" : path;
        // Each level costs stack here and in the activation and destruction walks.
        DepthGuard depth(depth_);
        // A template use takes two levels, its own and that of the template's root: used directly
        // in a scene, depth_ is 1 and then 2.
        if (depth_ > SceneLoader::kMaxObjectDepth)
            throw ContentError("CONTENT: " + scope.file + ", object '" + ShortPath(ctx.object) +
                               "': objects nested more than " + std::to_string(SceneLoader::kMaxObjectDepth) + " deep");

        GameObject* go = nullptr;
        if (d.contains("template")) {
            ctx.field = "template";
            if (!d["template"].is_string()) ctx.Fail("a template name");
            Template t;
            FieldCodec<Template>::Read(t, ViewOf(d["template"]), ctx);
            CheckTemplateUse(chain_, chainBase_, *t.data());
            // Ends with this block, so the children given beside "template" may use the same
            // template without counting as its inclusion.
            ChainEntry use(chain_, t.data(), true);
            Scope inner;
            inner.file = t.data()->file;
            inner.isTemplate = true;
            go = BuildInScope(t.data()->root, parent, inner, "");
            // inner dies with this block and its links resolve through it, so they run now. The
            // rename follows, so paths that start with the template's own root name still resolve.
            RunDeferred(inner);
            if (!name.empty()) go->SetName(name);
        } else {
            if (name.empty()) {
                ctx.field = "name";
                ctx.Fail("a non-empty name");
            }
            go = engine_.world().CreateObject(name, scene_, true);
            created_.push_back(go);
            if (parent) engine_.world().Reparent(go->transform(), parent);
        }
        // The second test catches a template's top object that has a parent; it is the first to
        // arrive, since children are built further down.
        if (!parent || (scope.isTemplate && scope.roots.empty())) scope.roots.push_back(go);
        scope.all.push_back(go);
        // Comes after the template was built, so these values replace the template's, and a key
        // left out keeps them.
        ApplyObjectFields(go, d, ctx);

        if (d.contains("components")) {
            ctx.field = "components";
            if (!d["components"].is_array()) ctx.Fail("a list of components");
            for (const json& cj : d["components"]) AddComponent(go, cj, scope, ctx);
        }
        // Runs after the components, so it reaches both the template's and those just added.
        if (d.contains("set")) ApplyOverrides(go, d["set"], scope, ctx);
        if (d.contains("children")) {
            ctx.field = "children";
            if (!d["children"].is_array()) ctx.Fail("a list of objects");
            for (const json& c : d["children"]) BuildInScope(c, go->transform(), scope, ctx.object);
        }
        return go;
    }

    static void RunDeferred(Scope& s) {
        // A deferred call must not add to this same list: growth would invalidate the loop's
        // iterators.
        for (auto& f : s.deferred) f();
        s.deferred.clear();
    }

    // Removes every object this builder made (a build that failed part way).
    void DestroyCreated() {
        World& w = engine_.world();
        for (GameObject* go : created_) w.Destroy(go);
        w.ProcessDestroys();
        created_.clear();
    }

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

    LinkContext Context(Scope& scope, const std::string& path) {
        LinkContext ctx;
        ctx.file = scope.file;
        ctx.object = path;
        ctx.deferred = &scope.deferred;
        // The context borrows the scope by pointer, so neither resolve nor deferred may be used
        // after the scope is gone.
        Scope* sp = &scope;
        ctx.resolve = [sp](const std::string& p) { return sp->Resolve(p); };
        return ctx;
    }

    void ApplyObjectFields(GameObject* go, const json& d, LinkContext& ctx) {
        // name, template, components, children and set are handled by BuildInScope; they stand
        // here so that the check for unknown keys lets them through.
        static const char* known[] = {"name",     "template", "active",     "tag",      "layer", "position",
                                      "rotation", "scale",    "components", "children", "set"};
        for (auto it = d.begin(); it != d.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) {
                ctx.field = it.key();
                ctx.Fail(
                    "one of the object keys (name, template, active, tag, layer, position, rotation, "
                    "scale, components, children, set)");
            }
        }
        if (d.contains("active")) {
            ctx.field = "active";
            bool a = true;
            FieldCodec<bool>::Read(a, ViewOf(d["active"]), ctx);
            go->SetActive(a);
        }
        if (d.contains("tag")) {
            ctx.field = "tag";
            std::string t;
            FieldCodec<std::string>::Read(t, ViewOf(d["tag"]), ctx);
            go->SetTag(t);
        }
        if (d.contains("layer")) {
            ctx.field = "layer";
            int l = 0;
            FieldCodec<int>::Read(l, ViewOf(d["layer"]), ctx);
            if (l < 0 || l > 31) ctx.Fail("a layer from 0 to 31");
            go->SetLayer(l);
        }
        if (d.contains("position")) {
            ctx.field = "position";
            glm::vec3 p;
            FieldCodec<glm::vec3>::Read(p, ViewOf(d["position"]), ctx);
            go->transform()->SetLocalPosition(p);
        }
        if (d.contains("rotation")) {
            ctx.field = "rotation";
            glm::vec3 r;
            FieldCodec<glm::vec3>::Read(r, ViewOf(d["rotation"]), ctx);
            go->transform()->SetLocalEulerAngles(r);
        }
        if (d.contains("scale")) {
            ctx.field = "scale";
            glm::vec3 s(1.0f);
            // A single number scales evenly: 2 becomes (2, 2, 2).
            if (d["scale"].is_number())
                s = glm::vec3(RequireNumber<float>(d["scale"], ctx));
            else
                FieldCodec<glm::vec3>::Read(s, ViewOf(d["scale"]), ctx);
            go->transform()->SetLocalScale(s);
        }
        ctx.field.clear();
    }

    void ReadFields(Component* c, const ComponentType& type, const json& cj, LinkContext& ctx, bool skipMeta) {
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            // These two were consumed by AddComponent. Under "set" they are not skipped, so there
            // "enabled" passes only if the type has a field of that name.
            if (skipMeta && (it.key() == "type" || it.key() == "enabled")) continue;
            ctx.field.assign(type.name).append(".").append(it.key());  // keeps the buffer field to field
            const FieldInfo* f = type.FindField(it.key());
            if (!f) ctx.Fail("a field of " + type.name + " (it has no field '" + it.key() + "')");
            try {
                f->read(*c, ViewOf(it.value()), ctx);
            } catch (const json::exception& e) {
                // A codec that let the library meet a value of another kind.
                ctx.Fail(std::string("a value of the field's kind (") + e.what() + ")");
            }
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
        std::unique_ptr<Component> c = type->create();
        Component* raw = c.get();
        SetTypeName(raw, type);
        if (cj.contains("enabled")) {
            ctx.field = tname + ".enabled";
            bool en = true;
            FieldCodec<bool>::Read(en, ViewOf(cj["enabled"]), ctx);
            raw->SetEnabled(en);  // the component is not attached yet: only the flag changes
        }
        // Fields are filled before Attach, so the object receives a component that already has its
        // content values.
        ReadFields(raw, *type, cj, ctx, true);
        go->Attach(std::move(c), true);
    }

    void ApplyOverrides(GameObject* go, const json& set, Scope& /*scope*/, LinkContext& ctx) {
        ctx.field = "set";
        if (!set.is_object()) ctx.Fail("an object of {\"ComponentType\": {fields}}");
        for (auto it = set.begin(); it != set.end(); ++it) {
            Component* target = nullptr;
            // No early exit: with several components of the type, the last one in the list is
            // changed.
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
    std::vector<SceneLoader::TemplateUse>& chain_;
    size_t chainBase_;
    int depth_ = 0;
    std::vector<GameObject*> created_;  // every object made, for clean-up after an error
};

}  // namespace

// ---- SceneLoader ----------------------------------------------------------------------------

struct AsyncOperation::Load {
    // The raw file between the read and the parse step; empty for a scene taken from memory.
    std::string text;
    std::shared_ptr<const json> doc;  // the parsed file, once read
};

AsyncOperation::AsyncOperation() : load_(std::make_unique<Load>()) {}
// Defined here because destroying load_ needs the complete Load type.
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
    for (const json& s : doc["scenes"]) {
        if (!s.is_string()) throw ContentError("CONTENT: " + path + ", field 'scenes': expected file names");
        // The position in the list is the build index. The file itself is not opened until the
        // scene is loaded, so a missing one shows up then.
        scenePaths_.push_back((std::filesystem::path(contentDir_) / "scenes" / s.get<std::string>()).string());
    }
}

// Range check for the build index, shared by the load calls: with three scenes listed, 0 to 2 pass
// and 3 throws.
const std::string& SceneLoader::ScenePath(int i) const {
    if (i < 0 || i >= sceneCount())
        throw ContentError("CONTENT: " + BuildListPath() + ": no scene with build index " + std::to_string(i) +
                           " (it lists " + std::to_string(sceneCount()) + ")");
    return scenePaths_[static_cast<size_t>(i)];
}

json SceneLoader::ReadJsonFile(const std::string& path) const { return ReadContentJsonFile(path); }

// Reports a short list by log, quit request and false instead of an exception, so the caller must
// stop on false itself. Extra scenes are accepted.
bool SceneLoader::RequireBuildScenes(int count, const std::string& purpose) {
    const int listed = sceneCount();
    if (listed >= count) return true;
    engine_.log().Write(LogLevel::Error, "CONTENT: " + BuildListPath() + ": lists " + std::to_string(listed) +
                                             (listed == 1 ? " scene" : " scenes") + ", the game needs " +
                                             std::to_string(count) + " (" + purpose + ")");
    engine_.RequestQuit(2);
    return false;
}

void SceneLoader::RequestLoad(int i) {
    ScenePath(i);  // a wrong index is a programming error: report it where it was made
    // A second request before ProcessPending replaces the first.
    pendingSync_ = i;
}

std::shared_ptr<AsyncOperation> SceneLoader::RequestLoadAsync(int i) {
    ScenePath(i);
    auto op = std::make_shared<AsyncOperation>();
    op->index_ = i;
    // The queue shares ownership, so the load goes on even if the caller drops the result.
    async_.push_back(op);
    return op;
}

// Builds within the call, and errors reach the caller; queued loads have them logged by
// ProcessPending instead.
void SceneLoader::LoadNow(int i) { ActivateDocument(i, nullptr); }

void SceneLoader::ActivateDocument(int i, std::shared_ptr<const json> doc) {
    const std::string& path = ScenePath(i);
    if (!doc) {
        if (auto it = scenes_.find(i); it != scenes_.end()) doc = it->second;
    }
    if (!doc) doc = std::make_shared<const json>(ReadJsonFile(path));
    Activate(i, *doc, path);
    // Not reached when the build threw, so a first load that failed reads the file again next
    // time.
    scenes_[i] = std::move(doc);  // kept once it has built a scene
}

// Each call moves a load one stage on: progress is 0.3, 0.6 and 0.9 after calls one to three,
// leaving it at stage 3 for ProcessPending.
void SceneLoader::Tick() {
    // A background load reads, parses and checks its file over three frames; a scene read
    // before is taken from memory and only waits out the frames.
    for (auto& op : async_) {
        if (op->stage_ >= 3) continue;
        const std::string& path = ScenePath(op->index_);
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
                    // Swapping with a temporary gives the text's memory back, which clear() need
                    // not do.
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
            // Stage 3 without a document marks a failed load, which ProcessPending drops.
            op->stage_ = 3;
            op->load_->doc.reset();
        }
    }
}

void SceneLoader::ProcessPending() {
    if (pendingSync_) {
        const int i = *pendingSync_;
        // Cleared before the load, so a request made while the scene is being built or activated
        // survives for the next call.
        pendingSync_.reset();
        try {
            ActivateDocument(i, nullptr);
        } catch (const ContentError& e) {
            engine_.log().Write(LogLevel::Error, e.what());
            engine_.RequestQuit(2);
        }
        // A direct load uses up this call; ready background loads wait.
        return;
    }
    for (size_t k = 0; k < async_.size(); ++k) {
        auto op = async_[k];
        // A load held back by allowSceneActivation stays queued and does not block those behind
        // it.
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

void SceneLoader::Activate(int index, const json& doc, const std::string& file) {
    World& w = engine_.world();
    const int old = w.activeScene();
    // Systems hear of the unload before the old scene's objects are destroyed.
    for (auto& s : engine_.systems()) s->OnSceneUnloaded(old);
    w.DestroyScene(old);
    // Objects may already have been made under the new index, for example by InstantiateTemplate;
    // the scene starts without them.
    if (old != index) w.DestroyScene(index);
    w.SetActiveScene(index);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw ContentError("CONTENT: " + file + ": expected {\"objects\": [...]}");
    Scope scope;
    scope.file = file;
    Builder b(engine_, index, instantiating_, instantiating_.size());
    try {
        for (const json& o : doc["objects"]) b.BuildInScope(o, nullptr, scope, "");
        Builder::RunDeferred(scope);
    } catch (...) {
        b.DestroyCreated();
        throw;
    }
    // Activation waits until all roots are built and linked, so no component starts against a
    // half-built scene.
    for (GameObject* r : scope.roots) w.ActivateTree(r);
    engine_.tracer().Emit("scene", {{"index", index}});
    engine_.log().Write(LogLevel::Log, "SCENE: " + std::to_string(index) + " active");
    for (auto& fn : loaded_) fn(index);
}

GameObject* SceneLoader::BuildTree(const json& desc, const std::string& file, Transform* parent, int sceneIndex) {
    // The description is not itself a template, so no existing entry belongs to this build.
    return Build(desc, file, parent, sceneIndex, instantiating_.size());
}

void SceneLoader::NameSprite(const std::string& sprite) {
    if (sprite.empty() || std::find(namedSprites_.begin(), namedSprites_.end(), sprite) != namedSprites_.end()) return;
    namedSprites_.push_back(sprite);
}

GameObject* SceneLoader::InstantiateTemplate(const Template& t, Transform* parent, int sceneIndex) {
    const TemplateData& d = *t.data();
    // Only the depth counts across Instantiate calls: a component may copy its own template
    // on purpose, a bounded number of times.
    CheckTemplateUse(instantiating_, instantiating_.size(), d);
    ChainEntry use(instantiating_, &d, false);
    // use is now the last entry, so size() - 1 makes this template the start of the inclusion
    // check. It stays until Build has activated the copy, so copies made during activation count
    // as nested deeper.
    return Build(d.root, d.file, parent, sceneIndex, instantiating_.size() - 1);
}

GameObject* SceneLoader::Build(const json& desc, const std::string& file, Transform* parent, int sceneIndex,
                               size_t chainBase) {
    Scope scope;
    scope.file = file;
    // Lets "." and relative paths in the description start at its top object.
    scope.isTemplate = true;
    Builder b(engine_, sceneIndex, instantiating_, chainBase);
    GameObject* root = nullptr;
    try {
        root = b.BuildInScope(desc, parent, scope, "");
        Builder::RunDeferred(scope);
    } catch (...) {
        b.DestroyCreated();
        throw;
    }
    engine_.world().ActivateTree(root);
    return root;
}

Template SceneLoader::LoadTemplate(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return Template(it->second);
    // Names are bare: "Door" reads templates/Door.json, while "doors/Door" is refused.
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        throw ContentError("CONTENT: '" + name + "' is not a template name");
    const std::string path = (std::filesystem::path(contentDir_) / "templates" / (name + ".json")).string();
    auto d = std::make_shared<TemplateData>();
    d->name = name;
    d->file = path;
    d->root = ReadJsonFile(path);
    // Stored only after the file has parsed, so a failed read is tried again on the next call.
    templates_[name] = d;
    return Template(d);
}

}  // namespace eng
