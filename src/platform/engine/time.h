// Game time: scaled time (stops while the time scale is 0), real (unscaled) time, frame
// delta, fixed step, frame count. Read through the static Time facade.
#pragma once

#include <cstdint>

namespace eng {

struct TimeState {
    double time = 0.0;                    // seconds of scaled game time since start
    double realtime = 0.0;                // seconds of real time since start
    double fixedTime = 0.0;               // seconds of scaled time at the last physics step
    float deltaTime = 0.0f;               // seconds, scaled, of this frame (fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0.0f;       // seconds of real time this frame took
    float timeScale = 1.0f;               // scaled seconds per real second (0 = paused)
    float fixedDeltaTime = 0.02f;         // seconds per physics step
    float maximumDeltaTime = 0.3333333f;  // seconds: longest frame the game clock advances by
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;  // seconds of scaled time not yet simulated by a physics step
};

class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float s);
    static float time();          // scaled seconds since start
    static float UnscaledTime();  // real seconds since start
    static float RealtimeSinceStartup();
    static double TimeAsDouble();
    static double RealtimeAsDouble();
    static int FrameCount();
    static TimeState& State();
};

}  // namespace eng
