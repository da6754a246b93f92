// Templates: authored object trees (content/templates/NAME.json) copied on demand.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "platform/engine/field_codec.h"

namespace eng {

class GameObject;
class Transform;

struct TemplateData;  // the authored tree (the scene loader's)

class Template {
  public:
    Template() = default;
    explicit Template(std::shared_ptr<const TemplateData> d) : data_(std::move(d)) {}
    bool valid() const { return static_cast<bool>(data_); }
    explicit operator bool() const { return valid(); }
    const std::string& name() const;
    const TemplateData* data() const { return data_.get(); }
    // Loads content/templates/NAME.json (cached); throws ContentError when missing or malformed.
    static Template Load(const std::string& name);

  private:
    std::shared_ptr<const TemplateData> data_;
};

// A copy of the template's tree, at the root of the active scene or under parent.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

template <>
struct FieldCodec<Template> {
    // The template's name.
    static void Read(Template& v, ContentValue j, const LinkContext& c);
};

}  // namespace eng
