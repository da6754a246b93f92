#include "core/runner_flip_pose.h"

#include <algorithm>
#include <cmath>

namespace tarvex {

namespace {

// Degrees added at mid-flip, by bone: knees up, arms up, a forward curl.
constexpr float tuckLegs = -75.0f;
constexpr float tuckArms = -130.0f;
constexpr float tuckBody = 18.0f;

}  // namespace

void RunnerFlipPose::Describe(eng::TypeBuilder<RunnerFlipPose>& t) {
    t.Field("model", &RunnerFlipPose::model)
        .Field("figure", &RunnerFlipPose::figure)
        .Field("laneOffset", &RunnerFlipPose::laneOffset);
}

void RunnerFlipPose::LateUpdate() {
    if (!model || !figure || laneOffset <= 0.0f) return;
    // 0 in a lane, 1 half-way across.
    const float across = std::clamp(1.0f - std::abs(model->localPosition().y) / laneOffset, 0.0f, 1.0f);
    const float k = std::sin(across * 1.5707963f);
    figure->poseOffset = {};
    auto add = [this, k](eng::Bone b, float degrees) { figure->poseOffset[static_cast<size_t>(b)].x = degrees * k; };
    add(eng::Bone::legLeft, tuckLegs);
    add(eng::Bone::legRight, tuckLegs);
    add(eng::Bone::armLeft, tuckArms);
    add(eng::Bone::armRight, tuckArms);
    add(eng::Bone::body, tuckBody);
}

}  // namespace tarvex
