// Animator controller: parameters (bools and triggers), layers of named states, each
// playing a clip, and transitions between them taken when their conditions hold and,
// where given, the state has played to its exit time. Read from JSON, inline in a scene
// or from content/animators/NAME.json:
//
//   {"parameters": {"running": "bool", "die": "trigger", "isOpen": false},
//    "clips": {"fade": {"length": 0.5, "curves": {"Panel:localScale.x": [[0, 0], [0.5, 1]]},
//                       "events": [{"time": 0.5, "name": "FadeDone"}]}},
//    "default": "Idle",
//    "states": [{"name": "Idle", "clip": "fade", "speed": 1,
//                "transitions": [{"to": "Run", "when": ["running"]},
//                                {"to": "Done", "exitTime": 1}]}],
//    "anyState": [{"to": "Die", "when": ["die"]}]}
//
// "when" lists parameter names that must be true (bools) or set (triggers); "!name" asks a
// bool to be false. Several layers: "layers": [{"name", "default", "states", "anyState"}].
// A transition without conditions waits for exit time 1. Transitions are immediate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/anim/animation_clip.h"
#include "platform/engine/field_codec.h"

namespace eng {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorCondition {
    int parameter = 0;  // index into parameters
    bool expected = true;
};

struct AnimatorTransition {
    int target = 0;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised state time (1 = one clip length)
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state
    float speed = 1.0f;                         // playback rate of the clip (1 = its own speed)
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    int FindState(const std::string& n) const;
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(const std::string& n) const;
    // Reads a controller; throws ContentError naming `where` and the bad entry.
    static std::shared_ptr<const AnimatorController> Parse(ContentValue j, const std::string& where);
    // content/animators/NAME.json (cached).
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

template <>
struct FieldCodec<AnimatorControllerPtr> {
    // A controller file name, or an inline controller.
    static void Read(AnimatorControllerPtr& v, ContentValue j, const LinkContext& c);
};

}  // namespace eng
