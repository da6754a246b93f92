// Animation clip: curves that drive named properties of objects below the animator
// ("path:property", path relative to the animator's object, empty = itself) and named
// events at clip times. Keys are linear in between and hold before the first and after
// the last key.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {

struct AnimationCurve {
    std::string path;               // object below the animator ("" = the animator's own object)
    std::string property;           // an AnimationProperties name
    int components = 1;             // values per key: 1 to 4
    bool step = false;              // hold values between keys
    std::vector<float> times;       // seconds, ascending
    std::vector<glm::vec4> values;  // one per key

    glm::vec4 Evaluate(float t) const;
};

struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;

    // Clip time for a time in the state: wraps when looping, else stops at the end.
    float ClipTime(float stateTime) const;
};

}  // namespace eng
