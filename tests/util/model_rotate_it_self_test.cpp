// ModelRotateItSelf: turns its object about its own axes by direction x speed x frame time.
#include "util/model_rotate_it_self.h"

#include <glm/gtc/quaternion.hpp>

#include "app/component_table.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using tarvex::ModelRotateItSelf;

namespace {

// Angle in degrees between two orientations.
float Gap(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

class ModelRotateItSelfTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        parent = eng::GameObject::Create("Parent")->transform();
        parent->SetEulerAngles({0.0f, 0.0f, 90.0f});
        model = eng::GameObject::Create("Model")->transform();
        model->SetParent(parent, false);
        model->SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
        spinner = model->gameObject()->AddComponent<ModelRotateItSelf>();
    }
    eng::Transform* parent = nullptr;
    eng::Transform* model = nullptr;
    ModelRotateItSelf* spinner = nullptr;
};

}  // namespace

TEST_F(ModelRotateItSelfTest, TurnsSixtyDegreesASecondAboutItsOwnUpAxisByDefault) {
    EXPECT_FLOAT_EQ(spinner->speed, 60.0f);
    EXPECT_EQ(spinner->direction, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat start = model->localRotation();
    Step(60);  // one second on the virtual clock
    // About the model's own up axis (tilted by its 30 degrees), not the parent's or the world's.
    const glm::quat expected = start * glm::angleAxis(glm::radians(60.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_LT(Gap(model->localRotation(), expected), 0.05f);
    EXPECT_NEAR(model->localPosition().x, 0.0f, 1e-6f) << "it turns in place";
}

TEST_F(ModelRotateItSelfTest, TheDirectionWeighsEachAxisAndAPausedClockHoldsIt) {
    spinner->speed = 90.0f;
    spinner->direction = {0.0f, 0.0f, 2.0f};
    const glm::quat start = model->localRotation();
    Step(30);  // half a second: 2 x 90 x 0.5 = 90 degrees about the local z axis
    EXPECT_LT(Gap(model->localRotation(), start * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))), 0.05f);
    const glm::quat held = model->localRotation();
    eng::Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_LT(Gap(model->localRotation(), held), 1e-3f);
}

TEST_F(ModelRotateItSelfTest, ContentSetsSpeedAndDirectionPerObject) {
    content.Write(
        "templates/Spinner.json",
        R"({"name": "Spinner", "components": [{"type": "ModelRotateItSelf", "speed": 45, "direction": [1, 0, 0.5]}]})");
    Make(RegisterGameComponents);
    eng::GameObject* go = eng::Instantiate(eng::Template::Load("Spinner"));
    auto* s = go->GetComponent<ModelRotateItSelf>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, 45.0f);
    EXPECT_EQ(s->direction, glm::vec3(1.0f, 0.0f, 0.5f));
}
