/*
 * Turns a JSON description into a tree of game objects, recursing through children and building
 * template uses in place. An object is made or copied, recorded in its scope, then given its own
 * fields, components, "set" overrides and children, in that order. Links wait: the context handed
 * to the field codecs carries the scope's deferred list, and RunDeferred works through that list
 * once the scope's objects exist. A template use has a scope of its own, which is resolved before
 * control returns to the scope around it. The caller activates the finished tree, or calls
 * DestroyCreated when a build throws.
 */
#include "platform/engine/scene_builder.h"

#include "platform/engine/content_json.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"

namespace eng {

using nlohmann::json;

namespace {

// A long object path shortened for messages: its first and last two parts.
std::string ShortPath(const std::string& path) {
    if (path.size() <= 120) return path;
    const size_t first = path.find('/');
    size_t last = path.rfind('/');
    // Steps back to the second slash from the end, so a long path of the form "Level/A/B/C" is cut
    // to "Level/.../B/C". With three parts or fewer that slash does not lie past the first one,
    // and the path is returned whole.
    if (last != std::string::npos && last > 0) last = path.rfind('/', last - 1);
    if (first == std::string::npos || last == std::string::npos || last <= first) return path;
    return path.substr(0, first) + "/..." + path.substr(last);
}

}  // namespace

// Tries the most specific reading first: in a template, a path from the template's root; then a
// path that starts with a root's name; last, a bare name anywhere in the scope. In a template
// rooted at "Hero", both "Body/Arm" and "Hero/Body/Arm" can therefore reach the same object. Null
// means not found or ambiguous.
GameObject* SceneBuilder::Scope::Resolve(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (isTemplate && !roots.empty()) {
        if (path == ".") return roots[0];
        if (Transform* t = roots[0]->transform()->Find(path)) return t->gameObject();
    }
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    // Roots may share a name: when the rest of the path is not found under one, the next root of
    // that name is tried. A bare name returns the first root that matches, before the ambiguity
    // test below is reached.
    for (GameObject* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    if (slash != std::string::npos) return nullptr;
    GameObject* found = nullptr;
    // The list holds the root of a nested template copy but not the objects inside it, which were
    // recorded in the copy's own scope. A bare name thus cannot reach into a copy by this search.
    for (GameObject* o : all)
        if (o->name() == path) {
            if (found) return nullptr;  // ambiguous: a path is needed
            found = o;
        }
    return found;
}

void SceneBuilder::CheckTemplateUse(const std::vector<SceneLoader::TemplateUse>& chain, size_t base,
                                    const TemplateData& t) {
    // Depth counts the whole chain, including the copies under way before `base`; the search for
    // self-inclusion below starts only at `base`.
    if (chain.size() >= static_cast<size_t>(SceneLoader::kMaxTemplateDepth)) {
        const TemplateData& outer = *chain.front().data;
        throw ContentError("CONTENT: " + t.file + ": template '" + t.name + "' nested more than " +
                           std::to_string(SceneLoader::kMaxTemplateDepth) + " templates deep (the outermost is '" +
                           outer.name + "')");
    }
    // Templates are compared by the address of their data, not by name. With the chain A, B and a
    // new use of A, the match is at A and the message reads "'A' includes itself through 'B' ->
    // 'A'"; when A uses itself directly, the "through" part is left out.
    for (size_t k = base; k < chain.size(); ++k) {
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

// The path built here serves error messages only; links are resolved through the scope. The root
// of a template copy starts with an empty parent path, so errors inside it name the template's
// file and a path within it.
GameObject* SceneBuilder::BuildInScope(const json& d, Transform* parent, Scope& scope, const std::string& parentPath) {
    LinkContext ctx = Context(scope, parentPath);
    if (!d.is_object()) ctx.Fail("an object description ({...})");
    std::string name;
    if (auto it = d.find("name"); it != d.end()) {
        ctx.field = "name";
        if (!it->is_string()) ctx.Fail("a text");
        name = it->get<std::string>();
        ctx.field.clear();
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.object = path.empty() ? "(unnamed)" : path;
    // Each level costs stack here and in the activation and destruction walks.
    DepthGuard depth(depth_);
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
        // Stays on the chain while the template's root is built, so that uses nested inside it are
        // checked against it, and is popped on leaving this block, also by an exception.
        ChainEntry use(chain_, t.data(), true);
        Scope inner;
        inner.file = t.data()->file;
        inner.isTemplate = true;
        // The same builder goes on with the template's root, so depth_ keeps counting and the
        // copy's objects join created_. A use takes two levels of depth: one for the use and one
        // for the template's root.
        go = BuildInScope(t.data()->root, parent, inner, "");
        // Must run before `inner` goes out of scope, since the deferred links refer to it. It also
        // comes before the rename, so links that name the template's root still match the name
        // written in the template.
        RunDeferred(inner);
        if (!name.empty()) go->SetName(name);
    } else {
        if (name.empty()) {
            ctx.field = "name";
            ctx.Fail("a non-empty name");
        }
        go = engine_.world().CreateObject(name, scene_, true);
        // Recorded before anything else can throw, so that DestroyCreated also finds an object
        // whose fields or children failed.
        created_.push_back(go);
        if (parent) engine_.world().Reparent(go->transform(), parent);
    }
    // The first object finished in a template scope is its root even when it hangs under a parent
    // from outside. Children come later in this function, so they find the list filled and are not
    // added as roots.
    if (!parent || (scope.isTemplate && scope.roots.empty())) scope.roots.push_back(go);
    scope.all.push_back(go);
    // For a template use these keys are applied on top of what the template gave its root; keys
    // that are left out keep the template's values.
    ApplyObjectFields(go, d, ctx);

    if (d.contains("components")) {
        ctx.field = "components";
        if (!d["components"].is_array()) ctx.Fail("a list of components");
        for (const json& cj : d["components"]) AddComponent(go, cj, scope, ctx);
    }
    // Runs after the components, so an override can reach those of the template as well as those
    // just added. Its links belong to the outer scope, because ctx was made for that one.
    if (d.contains("set")) ApplyOverrides(go, d["set"], scope, ctx);
    if (d.contains("children")) {
        ctx.field = "children";
        if (!d["children"].is_array()) ctx.Fail("a list of objects");
        for (const json& c : d["children"]) BuildInScope(c, go->transform(), scope, ctx.object);
    }
    return go;
}

void SceneBuilder::RunDeferred(Scope& s) {
    for (auto& f : s.deferred) f();
    s.deferred.clear();
}

// The list holds children as well as their parents, and the objects of template copies too.
// ProcessDestroys is called here so that the removal does not wait for the world's next regular
// pass.
void SceneBuilder::DestroyCreated() {
    World& w = engine_.world();
    for (GameObject* go : created_) w.Destroy(go);
    w.ProcessDestroys();
    created_.clear();
}

LinkContext SceneBuilder::Context(Scope& scope, const std::string& path) {
    LinkContext ctx;
    ctx.file = scope.file;
    ctx.object = path;
    ctx.deferred = &scope.deferred;
    // The resolver and the deferred list both point into this Scope, so it must stay at its
    // address until RunDeferred has finished.
    Scope* sp = &scope;
    ctx.resolve = [sp](const std::string& p) { return sp->Resolve(p); };
    return ctx;
}

void SceneBuilder::ApplyObjectFields(GameObject* go, const json& d, LinkContext& ctx) {
    static const char* known[] = {"name",     "template", "active",     "tag",      "layer", "position",
                                  "rotation", "scale",    "components", "children", "set"};
    // Unknown keys are refused before any field is applied, so a misspelt key is reported instead
    // of being ignored.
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
        // A single number scales all three axes alike: 2 gives (2, 2, 2).
        if (d["scale"].is_number())
            s = glm::vec3(RequireNumber<float>(d["scale"], ctx));
        else
            FieldCodec<glm::vec3>::Read(s, ViewOf(d["scale"]), ctx);
        go->transform()->SetLocalScale(s);
    }
    ctx.field.clear();
}

void SceneBuilder::ReadFields(Component* c, const ComponentType& type, const json& cj, LinkContext& ctx,
                              bool skipMeta) {
    // nlohmann::json keeps object keys sorted, so fields are read in key order and not in the
    // order of the file. A field's reader must not count on another having been read first.
    for (auto it = cj.begin(); it != cj.end(); ++it) {
        // A component description carries these two keys beside its fields. In a "set" block they
        // get no such treatment and must be fields of the type to be accepted.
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

void SceneBuilder::AddComponent(GameObject* go, const json& cj, Scope& /*scope*/, LinkContext& ctx) {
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
    // Fields are filled before Attach, so the component already has its authored values when the
    // object receives it. If a field throws, the unique_ptr still owns the component and frees it.
    ReadFields(raw, *type, cj, ctx, true);
    go->Attach(std::move(c), true);
}

void SceneBuilder::ApplyOverrides(GameObject* go, const json& set, Scope& /*scope*/, LinkContext& ctx) {
    ctx.field = "set";
    if (!set.is_object()) ctx.Fail("an object of {\"ComponentType\": {fields}}");
    for (auto it = set.begin(); it != set.end(); ++it) {
        Component* target = nullptr;
        // The loop does not stop at a match: with several components of one type, the last one
        // takes the override.
        for (auto& c : go->components())
            if (c->TypeName() == it.key()) target = c.get();
        ctx.field = "set." + it.key();
        if (!target) ctx.Fail("a component of type '" + it.key() + "' on this object");
        const ComponentType* type = engine_.registry().Find(it.key());
        if (!it.value().is_object()) ctx.Fail("an object of fields");
        ReadFields(target, *type, it.value(), ctx, false);
    }
}

void SceneBuilder::SetTypeName(Component* c, const ComponentType* t) { c->SetTypeName(t->name.c_str()); }

}  // namespace eng
