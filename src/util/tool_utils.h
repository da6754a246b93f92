// ToolUtils: small shared services the rest of the game calls — delayed calls on a
// component, the Unix time of the wall clock, internet reachability, banner sizes, parsing
// a separated list of integers, a clock-text formatter, angle-axis rotation, the
// navigation-mesh helpers, event triggers on UI widgets and the Android SDK version. Main
// thread only.
//
// Depends on eng (routines, time, wall clock, application, input, random).
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "util/format_error.h"

namespace tarvex {

class ToolUtils {
  public:
    using Action = eng::Callback<void()>;

    // Starts a timed routine on `host` that waits `timeDelay` seconds of scaled game
    // time (or exactly one frame when there is no delay) and then runs `functionWantDelay`
    // (an empty action just ends the routine). The action never runs inside this call; a
    // 0 s delay still waits one frame. Disabling or destroying the host's object ends the
    // routine without the action. A missing, inactive or destroyed host starts nothing: the
    // call logs an error and returns a handle that reads as not running.
    static eng::RoutineHandle DelayFunction(eng::Component* host, Action functionWantDelay,
                                            std::optional<float> timeDelay = std::nullopt);

    // Whole seconds since the Unix epoch by the engine's wall clock, truncated toward zero.
    static int64_t GetCurrentUnixTimestampSeconds();

    // True when the engine reports any network reachability; no connection is attempted.
    static bool IsInternetAvailable();

    // Banner size in pixels for a 320 x 60 density-independent banner: the nearest whole
    // number (halves to even) of dpi x 60 / 160 and dpi x 320 / 160.
    static float GetBannerHeight();
    static float GetBannerWidth();

    // Splits at every `seperator`, drops empty pieces and parses each piece as a signed
    // decimal 32-bit integer. Throws FormatError when a piece is not such a number, or when
    // `s` is absent (null). An empty text gives an empty list.
    static std::vector<int> SplitStringToArrayInt(std::string_view s, char seperator);
    static std::vector<int> SplitStringToArrayInt(const char* s, char seperator);

    // "HH : MM : SS" from seconds; each part at least two digits ("-05" when negative). A
    // separator follows a part only when the next part is shown: hours and seconds without
    // minutes are written side by side.
    static std::string ConvertIntToTimeString(int timer, std::string_view seperator = " : ", bool isShowHour = true,
                                              bool isShowMinute = true, bool isShowSec = true);

    // `originalVector` rotated by `angle` degrees about `upperAxis`, in the sense the engine
    // uses for node rotations. A zero axis leaves the vector as it is.
    static glm::vec3 GetVectorByRotateVectorWithAngle(const glm::vec3& originalVector, float angle,
                                                      const glm::vec3& upperAxis);

    // A random point within `radius` of `originPosition` moved onto the navigation mesh
    // (first area), or the zero vector when the mesh has no point there.
    static glm::vec3 RandomNavmeshLocation(const glm::vec3& originPosition, float radius);
    // The nearest navigation-mesh point (first area) within `radius` of `position`, or none.
    // The engine has no navigation mesh, so no point is ever found.
    static std::optional<glm::vec3> GetClosestPointValidOnNavmesh(const glm::vec3& position, float radius);

    // Always adds a new event trigger to the widget's object, and, when onTriggerAction is
    // given, one entry on it for eventTriggerType that hands the event data to the action.
    // Returns the added trigger. Without a widget (or on one already destroyed) nothing is
    // added: the call logs an error and returns null.
    static eng::EventTrigger* AddTriggersEvents(eng::Component* theSelectable, eng::EventTriggerType eventTriggerType,
                                                eng::EventTrigger::Callback onTriggerAction = nullptr);

    // android.os.Build$VERSION.SDK_INT through the bridge to the Android runtime. Throws
    // std::runtime_error when there is no Android runtime (every platform built here).
    static int GetSDKVersionInt();
};

}  // namespace tarvex
