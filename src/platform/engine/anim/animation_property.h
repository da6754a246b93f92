// Animatable properties: what an animation curve can drive, by name, on the object its
// path points to. Built in: localPosition, localEulerAngles, localScale (and their .x/.y/.z),
// active; "Type.enabled" switches the first component registered as Type. Other modules
// (UI colours and alphas) register their own, so clips never need their classes.
#pragma once

#include <functional>
#include <string>

namespace eng {

class GameObject;

struct AnimatedProperty {
    std::string name;
    int components = 1;     // values per key: 1 to 4
    bool discrete = false;  // holds each key's value until the next key (flags)
    std::function<void(GameObject&, const float* values)> set;
};

class AnimationProperties {
  public:
    static void Register(AnimatedProperty p);
    // The property of that name, or null.
    static const AnimatedProperty* Find(const std::string& name);
};

}  // namespace eng
