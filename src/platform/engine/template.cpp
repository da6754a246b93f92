/*
 * Ties template handles to the engine's scene loader, which does both the loading and the copying.
 * Template::Load and the JSON field reader share LoadTemplate, and the Instantiate that takes a
 * position builds on the plain one.
 */
#include "platform/engine/template.h"

#include "platform/engine/check.h"
#include "platform/engine/content_json.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_loader.h"

namespace eng {

const std::string& Template::name() const {
    // Static because the name is returned by reference and must outlive the call.
    static const std::string none;
    return data_ ? data_->name : none;
}

Template Template::Load(const std::string& name) { return Engine::Get().scenes().LoadTemplate(name); }

GameObject* Instantiate(const Template& t, Transform* parent) {
    ENG_CHECK(t, "Instantiate called with an empty template: load it with Template::Load first");
    Engine& e = Engine::Get();
    // A parent's scene wins over the active one, so the copy is made in the scene its parent
    // belongs to.
    const int scene = parent ? parent->gameObject()->sceneIndex() : e.world().activeScene();
    return e.scenes().InstantiateTemplate(t, parent, scene);
}

GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    GameObject* go = Instantiate(t, parent);
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    return go;
}

void FieldCodec<Template>::Read(Template& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    if (j.is_null()) {
        v = Template();
        return;
    }
    if (!j.is_string()) c.Fail("a template name");
    try {
        // v is assigned only after loading succeeds, so a ContentError leaves its old value in
        // place.
        v = Engine::Get().scenes().LoadTemplate(j.get<std::string>());
    } catch (const ContentError& e) {
        c.Fail(std::string("an existing template (") + e.what() + ")");
    }
}

}  // namespace eng
