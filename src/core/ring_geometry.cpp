/*
 * Fills a Geometry from the game scene and the four object templates. Each value is found the same
 * way: down a path of object names, then to a component by its type or to the object's own
 * position, then through a conversion to float. A step that finds nothing throws, so the caller
 * gets a complete Geometry or none. Nothing is cached here: every read loads five documents again,
 * and Authored() in the header keeps one result for the process.
 */
#include "core/ring_geometry.h"

#include <string_view>

namespace tarvex::ring {

namespace {

// Being noreturn lets ComponentOf end in a call to it without returning a value.
[[noreturn]] void Missing(const std::string& file, const std::string& what) {
    throw eng::ContentError("CONTENT: " + file + ": " + what + " not found; the level solver reads it from there");
}

// The object named `name` in a list of objects (a scene's "objects", an object's "children").
eng::ContentValue Child(eng::ContentValue list, std::string_view name) {
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i].Find("name").AsString() == name) return list[i];
    // An empty value, not an error: ObjectAt tests it with IsPresent and reports the whole path.
    return {};
}

// The object at a path of names ("Player/Holder/Model") below a list of objects.
eng::ContentValue ObjectAt(eng::ContentValue list, std::string_view path, const std::string& file) {
    eng::ContentValue at;
    for (size_t from = 0; from <= path.size();) {
        // For "Player/Holder/Model" the slashes are at 6 and 13. After them find gives npos, which
        // min turns into the length 19, so the last name is still taken and from = 20 ends the
        // loop.
        const size_t slash = std::min(path.find('/', from), path.size());
        at = Child(list, path.substr(from, slash - from));
        if (!at.IsPresent()) Missing(file, "object " + std::string(path));
        list = at.Find("children");
        from = slash + 1;
    }
    return at;
}

eng::ContentValue ComponentOf(eng::ContentValue object, std::string_view type, const std::string& file,
                              const std::string& where) {
    const eng::ContentValue list = object.Find("components");
    // With two components of one type, the first listed wins.
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i].Find("type").AsString() == type) return list[i];
    Missing(file, std::string(type) + " on " + where);
}

// A number as the game's fields read it: narrowed to float.
float Number(eng::ContentValue value, const std::string& file, const std::string& what) {
    const std::optional<float> f = value.NumberAs<float>();
    if (!f) Missing(file, what);
    return *f;
}

// The radius of the sphere collider on the template's body.
float BodyColliderRadius(const std::string& contentDir, const char* kind) {
    const std::string file = contentDir + "/templates/" + kind + ".json";
    const eng::ContentDocument doc = eng::ContentDocument::Load(file);
    const eng::ContentValue body = ObjectAt(doc.Root().Find("children"), "Body", file);
    return Number(ComponentOf(body, "SphereCollider", file, "Body").Find("radius"), file, "Body's collider radius");
}

}  // namespace

// If this throws, the static in Authored() stays uninitialised and its next call reads again.
Geometry Geometry::Read(const std::string& contentDir) {
    const std::string file = contentDir + "/scenes/game.json";
    const eng::ContentDocument doc = eng::ContentDocument::Load(file);
    const eng::ContentValue objects = doc.Root().Find("objects");
    Geometry g;
    const eng::ContentValue gm =
        ComponentOf(ObjectAt(objects, "GameManager", file), "GameManager", file, "GameManager");
    g.radiusBorder = Number(gm.Find("radiusBorder"), file, "GameManager.radiusBorder");
    g.jumpWidth = Number(gm.Find("jumpWidth"), file, "GameManager.jumpWidth");
    const eng::ContentValue player = ComponentOf(ObjectAt(objects, "Player", file), "Player", file, "Player");
    // Player's own default of 10 seconds is no fallback here: a scene without the field is an
    // error.
    g.timePerRound = Number(player.Find("timePerRound"), file, "Player.timePerRound");
    const eng::ContentValue model = ObjectAt(objects, "Player/Holder/Model", file);
    // The same test as the runner's tap handler, so a y of exactly 0 counts as the outer lane in
    // both.
    g.runnerStartsInner = Number(model.Find("position")[1], file, "Player/Holder/Model's position y") > 0.0f;
    g.runnerColliderRadius = Number(ComponentOf(model, "SphereCollider", file, "Player/Holder/Model").Find("radius"),
                                    file, "the runner's collider radius");
    const eng::ContentValue probe = ObjectAt(objects, "Player/Holder/Model/Probe", file);
    // Taken as written, without the scale of the nodes above, so it is in world units only while
    // those are unscaled.
    g.guideProbeAhead = Number(probe.Find("position")[2], file, "Player/Holder/Model/Probe's position z");
    // A new object kind needs its field and a line here, and a case in ColliderRadius, which
    // otherwise returns 0.
    g.trisColliderRadius = BodyColliderRadius(contentDir, "TrisObstacle");
    g.quadColliderRadius = BodyColliderRadius(contentDir, "QuadObstacle");
    g.sphereColliderRadius = BodyColliderRadius(contentDir, "SphereObstacle");
    g.keyColliderRadius = BodyColliderRadius(contentDir, "Key");
    return g;
}

}  // namespace tarvex::ring
