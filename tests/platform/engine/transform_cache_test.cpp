// World poses read after parents move, nodes are re-parented or setters run match the pose
// composed afresh from the local values; the world version tells moved nodes from still ones.
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;
using eng::Transform;

using TransformCacheTest = EngineTest;

namespace {

// Rebuilds the world matrix from local values alone, so nothing the transform keeps between reads
// can leak into the expected value. Each level is translate * rotate * scale, which scales a point
// first and moves it last, and the parent's matrix goes on the left.
glm::mat4 ComposedMatrix(const Transform* t) {
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                        glm::scale(glm::mat4(1.0f), t->localScale());
    return t->parent() ? ComposedMatrix(t->parent()) * m : m;
}

// The parent's rotation goes on the left, so a node's own turn is applied first. Scales play no
// part here.
glm::quat ComposedRotation(const Transform* t) {
    return t->parent() ? ComposedRotation(t->parent()) * t->localRotation() : t->localRotation();
}

// Multiplies the scales axis by axis and ignores the rotations between levels. For the leaf of
// MakeChain that is (2,2,2) * (1,1,1) * (1,3,1) = (2,6,2).
glm::vec3 ComposedScale(const Transform* t) {
    return t->parent() ? ComposedScale(t->parent()) * t->localScale() : t->localScale();
}

// The tolerance is absolute, so it is tightest in relative terms for nodes far from the origin.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " [" << i << "]";
}

// Every world getter of t against the pose composed from the locals up the parents.
void ExpectFreshWorldPose(const Transform* t, const std::string& label) {
    // Adds the label to failures raised inside ExpectNear too, whose own message names only the
    // getter and the axis.
    SCOPED_TRACE(label);
    const glm::mat4 m = ComposedMatrix(t);
    const glm::mat4 got = t->localToWorldMatrix();
    // glm indexes a matrix by column first, so got[c][r] is column c, row r, and column 3 holds
    // the translation.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], m[c][r], 1e-4f) << "matrix " << c << "," << r;
    ExpectNear(t->position(), glm::vec3(m[3]), "position");
    const glm::quat q = ComposedRotation(t);
    // q and -q are the same rotation, so the dot product of two equal rotations may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(t->rotation(), q)), 1.0f, 1e-5f) << "rotation";
    ExpectNear(t->lossyScale(), ComposedScale(t), "lossyScale");
    const glm::vec3 p(0.3f, -1.2f, 2.0f);
    // The w of 1 lets the translation act on the point. The direction check further down uses the
    // rotation alone, so neither scale nor position may change its result.
    ExpectNear(t->TransformPoint(p), glm::vec3(m * glm::vec4(p, 1.0f)), "TransformPoint");
    ExpectNear(t->InverseTransformPoint(p), glm::vec3(glm::inverse(m) * glm::vec4(p, 1.0f)), "InverseTransformPoint");
    ExpectNear(t->TransformDirection({0, 0, 1}), q * glm::vec3(0, 0, 1), "TransformDirection");
}

// Reads every world getter so that whatever is kept between calls is filled in.
void ReadAll(const Transform* t) {
    (void)t->localToWorldMatrix();
    (void)t->worldToLocalMatrix();
    (void)t->position();
    (void)t->rotation();
    (void)t->lossyScale();
}

// Three nodes in a line, root above mid above leaf, so a change at the root has to pass through a
// node in between to reach the leaf.
struct Chain {
    Transform* root;
    Transform* mid;
    Transform* leaf;
};

// Parents with false, so local values are kept as they stand and the order of setting and
// parenting does not alter the pose. The uneven scale sits on the leaf, below both rotations,
// which keeps shear out of the starting pose.
Chain MakeChain() {
    Chain c{GameObject::Create("root")->transform(), GameObject::Create("mid")->transform(),
            GameObject::Create("leaf")->transform()};
    c.root->SetLocalPosition({1, 2, 3});
    c.root->SetLocalEulerAngles({0, 30, 10});
    c.root->SetLocalScale({2, 2, 2});
    c.mid->SetParent(c.root, false);
    c.mid->SetLocalPosition({0, 1, 0});
    c.mid->SetLocalEulerAngles({45, 0, 0});
    c.leaf->SetParent(c.mid, false);
    c.leaf->SetLocalPosition({0.5f, 0, -1});
    c.leaf->SetLocalScale({1, 3, 1});
    return c;
}

}  // namespace

