/*
 * Detects take-offs and landings by comparing the flip pose's counters with the values last seen,
 * so the pose needs no knowledge of these effects. LateUpdate turns a changed counter into
 * restarted particles and a landing time, then derives the ring's opacity from that time on each
 * frame.
 */
#include "feedback/flip_feedback.h"

#include "core/runner_flip_pose.h"

namespace tarvex {

void FlipFeedback::Describe(eng::TypeBuilder<FlipFeedback>& t) {
    t.Field("flipPose", &FlipFeedback::flipPose)
        .Field("feet", &FlipFeedback::feet)
        .Field("dust", &FlipFeedback::dust)
        .Field("arcTrail", &FlipFeedback::arcTrail)
        .Field("laneFlash", &FlipFeedback::laneFlash)
        .Field("ringCentre", &FlipFeedback::ringCentre)
        .Field("laneFlashSeconds", &FlipFeedback::laneFlashSeconds)
        .Field("laneFlashAlpha", &FlipFeedback::laneFlashAlpha);
}

float FlipFeedback::LaneFlashAt(float t, float seconds, float alpha) {
    if (t < 0.0f || seconds <= 0.0f || t >= seconds) return 0.0f;
    // Squaring makes the light drop quickly at first: with 0.55 over 0.22 seconds, it is down to
    // 0.1375 after 0.11 seconds.
    const float u = 1.0f - t / seconds;
    return alpha * u * u;
}

void FlipFeedback::Start() {
    if (laneFlash) laneFlash->SetEnabled(false);
    if (flipPose) {
        // Takes the current counts as already seen, so that earlier flips set off nothing on the
        // first frame.
        takeOffsSeen_ = flipPose->takeOffs();
        landingsSeen_ = flipPose->landings();
    }
}

void FlipFeedback::LateUpdate() {
    if (!flipPose) return;
    const float now = eng::Time::time();
    if (flipPose->takeOffs() != takeOffsSeen_) {
        takeOffsSeen_ = flipPose->takeOffs();
        if (arcTrail) {
            arcTrail->Stop();
            arcTrail->Play();
        }
    }
    // Checked after the take-off, so when both counters change in one frame the trail ends up
    // stopped.
    if (flipPose->landings() != landingsSeen_) {
        landingsSeen_ = flipPose->landings();
        landedAt_ = now;
        if (arcTrail) arcTrail->Stop();
        if (dust && feet) {
            dust->transform()->SetPosition(feet->position());
            dust->Stop();
            dust->Play();
        }
        if (laneFlash && feet && ringCentre) {
            const glm::vec3 c = ringCentre->position(), f = feet->position();
            // The mesh has radius 1, so the distance in the xy plane serves directly as its scale:
            // feet 3 across and 4 up from the centre give 5.
            const float r = glm::length(glm::vec2(f.x - c.x, f.y - c.y));
            laneFlash->transform()->SetLocalScale(glm::vec3(r, r, 1.0f));
        }
    }
    if (!laneFlash) return;
    // A negative landedAt_ means no landing yet and keeps the ring dark.
    const float alpha = landedAt_ < 0.0f ? 0.0f : LaneFlashAt(now - landedAt_, laneFlashSeconds, laneFlashAlpha);
    if (alpha <= 0.0f) {
        if (laneFlash->enabled()) laneFlash->SetEnabled(false);
        return;
    }
    if (!laneFlash->enabled()) laneFlash->SetEnabled(true);
    eng::Material* m = laneFlash->material();
    m->color.a = alpha;
}

}  // namespace tarvex
