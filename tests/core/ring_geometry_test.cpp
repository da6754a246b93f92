// The ring values the level solver and the autopilot plan with are the ones the content
// authors and the game plays with: read from the scene and the object templates, so that a
// changed content file changes the plan too.
#include "core/ring_geometry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "autopilot/level_solver.h"
#include "core/core_fixture.h"
#include "core/object_base.h"

using namespace tarvex;
using testing_support::CoreTest;
using testing_support::MakeLevel;
using testing_support::TempDir;

namespace {

// A file that can't be opened comes back as empty text rather than an error. In CopyContentWith
// that shows up as the searched text not being found.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the game's scene and templates with one piece of text replaced in one file.
void CopyContentWith(const TempDir& dir, const std::string& file, const std::string& from, const std::string& to) {
    const std::filesystem::path src = eng::Application::contentPath();
    for (const char* rel : {"scenes/game.json", "templates/TrisObstacle.json", "templates/QuadObstacle.json",
                            "templates/SphereObstacle.json", "templates/Key.json"}) {
        std::string text = ReadText(src / rel);
        // Only the named file is edited. The others are copied as they are, so the temporary
        // folder holds the same five files under the same relative paths and a difference in the
        // read values comes from the one replacement.
        if (rel == file) {
            const size_t at = text.find(from);
            // The match is exact, spaces included, so a reformatted content file stops here
            // instead of leaving a copy with no change in it. ASSERT returns from this helper
            // only, which is why the helper returns void.
            ASSERT_NE(at, std::string::npos) << from << " not in " << rel;
            text.replace(at, from.size(), to);
        }
        dir.Write(rel, text);
    }
}

// The collider must sit on the given object itself; children are not searched.
float ColliderRadiusOf(eng::GameObject* go) { return go->GetComponent<eng::SphereCollider>()->radius; }

}  // namespace

using RingGeometryTest = CoreTest;

TEST_F(RingGeometryTest, TheSolversValuesAreTheOnesTheGameSceneAndItsObjectsPlayWith) {
    BootToLevel(1);
    // One object of each type, because the loop below compares the solver's radius and placement
    // type by type.
    UseLevel(MakeLevel({{ObjectType::TrisObstacle, 200.0f, false, 1.0f},
                        {ObjectType::QuadObstacle, 150.0f, false, 1.0f},
                        {ObjectType::SphereObstacle, 100.0f, false, 1.0f},
                        {ObjectType::Key, 50.0f, false, 1.0f}}));
    StartRun();
    const ring::Geometry& g = ring::Authored();
    EXPECT_EQ(g.radiusBorder, gm()->radiusBorder);
    EXPECT_EQ(g.jumpWidth, gm()->jumpWidth);
    EXPECT_EQ(g.timePerRound, player()->timePerRound);
    EXPECT_EQ(g.runnerStartsInner, model()->localPosition().y > 0.0f) << "the lane the runner starts in";
    EXPECT_EQ(g.runnerColliderRadius, ColliderRadiusOf(model()->gameObject()));
    EXPECT_EQ(g.guideProbeAhead, player()->checkObstaclePointTransform->localPosition().z);
    // Without this count an empty list would let the loop below pass with nothing compared.
    ASSERT_EQ(spawner()->listObjectBase.size(), 4u);
    for (const auto& obj : spawner()->listObjectBase) {
        SCOPED_TRACE(ObjectTypeName(obj->spawnedAs.type));
        EXPECT_EQ(ring::ColliderRadius(obj->spawnedAs.type), ColliderRadiusOf(obj->goObstacle.Get()));
        // Where the solver puts the body is where the game put it.
        EXPECT_NEAR(ring::BodyAt(obj->spawnedAs, 0.0f).radius, obj->goObstacle->transform()->localPosition().x, 1e-5f);
    }
    EXPECT_EQ(ring::timePerJump, Player::timePerJump);
}

TEST(RingGeometryReadTest, AChangedSceneOrTemplateChangesWhatTheSolverPlansWith) {
    const ring::Geometry shipped = ring::Geometry::Read(eng::Application::contentPath());
    EXPECT_EQ(shipped.radiusBorder, ring::Authored().radiusBorder);
    {
        TempDir dir;
        CopyContentWith(dir, "scenes/game.json", "\"timePerRound\": 10", "\"timePerRound\": 5");
        const ring::Geometry g = ring::Geometry::Read(dir.str());
        EXPECT_EQ(g.timePerRound, 5.0f);
        // The time to reach an angle scales with the time per round, so going from 10 to 5 has to
        // halve it.
        EXPECT_NEAR(ring::FirstPassTime(90.0f, g), 0.5f * ring::FirstPassTime(90.0f, shipped), 1e-5f);
    }
    {
        TempDir dir;
        // Both values are replaced as one piece of text, so they must stay next to each other in
        // the scene file in this order.
        CopyContentWith(dir, "scenes/game.json", "\"jumpWidth\": 0.1, \"radiusBorder\": 2.0",
                        "\"jumpWidth\": 0.12, \"radiusBorder\": 2.5");
        const ring::Geometry g = ring::Geometry::Read(dir.str());
        EXPECT_EQ(g.radiusBorder, 2.5f);
        EXPECT_EQ(g.jumpWidth, 0.12f);
        // The inner lane lies one jump width inside the border: 2.5 - 0.12 = 2.38. The key below
        // has isDown false, so it lies outside the border by the margin instead.
        EXPECT_FLOAT_EQ(ring::LaneRadius(true, g), 2.38f);
        EXPECT_FLOAT_EQ(ring::BodyAt({ObjectType::Key, 0.0f, false, 1.0f}, 0.0f, g).radius, 2.5f + ring::marginMove);
    }
    {
        TempDir dir;
        CopyContentWith(dir, "templates/Key.json", "\"radius\": 0.08", "\"radius\": 0.03");
        const ring::Geometry g = ring::Geometry::Read(dir.str());
        EXPECT_EQ(g.keyColliderRadius, 0.03f);
        EXPECT_EQ(ring::ColliderRadius(ObjectType::Key, g), 0.03f);
        // The key's template must not leak into another type's radius.
        EXPECT_EQ(g.trisColliderRadius, shipped.trisColliderRadius);
    }
}

TEST(RingGeometryReadTest, AMissingValueIsAContentErrorNamingIt) {
    TempDir dir;
    // The comma and the space go with the value, so the scene stays well-formed JSON and the error
    // is about the missing value, not about parsing.
    CopyContentWith(dir, "scenes/game.json", "\"timePerRound\": 10, ", "");
    try {
        ring::Geometry::Read(dir.str());
        FAIL() << "read without timePerRound";
    } catch (const eng::ContentError& e) {
        // The message has to give both the component with its field and the file, so that a
        // content author can find the place.
        EXPECT_NE(std::string(e.what()).find("Player.timePerRound"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("game.json"), std::string::npos) << e.what();
    }
}