// Runs nine setters on each of the three nodes, 27 rounds in all. A new setter on the transform
// has to be added to the table by hand to be covered.
TEST_F(TransformCacheTest, EverySetterOnTheNodeOrAParentShowsInTheWorldPoseReadAfterIt) {
    struct Setter {
        const char* name;
        std::function<void(Transform*)> apply;
    } setters[] = {
        {"SetLocalPosition",
         [](Transform* t) {
             t->SetLocalPosition({-2, 0.5f, 4});
         }},
        {"SetLocalRotation",
         [](Transform* t) {
             t->SetLocalRotation(eng::EulerToQuat({10, 20, 30}));
         }},
        {"SetLocalScale",
         [](Transform* t) {
             t->SetLocalScale({0.5f, 1.5f, 1});
         }},
        {"SetLocalEulerAngles",
         [](Transform* t) {
             t->SetLocalEulerAngles({0, 0, 77});
         }},
        {"SetPosition",
         [](Transform* t) {
             t->SetPosition({3, -3, 1});
         }},
        {"SetRotation",
         [](Transform* t) {
             t->SetRotation(eng::EulerToQuat({0, 90, 0}));
         }},
        {"SetEulerAngles",
         [](Transform* t) {
             t->SetEulerAngles({15, 0, 200});
         }},
        {"Translate",
         [](Transform* t) {
             t->Translate({0.25f, 0.25f, 0});
         }},
        {"Rotate",
         [](Transform* t) {
             t->Rotate({0, 0, 33});
         }},
    };
    for (const Setter& s : setters)
        for (int which = 0; which < 3; ++which) {
            // A fresh chain for each round gives each setter the same starting pose; otherwise a
            // setter could be handed the value it is about to set and move nothing.
            const Chain c = MakeChain();
            Transform* nodes[] = {c.root, c.mid, c.leaf};
            // These reads must come before the setter. With nothing read yet, there would be no
            // older world pose that could wrongly be returned afterwards.
            ReadAll(c.leaf);
            ReadAll(c.mid);
            const glm::mat4 before = c.leaf->localToWorldMatrix();
            s.apply(nodes[which]);
            const std::string label = std::string(s.name) + " on node " + std::to_string(which);
            ExpectFreshWorldPose(c.leaf, label);
            ExpectFreshWorldPose(c.mid, label);
            // Comparing with the composed pose would also pass if the setter did nothing, so the
            // leaf must have moved as well. All four columns count: turning the leaf itself leaves
            // its translation column alone and shows only in the first three.
            float moved = 0.0f;
            const glm::mat4 after = c.leaf->localToWorldMatrix();
            for (int k = 0; k < 4; ++k) moved = std::max(moved, glm::length(after[k] - before[k]));
            EXPECT_GT(moved, 1e-3f) << label << ": the leaf's world pose did not change";
        }
}

TEST_F(TransformCacheTest, RepeatedMovesOfAParentAreAllSeenByTheChild) {
    const Chain c = MakeChain();
    for (int i = 1; i <= 5; ++i) {
        // Reads before the turn, and the check after the turn reads again, so both the root's turn
        // and mid's shift meet values that were already read. The turns are set outright (20 to
        // 100 degrees) while the shifts add up.
        ReadAll(c.leaf);
        c.root->SetLocalEulerAngles({0, 0, 20.0f * static_cast<float>(i)});
        ExpectFreshWorldPose(c.leaf, "turn " + std::to_string(i));
        c.mid->Translate({0.1f, 0, 0});
        ExpectFreshWorldPose(c.leaf, "shift " + std::to_string(i));
    }
}

