/*
 * Reads the store's view of the runner out of the scene document. FromScene loads the document
 * once, walks slash-separated name paths down the object tree and combines the transforms met
 * along each path: full matrices for the body, rotations alone for the camera. A missing object on
 * a path stops the run with an error, while a missing position, rotation, scale, colour or
 * intensity falls back to a default, so a scene may leave those out.
 */
#include "store_view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <vector>

namespace tarvex::skinpreview {

namespace {

constexpr const char* bodyPath = "Player/Holder/Model/Body";
constexpr const char* modelPath = "Player/Holder/Model";
constexpr const char* cameraPath = "CameraRig/Main Camera";
constexpr const char* lightPath = "Directional Light";

// Empty parts between slashes are kept ("a//b" gives three), a trailing slash adds none, and an
// empty path gives no parts at all.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string p; std::getline(in, p, '/');) parts.push_back(p);
    return parts;
}

// A single number spreads to all three axes, so a scale of 2 reads as (2, 2, 2). Anything but a
// number or an array of three gives the fallback.
glm::vec3 Vec3(eng::ContentValue v, glm::vec3 fallback) {
    if (v.IsNumber()) return glm::vec3(static_cast<float>(v.AsDouble()));
    if (!v.IsArray() || v.Size() != 3) return fallback;
    return {static_cast<float>(v[0].AsDouble()), static_cast<float>(v[1].AsDouble()),
            static_cast<float>(v[2].AsDouble())};
}

eng::Color ColorOf(eng::ContentValue v, eng::Color fallback, const std::string& file) {
    if (!v.IsPresent()) return fallback;
    eng::LinkContext c;
    c.file = file;
    c.object = lightPath;
    c.field = "color";
    eng::Color out;
    eng::FieldCodec<eng::Color>::Read(out, v, c);
    return out;
}

// Takes the first component of the type; when there is none it returns an empty value rather than
// failing.
eng::ContentValue Component(eng::ContentValue object, const std::string& type) {
    const eng::ContentValue list = object.Find("components");
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i].Find("type").IsString() && list[i].Find("type").AsString() == type) return list[i];
    return {};
}

class Scene {
  public:
    explicit Scene(const std::string& path) : path_(path), doc_(eng::ContentDocument::Load(path)) {}

    // The objects from the root down to the one at `path`.
    std::vector<eng::ContentValue> Chain(const std::string& path) const {
        std::vector<eng::ContentValue> chain;
        eng::ContentValue level = doc_.Root().Find("objects");
        for (const std::string& name : Split(path)) {
            eng::ContentValue found;
            // The search does not stop at a match, so among siblings of the same name the last one
            // wins.
            for (size_t i = 0; i < level.Size(); ++i)
                if (level[i].Find("name").IsString() && level[i].Find("name").AsString() == name) found = level[i];
            if (!found.IsPresent()) {
                eng::LinkContext c;
                c.file = path_;
                c.object = path;
                c.Fail("the object the store's view is read from");
            }
            chain.push_back(found);
            level = found.Find("children");
        }
        return chain;
    }
    // The path must not be empty, since back() needs at least one entry in the chain.
    eng::ContentValue Object(const std::string& path) const { return Chain(path).back(); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    eng::ContentDocument doc_;
};

glm::quat Rotation(eng::ContentValue object) {
    return eng::EulerToQuat(Vec3(object.Find("rotation"), glm::vec3(0.0f)));
}

// Scale applies first, then rotation, then translation. The rotation is a parameter so that
// FromScene can put the store pose in place of the object's own.
glm::mat4 Local(eng::ContentValue object, const glm::quat& rotation) {
    return glm::translate(glm::mat4(1.0f), Vec3(object.Find("position"), glm::vec3(0.0f))) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), Vec3(object.Find("scale"), glm::vec3(1.0f)));
}

}  // namespace

StoreView StoreView::FromScene(const std::string& scenePath) {
    const Scene scene(scenePath);
    StoreView v;
    // The model turns to the runner's store pose when the store opens.
    const eng::ContentValue player = Component(scene.Object("Player"), "Player");
    const glm::quat storeRotation = eng::EulerToQuat(Vec3(player.Find("playerStoreRot"), {0.0f, -180.0f, 0.0f}));
    const std::vector<eng::ContentValue> chain = scene.Chain(bodyPath);
    // Index of the model in the body's chain: three path parts give 2. This holds only while
    // modelPath is a leading part of bodyPath.
    const size_t model = Split(modelPath).size() - 1;
    // Parents multiply from the left, so a mesh point passes through Body first and Player last.
    // At index 2 only the rotation is replaced; the model's position and scale still come from the
    // scene.
    for (size_t i = 0; i < chain.size(); ++i)
        v.meshToWorld = v.meshToWorld * Local(chain[i], i == model ? storeRotation : Rotation(chain[i]));

    // glm takes w first, so this is the identity rotation.
    glm::quat camera(1.0f, 0.0f, 0.0f, 0.0f);
    for (const eng::ContentValue& o : scene.Chain(cameraPath)) camera = camera * Rotation(o);
    v.right = camera * glm::vec3(1.0f, 0.0f, 0.0f);
    v.up = camera * glm::vec3(0.0f, 1.0f, 0.0f);
    v.forward = camera * glm::vec3(0.0f, 0.0f, 1.0f);

    const eng::ContentValue lightObject = scene.Object(lightPath);
    const eng::ContentValue light = Component(lightObject, "Light");
    // The light shines along its own z axis. Its path has one part, so it is a top-level object
    // with no parent rotation to apply.
    v.lightDirection = glm::normalize(Rotation(lightObject) * glm::vec3(0.0f, 0.0f, 1.0f));
    const eng::Color colour = ColorOf(light.Find("color"), eng::Color::White(), scene.path());
    const float intensity =
        light.Find("intensity").IsNumber() ? static_cast<float>(light.Find("intensity").AsDouble()) : 1.0f;
    // No clamp here: a channel of 0.8 at intensity 1.5 gives 1.2. Alpha stays 1 whatever the
    // intensity.
    v.light = eng::Color(colour.r * intensity, colour.g * intensity, colour.b * intensity, 1.0f);
    v.ambient = ColorOf(light.Find("ambient"), v.ambient, scene.path());  // else the light's own default
    return v;
}

}  // namespace tarvex::skinpreview
