/*
 * Starts tweens of a node's position, rotation and scale. Each starter picks a pair of functions
 * that read and write one property as a vec4 and hands them with the end value to Start, which
 * fills the setup for StartValueTween. From then on the record calls the pair: the evaluator reads
 * the start value when the tween first advances and writes the eased value on later steps.
 * One-axis starters also pass an axis index, so the other components stay free for other tweens.
 * The punch begins as a plain scale tween and is then switched to a path stored in its record.
 */
#include "platform/engine/tween/transform_tweens.h"

#include "platform/engine/transform.h"
#include "platform/engine/tween/punch_path.h"
#include "platform/engine/tween/tween_manager.h"
#include "platform/engine/tween/value_tween.h"

namespace eng {

namespace {

// The fourth component is padding. It is zero here and in the end value built by Start, so its
// change is zero as well.
glm::vec4 ReadPosition(TweenRecord& r) { return {TargetOf<Transform>(r)->position(), 0.0f}; }
void WritePosition(TweenRecord& r, const glm::vec4& v) { TargetOf<Transform>(r)->SetPosition(glm::vec3(v)); }
glm::vec4 ReadLocalPosition(TweenRecord& r) { return {TargetOf<Transform>(r)->localPosition(), 0.0f}; }
void WriteLocalPosition(TweenRecord& r, const glm::vec4& v) { TargetOf<Transform>(r)->SetLocalPosition(glm::vec3(v)); }
// EulerToQuat's convention (Z, then X, then Y: q = qY * qX * qZ), skipping the axes at
// zero: most tweened rotations turn about one axis, and each axis costs a sine and a cosine.
// Inline, so the quaternion stays in registers on its way into SetLocalRotation (returned
// through memory it cost a stalled reload on every write).
inline glm::quat EulerToQuatSparse(const glm::vec4& deg) {
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    bool any = false;
    auto turn = [&](float angle, const glm::vec3& axis) {
        if (angle == 0.0f) return;
        // The first axis that turns is taken as it is, which saves a product with the identity.
        // Later axes multiply on the right, so the order of the calls below sets the order of the
        // rotation: y, x, z gives qY * qX * qZ. Angles (0, 90, 0) cost one angleAxis and no
        // product, and three zeros return the identity.
        const glm::quat a = glm::angleAxis(glm::radians(angle), axis);
        q = any ? q * a : a;
        any = true;
    };
    turn(deg.y, glm::vec3(0, 1, 0));
    turn(deg.x, glm::vec3(1, 0, 0));
    turn(deg.z, glm::vec3(0, 0, 1));
    return q;
}

glm::vec4 ReadEuler(TweenRecord& r) { return {TargetOf<Transform>(r)->eulerAngles(), 0.0f}; }
void WriteEuler(TweenRecord& r, const glm::vec4& v) { TargetOf<Transform>(r)->SetRotation(EulerToQuatSparse(v)); }
glm::vec4 ReadLocalEuler(TweenRecord& r) { return {TargetOf<Transform>(r)->localEulerAngles(), 0.0f}; }
void WriteLocalEuler(TweenRecord& r, const glm::vec4& v) {
    TargetOf<Transform>(r)->SetLocalRotation(EulerToQuatSparse(v));
}
glm::vec4 ReadScale(TweenRecord& r) { return {TargetOf<Transform>(r)->localScale(), 0.0f}; }
void WriteScale(TweenRecord& r, const glm::vec4& v) { TargetOf<Transform>(r)->SetLocalScale(glm::vec3(v)); }

// An axis of -1 moves all components, 0 to 2 only that one. No start value is passed, because
// Startup reads it through `read` once any delay is over.
Tween Start(Transform* t, TweenRecord::ReadFn read, TweenRecord::WriteFn write, const glm::vec3& to, float duration,
            const char* what, int axis = -1, AngleMode angle = AngleMode::None) {
    ValueTweenSetup s;
    s.target = t;
    s.read = read;
    s.write = write;
    s.end = glm::vec4(to, 0.0f);
    s.duration = duration;
    s.axis = axis;
    s.angle = angle;
    return StartValueTween(s, what);
}

// The two zeros are placeholders that never reach the node: Startup replaces them with the current
// values. DOMoveY to 5 passes (0, 5, 0), and from (1, 2, 3) the end becomes (1, 5, 3).
glm::vec3 OnAxis(int axis, float v) {
    glm::vec3 r(0.0f);
    r[axis] = v;
    return r;
}

// From 350 to 10 degrees, Fast turns by +20, while the other mode turns by the plain difference of
// -340.
AngleMode ModeOf(RotateMode m) { return m == RotateMode::Fast ? AngleMode::Shortest : AngleMode::Full; }

}  // namespace

Tween DOMove(Transform* t, const glm::vec3& to, float d) {
    return Start(t, ReadPosition, WritePosition, to, d, "DOMove");
}
Tween DOMoveX(Transform* t, float to, float d) {
    return Start(t, ReadPosition, WritePosition, OnAxis(0, to), d, "DOMoveX", 0);
}
Tween DOMoveY(Transform* t, float to, float d) {
    return Start(t, ReadPosition, WritePosition, OnAxis(1, to), d, "DOMoveY", 1);
}
Tween DOMoveZ(Transform* t, float to, float d) {
    return Start(t, ReadPosition, WritePosition, OnAxis(2, to), d, "DOMoveZ", 2);
}
Tween DOLocalMove(Transform* t, const glm::vec3& to, float d) {
    return Start(t, ReadLocalPosition, WriteLocalPosition, to, d, "DOLocalMove");
}
Tween DOLocalMoveX(Transform* t, float to, float d) {
    return Start(t, ReadLocalPosition, WriteLocalPosition, OnAxis(0, to), d, "DOLocalMoveX", 0);
}
Tween DOLocalMoveY(Transform* t, float to, float d) {
    return Start(t, ReadLocalPosition, WriteLocalPosition, OnAxis(1, to), d, "DOLocalMoveY", 1);
}
Tween DOLocalMoveZ(Transform* t, float to, float d) {
    return Start(t, ReadLocalPosition, WriteLocalPosition, OnAxis(2, to), d, "DOLocalMoveZ", 2);
}

Tween DORotate(Transform* t, const glm::vec3& euler, float d, RotateMode mode) {
    return Start(t, ReadEuler, WriteEuler, euler, d, "DORotate", -1, ModeOf(mode));
}
Tween DOLocalRotate(Transform* t, const glm::vec3& euler, float d, RotateMode mode) {
    return Start(t, ReadLocalEuler, WriteLocalEuler, euler, d, "DOLocalRotate", -1, ModeOf(mode));
}

Tween DOScale(Transform* t, const glm::vec3& to, float d) { return Start(t, ReadScale, WriteScale, to, d, "DOScale"); }
Tween DOScale(Transform* t, float uniform, float d) {
    return Start(t, ReadScale, WriteScale, glm::vec3(uniform), d, "DOScale");
}
Tween DOScaleX(Transform* t, float to, float d) {
    return Start(t, ReadScale, WriteScale, OnAxis(0, to), d, "DOScaleX", 0);
}
Tween DOScaleY(Transform* t, float to, float d) {
    return Start(t, ReadScale, WriteScale, OnAxis(1, to), d, "DOScaleY", 1);
}
Tween DOScaleZ(Transform* t, float to, float d) {
    return Start(t, ReadScale, WriteScale, OnAxis(2, to), d, "DOScaleZ", 2);
}

Tween DOPunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    // The zero end value has no effect, since a punch is computed from the start value and the
    // path alone.
    Tween tw = Start(t, ReadScale, WriteScale, glm::vec3(0.0f), duration, "DOPunchScale");
    // An inactive handle has no record to fill, and its index must not be looked up.
    if (!tw.IsActive()) return tw;
    TweenRecord& r = TweenManager::Current()->At(tw.index());
    r.kind = TweenKind::Punch;
    // The path is built from the record's duration, the same one PunchValue later multiplies the
    // progress by, so both use the same seconds.
    PunchPath::Build(punch, r.duration, vibrato, elasticity, r.path, r.pathEnds);
    return tw;
}

}  // namespace eng