TEST_F(TransformCacheTest, ReparentingMovesTheWholeSubtreeToTheNewParent) {
    const Chain c = MakeChain();
    Transform* other = GameObject::Create("other")->transform();
    other->SetLocalPosition({-5, 0, 0});
    other->SetLocalEulerAngles({0, 0, 90});
    // Both the subtree and its future parent are read first, so the new pose cannot come out right
    // merely because nothing had been computed yet.
    ReadAll(c.leaf);
    ReadAll(other);

    // Keeping the local pose: the leaf follows mid to its new parent.
    c.mid->SetParent(other, false);
    ExpectFreshWorldPose(c.leaf, "mid under other, local pose kept");
    ExpectFreshWorldPose(c.mid, "mid under other, local pose kept");

    // Moving the old parent no longer moves the subtree; moving the new one does.
    const glm::vec3 at = c.leaf->position();
    // A large jump, so that a link left over from the old parent would show clearly in the leaf's
    // position.
    c.root->SetLocalPosition({100, 100, 100});
    ExpectNear(c.leaf->position(), at, "old parent moved");
    other->SetLocalPosition({-5, 2, 0});
    ExpectFreshWorldPose(c.leaf, "new parent moved");
    // The new parent has no parent of its own, so its move from (-5,0,0) to (-5,2,0) is a world
    // shift of (0,2,0), whatever its 90 degree turn.
    ExpectNear(c.leaf->position(), at + glm::vec3(0, 2, 0), "new parent moved by 2 up");

    // Keeping the world pose: the leaf stays where it is, under the root again.
    ReadAll(c.leaf);
    const glm::vec3 worldBefore = c.leaf->position();
    // With true, mid's local values must be worked out anew: the root is now at (100,100,100),
    // turned and scaled by 2, while the other parent had scale 1.
    c.mid->SetParent(c.root, true);
    ExpectNear(c.leaf->position(), worldBefore, "world pose kept");
    ExpectFreshWorldPose(c.leaf, "mid back under root");

    // Detached: the leaf hangs off mid only.
    c.mid->SetParent(nullptr, false);
    // Detaching with false keeps the local values mid had under the root, so the leaf's world pose
    // is expected to change here, not to stay.
    ExpectFreshWorldPose(c.leaf, "mid detached");
    EXPECT_EQ(c.mid->parent(), nullptr);
}

TEST_F(TransformCacheTest, WorldVersionChangesExactlyWhenTheWorldPoseMayHaveChanged) {
    const Chain c = MakeChain();
    Transform* sibling = GameObject::Create("sibling")->transform();
    sibling->SetParent(c.mid, false);
    Transform* elsewhere = GameObject::Create("elsewhere")->transform();

    // The last version seen. Both lambdas share it by reference, and only the one for changes
    // moves it on, so each check is made against the latest recorded change.
    uint64_t v = c.leaf->worldVersion();
    auto unchanged = [&](const char* what) { EXPECT_EQ(c.leaf->worldVersion(), v) << what; };
    auto changed = [&](const char* what) {
        // Only inequality is asked for; nothing here relies on versions growing or on the size of
        // a step.
        EXPECT_NE(c.leaf->worldVersion(), v) << what;
        v = c.leaf->worldVersion();
    };

    ReadAll(c.leaf);
    (void)c.leaf->eulerAngles();
    unchanged("world reads");
    // The sibling shares mid as its parent, yet its own move affects only what hangs below it.
    sibling->SetLocalPosition({9, 9, 9});
    elsewhere->SetLocalEulerAngles({0, 0, 45});
    unchanged("a sibling and an unrelated node moved");
    c.leaf->SetSiblingIndex(1);
    c.leaf->SetAsLastSibling();
    unchanged("sibling order changed");

    // Writes back the value already there. The pose is the same, but the version must still
    // change, since it marks that the pose may have changed.
    c.leaf->SetLocalPosition(c.leaf->localPosition());
    changed("own setter");
    c.root->SetLocalScale({1, 1, 1});
    changed("root setter");
    c.mid->Rotate({0, 5, 0});
    changed("parent setter");
    // The world pose is kept, and the new parent still counts as a change.
    c.leaf->SetParent(sibling, true);
    changed("own new parent");
    // The line is now elsewhere, mid, sibling, leaf, so the change has to travel down three
    // levels.
    c.mid->SetParent(elsewhere, true);
    changed("ancestor's new parent");
    elsewhere->Translate({1, 0, 0});
    changed("new ancestor moved");
    // The root no longer stands above the leaf, so its moves must stop counting.
    c.root->Translate({1, 0, 0});
    unchanged("old ancestor moved");
}
