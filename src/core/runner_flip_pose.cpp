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
        .Field("laneOffset", &RunnerFlipPose::laneOffset)
        .Field("stretch", &RunnerFlipPose::stretch)
        .Field("squash", &RunnerFlipPose::squash)
        .Field("landSeconds", &RunnerFlipPose::landSeconds);
}

glm::vec3 RunnerFlipPose::SquashAt(float across, float sinceLanding) const {
    float height = 1.0f;
    if (across > 0.0f) {
        height = 1.0f + stretch * std::sin(std::min(across, 1.0f) * 1.5707963f);
    } else if (sinceLanding >= 0.0f && sinceLanding < landSeconds && landSeconds > 0.0f) {
        const float u = sinceLanding / landSeconds;
        height = 1.0f - squash * std::sin(3.1415927f * u) * (1.0f - 0.35f * u);
    }
    const float side = 1.0f / std::sqrt(height);
    return {side, height, side};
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

    const float now = eng::Time::time();
    const bool flying = across > 0.0f;
    if (flying && !inFlight_) ++takeOffs_;
    if (!flying && inFlight_) {
        ++landings_;
        landedAt_ = now;
    }
    inFlight_ = flying;
    // The animator writes some of the figure's scale axes every frame and leaves the others:
    // an axis still at what was set here keeps its rest, one written since is the new rest.
    eng::Transform* node = figure->transform();
    const glm::vec3 current = node->localScale();
    for (int a = 0; a < 3; ++a)
        if (current[a] != set_[a]) base_[a] = current[a];
    factor_ = SquashAt(across, landedAt_ < 0.0f ? -1.0f : now - landedAt_);
    set_ = base_ * factor_;
    if (set_ != current) node->SetLocalScale(set_);
}

}  // namespace tarvex
